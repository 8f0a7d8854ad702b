#pragma once

#include "Stage.h"
#include "support/TestSupport.h"

#include "framework/lookandfeel/MevoLookAndFeel.h"

namespace TestSupport
{

// A fixture that puts one component of the given size on a window of its own, drawn by the bus
// look-and-feel, so that it is showing (meters ignore levels otherwise). `prepare` runs first.
template <typename ComponentType, int width, int height>
struct OnStage : ::testing::Test
{
    Tessark::MevoLookAndFeel lookAndFeel;
    ComponentType shown;
    std::unique_ptr<TarvoGallery::Stage> stage;

    virtual void prepare() {}

    void SetUp() override
    {
        REQUIRE_DISPLAY();
        prepare();
        shown.setSize (width, height);
        stage = std::make_unique<TarvoGallery::Stage> (shown, lookAndFeel);
        ASSERT_TRUE (shown.isShowing());
    }
};

} // namespace TestSupport
