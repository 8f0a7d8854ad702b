#pragma once

#include <juce_opengl/juce_opengl.h>

#include <array>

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

} // namespace AnalyserGL
} // namespace Tessark
