#pragma once

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <memory>

namespace Tessark
{
namespace AnalyserGL
{

// An affine transform of unit coordinates as the column-major mat4 that the analyser's shaders take.
inline std::array<float, 16> toMatrix (const juce::AffineTransform& t) noexcept
{
    return {t.mat00, t.mat10, 0.0f, 0.0f, t.mat01, t.mat11, 0.0f, 0.0f,
            0.0f,    0.0f,    1.0f, 0.0f, t.mat02, t.mat12, 0.0f, 1.0f};
}

// A linked program for the current context, or null when a shader does not compile or link.
inline std::unique_ptr<juce::OpenGLShaderProgram> buildProgram (const juce::String& vertexShader,
                                                                const juce::String& fragmentShader)
{
    auto program = std::make_unique<juce::OpenGLShaderProgram> (*juce::OpenGLContext::getCurrentContext());

    if (program->addVertexShader (vertexShader) && program->addFragmentShader (fragmentShader) &&
        program->link())
        return program;

    return nullptr;
}

} // namespace AnalyserGL
} // namespace Tessark
