#pragma once

// The meter window on the real meter processor in a window of the virtual display: opening it,
// letting it tick, changes as the host makes them, bounds and visibility read from the component
// tree by name, and screenshots checked for a drawn loudness panel.

#include "support/GlWindowTest.h"

#include "editor/Lum1770Editor.h"

#include <vector>

namespace lumox::testing
{

struct Lum1770EditorWindow : GlWindowTest
{
    void openMeter (juce::Point<int> at = {20, 20})
    {
        processor->prepareToPlay (48000.0, 512);
        meter = std::make_unique<Lum1770Editor> (*processor);
        meterWindow = std::make_unique<TestWindow> (
            *meter, juce::Rectangle<int> (at.x, at.y, meter->getWidth(), meter->getHeight()),
            juce::Point<int>());
        meter->setVisible (true);
        ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 5)) << "no frames";
        ticks (3);
    }

    /** A window on a processor that the host prepared for that many channels. */
    void openMeterWithChannels (int channels, juce::Point<int> at = {20, 20})
    {
        processor->setPlayConfigDetails (channels, channels, 48000.0, 512);
        openMeter (at);
    }

    void closeMeter()
    {
        meterWindow.reset();
        meter.reset();
    }

    /** Lets the window tick a few times (30 ms each) and waits until it has shown every
        pending change: a loaded machine may delay the ticks. */
    void ticks (int count)
    {
        const auto shown = [this] { return !processor->guiNeedsUpdate.load(); };
        ASSERT_TRUE (runUntil (shown)) << "the window shows no changes";
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40 * count);
        ASSERT_TRUE (runUntil (shown)) << "the window shows no changes";
    }

    /** A change as the host makes it, then the ticks that show it. */
    void setFromHost (int id, float value)
    {
        processor->setParameterWithUndo (id, value, false, false, false);
        ticks (4);
    }

    /** The window follows a new size the way the host's frame gives it. */
    void resizeTo (int width, int height)
    {
        meterWindow->setSize (width, height);
        meter->setSize (width, height);
        ticks (4);
    }

    juce::Rectangle<int> boundsOf (const juce::String& name)
    {
        auto* c = findComponent (*meter, name);
        return c == nullptr ? juce::Rectangle<int>()
                            : meter->getLocalArea (c->getParentComponent(), c->getBounds());
    }

    juce::Rectangle<int> areaOf (juce::Component& c)
    {
        return meter->getLocalArea (c.getParentComponent(), c.getBounds());
    }

    bool isShown (const juce::String& name)
    {
        auto* c = findComponent (*meter, name);
        return c != nullptr && c->isShowing();
    }

    void shoot (const juce::String& name)
    {
        ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
        const auto shot = takeScreenshot (name);
        ASSERT_TRUE (shot.isValid());
        // A drawn window: the readouts' outlines and texts of the loudness panel are light.
        const auto panel = boundsOf ("loudnessPanelGrid") + meter->getScreenPosition();
        int light = 0;
        for (int y = panel.getY(); y < panel.getBottom(); ++y)
            for (int x = panel.getX(); x < panel.getRight(); ++x)
                light += shot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        EXPECT_GT (light, 500) << name;
    }

    /** The shown components of a grid's cells lie inside the window and apart from each other:
        nothing overlaps, nothing is cut off. */
    void expectCellsApart (OxJuceGridComponent& grid)
    {
        std::vector<std::pair<juce::String, juce::Rectangle<int>>> cells;
        for (int r = 0; r < grid.getNumRows(); ++r)
            for (int c = 0; c < grid.getNumColumns(); ++c)
                if (auto* cell = grid.getComponent (c, r);
                    cell != nullptr && cell->isShowing() && !cell->getBounds().isEmpty())
                    cells.emplace_back (cell->getName(),
                                        meter->getLocalArea (&grid, cell->getBounds()));
        for (size_t i = 0; i < cells.size(); ++i)
        {
            EXPECT_TRUE (meter->getLocalBounds().contains (cells[i].second))
                << grid.getName() << ": " << cells[i].first << " leaves the window at "
                << cells[i].second.toString();
            for (size_t j = i + 1; j < cells.size(); ++j)
                EXPECT_FALSE (cells[i].second.intersects (cells[j].second))
                    << grid.getName() << ": " << cells[i].first << " " << cells[i].second.toString()
                    << " overlaps " << cells[j].first << " " << cells[j].second.toString();
        }
    }

    /** The texts of the first channel labels of the true-peak panel. */
    juce::StringArray labels (int count)
    {
        juce::StringArray texts;
        for (int i = 0; i < count; ++i)
            texts.add (meter->btnChannelLabels[(size_t)i]->getText());
        return texts;
    }

    /** The one true-peak meter that draws the scale text; -1 for none, -2 for more than one. */
    int meterWithScaleText()
    {
        int found = -1;
        for (int i = 0; i < MyEditorBase::numMeterChannels; ++i)
            if (meter->truePeakMeters[(size_t)i]->isScaleTextShown())
                found = found == -1 ? i : -2;
        return found;
    }

    /** The pointer away from the window, so that no control shows its hover highlight. */
    void movePointerAway()
    {
        const auto corner = meter->getScreenBounds().getBottomRight() + juce::Point<int> (40, 40);
        ASSERT_TRUE (xdotool ({"mousemove", juce::String (corner.x), juce::String (corner.y)}));
        ticks (4);
    }

    /** The colour the short-term bar gives a level. */
    juce::Colour barColourAt (float level) { return colourAt (meter->slm, level); }

    /** The colour a bar gives a level. */
    static juce::Colour colourAt (OxJuceScalableDynamicDisplayLevelMeter& bar, float level)
    {
        bar.updateScale();
        const juce::ScopedLock sl (bar.getWidgetLock());
        juce::Colour found;
        bar.visitSegments (bar.frameValues (bar.getMaximum(), -100.0f, -100.0f, -100.0f, 0),
                           [&] (const OxJuceScalableDynamicDisplayLevelMeter::Segment& s)
                           {
                               if (s.low <= level && level < s.high)
                                   found = s.colour;
                           });
        return found;
    }

    void TearDown() override
    {
        closeMeter();
        GlWindowTest::TearDown();
    }

    std::unique_ptr<Lum1770Editor> meter;
    std::unique_ptr<TestWindow> meterWindow;
};

} // namespace lumox::testing
