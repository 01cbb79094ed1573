#pragma once

// A window test: settings kept apart, JUCE's message loop, a real meter processor, a test editor
// in a window, and widgets that outlive frames: the render thread stops before they go.

#include "support/GlTestWindow.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumox::testing
{

struct GlWindowTest : ::testing::Test
{
    GlWindowTest() { keepOpenGlDriverLoaded(); }

    /** An editor of that size at an offset in a window at those screen bounds. */
    void open (int width, int height, juce::Rectangle<int> windowBounds, juce::Point<int> offset)
    {
        editor = std::make_unique<TestEditor> (*processor, width, height);
        window = std::make_unique<TestWindow> (*editor, windowBounds, offset);
    }

    /** Rendering on, and the first frames drawn. */
    void start()
    {
        ogl().setRenderingEnabled (true);
        ASSERT_TRUE (waitForFrames (ogl(), 5)) << "no frames";
    }

    OxOglComponent& ogl() { return editor->getOglComponent(); }

    template <typename Widget, typename... Args> Widget& make (Args&&... args)
    {
        auto widget = std::make_unique<Widget> (std::forward<Args> (args)...);
        Widget& w = *widget;
        widgets.push_back (std::move (widget));
        return w;
    }

    /** The screen colour at a point of the OxOglComponent. */
    juce::Colour pixel (const juce::Image& shot, juce::Point<int> local)
    {
        const auto p = ogl().getScreenPosition() + local;
        return shot.getPixelAt (p.x, p.y);
    }

    void TearDown() override
    {
        if (editor != nullptr)
            ogl().stopRenderThread();
    }

    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<Lum1770Processor> processor = std::make_unique<Lum1770Processor> (1);
    std::unique_ptr<TestEditor> editor;
    std::unique_ptr<TestWindow> window;
    std::vector<std::unique_ptr<OxOglChildComponent>> widgets;
};

} // namespace lumox::testing
