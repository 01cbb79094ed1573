// A grid of level meters and gradients in a window, read back from screenshots: where the grid
// put its cells, the meters' segments, gaps, held peaks and scale, the gradients' colours, and
// owned cells deleted under the tree lock while frames run.

#include "support/GlWindowTest.h"

#include "engine/OxJuceObserverLevelMeter.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/layout/OxJuceOglGridComponent.h"
#include "widgets/meters/OxJuceGradient.h"
#include "widgets/meters/OxJuceMultiGradient.h"
#include "widgets/meters/OxJuceScalableDynamicDisplayLevelMeter.h"

#include <future>

using namespace lumox;
using namespace lumox::testing;

namespace
{
using Meter = OxJuceScalableDynamicDisplayLevelMeter;

// lit() blends the segments over this colour and the gaps are compared with it, so the grid's
// background has to be painted in the same one.
const juce::Colour backgroundColour (30, 30, 30);

// Two thresholds split the scale into three colours. With segments of 1 dB the test expects the
// one from -21 dB in green, the one from -20 dB in yellow and the one from -7 dB in red.
LevelColourZones meterZones()
{
    LevelColourZones zones;
    zones.thresholds[0] = -20.0f;
    zones.colours[0] = juce::Colours::green;
    zones.thresholds[1] = -10.0f;
    zones.colours[1] = juce::Colours::yellow;
    zones.colours[2] = juce::Colours::red;
    return zones;
}

// Makes the meter with new, so the caller must hand it to a grid that owns its components. The
// meter keeps a plain pointer to the holder, which has to outlive it.
Meter* newMeter (OxJuceObserverLevelMeter& holder, int width, int height)
{
    auto* meter = new Meter ("Scalable level meter");
    meter->setSize (width, height);
    meter->setZones (meterZones());
    // The render test relies on this hold: a peak of -6 dB must still be drawn after the level has
    // dropped to -20 dB.
    meter->setHoldTime (Meter::peakHoldA, -1.0f);
    meter->source = &holder;
    // Without a fall time the level is expected to drop at once, so a few frames after a lower
    // peak the segments above it are no longer lit.
    holder.setFallTime (0.0f);
    return meter;
}

// The cast picks the withAlpha overload for 0..255; the other one takes a float from 0 to 1.
// Green's 128 at alpha 160 over 30 gives 30 + 98 x 160 / 255, about 91.
juce::Colour lit (juce::Colour colour, int alpha)
{
    return blendOver (backgroundColour, colour.withAlpha ((juce::uint8)alpha));
}

/** Deleted by its grid: the tree lock must be held then. */
class TreeLockProbe : public OxOglChildComponent
{
public:
    TreeLockProbe (OxOglComponent& ogl, std::atomic<int>& deletedUnlocked)
        : OxOglChildComponent ("probe"), m_ogl (ogl), m_deletedUnlocked (deletedUnlocked)
    {
    }

    // Runs while the grid deletes the cell, and counts the deletion if another thread could take
    // the tree lock at that moment.
    ~TreeLockProbe() override
    {
        auto& lock = m_ogl.getTreeLock();
        // The lock is re-entrant, so a try from the deleting thread would succeed even while that
        // thread holds it. launch::async forces a second thread, and get() waits for its answer
        // before the probe is gone.
        const bool free = std::async (std::launch::async,
                                      [&lock]
                                      {
                                          if (!lock.tryEnter())
                                              return false;
                                          lock.exit();
                                          return true;
                                      })
                              .get();
        // Adds 1 when the lock was free, 0 when it was held, so the counter stays 0 as long as
        // deletions keep the rule.
        m_deletedUnlocked += free;
    }

private:
    OxOglComponent& m_ogl;
    std::atomic<int>& m_deletedUnlocked;
};
} // namespace

class GridMeterRender : public GlWindowTest
{
protected:
    struct Expectation
    {
        juce::Point<int> at;
        juce::Colour colour;
        const char* what;
    };

    void expectColours (const juce::Image& shot, std::initializer_list<Expectation> expected,
                        int tolerance)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE (shot.isValid());
        for (const Expectation& e : expected)
        {
            const juce::Colour actual = pixel (shot, e.at);
            EXPECT_TRUE (closeTo (actual, e.colour, tolerance))
                << e.what << " at " << e.at.toString() << ": " << actual.toDisplayString (false)
                << " instead of " << e.colour.toDisplayString (false);
        }
    }

    /** A grid over the whole editor that owns its cells. */
    OxJuceOglGridComponent& addGrid (const char* name, int columns, int rows)
    {
        auto& grid = make<OxJuceOglGridComponent> (name);
        grid.setBounds (editor->getLocalBounds());
        addWidget (*editor, ogl(), grid);
        // Set before any cell is filled, because the tests pass in components made with new and
        // never delete them themselves.
        grid.setOwnsComponents (true);
        grid.setNumColumns (columns);
        grid.setNumRows (rows);
        return grid;
    }

    /** Pixels brighter than mid grey in an area of the component. */
    int brightPixels (const juce::Image& shot, juce::Rectangle<int> area)
    {
        // Brightness goes by the strongest channel, so 0.6 means above 153 of 255. The
        // background's 30 stays far below that, while white label text passes.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += pixel (shot, {x, y}).getBrightness() > 0.6f;
        return count;
    }

    // Levels of the tall meter (A) and the short one (B), kept apart so that each can be given its
    // own peak.
    OxJuceObserverLevelMeter holderA;
    OxJuceObserverLevelMeter holderB;
};

TEST_F (GridMeterRender, AGridOfMetersAndGradientsDrawsWhereItsLayoutPutsThem)
{
    open (500, 300, {50, 50, 560, 360}, {30, 30});
    auto& grid = addGrid ("meter grid", 5, 1);
    auto* background = new OxJuceGradient ("grid background");
    // The same colour twice makes the gradient flat, so the expected blends don't depend on the
    // row.
    background->setColours (backgroundColour, backgroundColour);
    grid.setBackground (background, true, true);

    // A meter of -60..0 dB in 300 px, with a scale, and one in 100 px.
    Meter* tall = newMeter (holderA, 20, 300);
    tall->setShowScaleText (true);
    // Only -30 has both a label and a tick; -45 has a tick alone and is expected darker. At 300 px
    // for 60 dB, 5 px a dB, they lie in rows 150 and 225.
    tall->setLabelValues ({-30});
    tall->setShowTickMarks (true);
    tall->setTickValues ({-30, -45});
    grid.setCellJustification (0, 0, 15);
    grid.setComponent (0, 0, tall);
    Meter* shortMeter = newMeter (holderB, 20, 100);
    grid.setCellJustification (1, 0, 5);
    grid.setComponent (1, 0, shortMeter);

    auto* greys = new OxJuceMultiGradient ("greys");
    greys->setSize (60, 300);
    // The stops are added out of order on purpose: the picture must still run from black at the
    // top through grey to white at the bottom.
    greys->addColourStop (1.0f, juce::Colours::white);
    greys->addColourStop (0.0f, juce::Colours::black);
    greys->addColourStop (0.5f, juce::Colour (128, 128, 128));
    grid.setColumnJustification (2, 15);
    grid.setComponent (2, 0, greys);
    auto* late = new OxJuceMultiGradient ("from a fifth down");
    late->setSize (60, 300);
    // The first stop lies at 0.2 x 300 = row 60. Row 30 must still show the grid's background and
    // row 61 must be red.
    late->addColourStop (0.2f, juce::Colours::red);
    late->addColourStop (1.0f, juce::Colours::lime);
    grid.setColumnJustification (3, 15);
    grid.setComponent (3, 0, late);
    auto* redToBlue = new OxJuceGradient ("red to blue");
    redToBlue->setColours (juce::Colours::red, juce::Colours::blue);
    grid.setCellBackground (4, 0, redToBlue, true, true);
    // Enabled once all cells are filled; the bounds are read right after it, before any frame has
    // run.
    grid.setLayoutEnabled (true);

    // Five columns share 500 px, 100 each. The tall meter is centred in the first at (100 - 20) /
    // 2 = 40; the short one in the second at 100 + 40, and at (300 - 100) / 2 = 100 from the top.
    EXPECT_EQ (tall->getBounds(), juce::Rectangle<int> (40, 0, 20, 300));
    EXPECT_EQ (shortMeter->getBounds(), juce::Rectangle<int> (140, 100, 20, 100));
    EXPECT_EQ (greys->getBounds(), juce::Rectangle<int> (220, 0, 60, 300));
    EXPECT_EQ (redToBlue->getBounds(), juce::Rectangle<int> (400, 0, 100, 300));

    // A peak of -6 dB is held while the level drops to -20 dB; the short meter shows -20.9 dB.
    holderA.writePeak (0.5f);
    start();
    // These frames let the meter take up the -6 dB peak before the next write lowers the level;
    // otherwise there might be no peak to hold.
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    holderA.writePeak (0.1f);
    holderB.writePeak (0.09f);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image shot = takeScreenshot ("grid-of-meters");

    // Segment i of the tall meter (from -60 + i dB) fills rows 295 - 5i to 298 - 5i.
    const auto tallRow = [] (int i) { return 297 - 5 * i; };
    // Segment 53 covers -7..-6 dB and so holds the peak of 0.5, about -6.02 dB, in row 297 - 265 =
    // 32. The short meter's expected rows fit 2 px a segment without gaps: segment 39 has 78 rows
    // below it and takes rows 21 and 20, the upper one showing the peak.
    expectColours (
        shot,
        {{{5, 5}, backgroundColour, "grid background"},
         {{50, tallRow (0)}, lit (juce::Colours::green, 160), "lowest segment, lit"},
         {{50, 294}, backgroundColour, "gap above the lowest segment"},
         {{50, 299}, backgroundColour, "the row below the 299 px of segments"},
         {{50, tallRow (39)}, lit (juce::Colours::green, 160), "-21..-20 dB, lit"},
         {{50, tallRow (39) - 3}, backgroundColour, "gap"},
         {{50, tallRow (40)}, lit (juce::Colours::yellow, 50), "-20..-19 dB, above the level"},
         {{50, tallRow (53)}, juce::Colours::red, "held peak at -6 dB"},
         {{50, tallRow (59)}, lit (juce::Colours::red, 50), "top segment"},
         {{37, 150}, juce::Colours::white, "labelled tick at -30 dB"},
         {{37, 225}, juce::Colours::white.darker (0.9f), "unlabelled tick at -45 dB"},
         {{150, 100 + 99}, lit (juce::Colours::green, 160), "short meter, lowest segment"},
         {{150, 100 + 22}, lit (juce::Colours::green, 160), "short meter, no gaps"},
         {{150, 100 + 21}, lit (juce::Colours::green, 160), "short meter, last lit"},
         {{150, 100 + 20}, juce::Colours::green, "short meter, peak held at the level"},
         {{150, 100 + 19}, lit (juce::Colours::yellow, 50), "short meter, above the peak"},
         {{150, 99}, backgroundColour, "above the short meter"},
         {{250, 1}, juce::Colours::black, "greys, top"},
         {{250, 75}, juce::Colour (64, 64, 64), "greys, a quarter down"},
         {{250, 150}, juce::Colour (128, 128, 128), "greys, middle"},
         {{250, 298}, juce::Colours::white, "greys, bottom"},
         {{350, 30}, backgroundColour, "above the first stop: unpainted"},
         {{350, 61}, juce::Colours::red, "first stop"},
         {{350, 298}, juce::Colours::lime, "last stop"},
         {{450, 1}, juce::Colours::red, "cell background, top"},
         {{450, 150}, juce::Colour (128, 0, 128), "cell background, middle"},
         {{450, 298}, juce::Colours::blue, "cell background, bottom"}},
        4);

    auto* font = ogl().getTextFont (10);
    ASSERT_NE (font, nullptr);
    // The label is searched for in a box of its own text size, ending 8 px left of the bar at x =
    // 40 and centred on the row of -30 dB.
    const int width = font->getStringWidth ("-30");
    const int height = font->getHeight();
    EXPECT_GT (brightPixels (shot, {40 - 8 - width, 150 - height / 2, width, height}), 3)
        << "label -30 left of the bar";
    // The same box further up the scale must hold no bright pixel, which shows that the count
    // above comes from the label.
    EXPECT_EQ (brightPixels (shot, {40 - 8 - width, 60, width, height}), 0) << "no label";
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (GridMeterRender, OwnedCellsGoUnderTheTreeLockWhileFramesRun)
{
    open (300, 200, {60, 60, 320, 220}, {10, 10});
    auto& grid = addGrid ("probe grid", 3, 4);
    grid.setLayoutEnabled (true);
    // The probes keep a reference to this counter, so the grid has to be emptied before the test's
    // locals go.
    std::atomic<int> deletedUnlocked{0};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            grid.setComponent (column, row, new TreeLockProbe (ogl(), deletedUnlocked));
    // Frames must already be running, so that the deletions below happen while the render thread
    // is at work.
    start();

    // Each call takes another way to delete cells. Of 12 probes, the row takes 3, the replaced
    // cell 1, the column 3 of the 9 left, and setting no rows the last 6.
    grid.removeRow (1);
    grid.setComponent (0, 0, new TreeLockProbe (ogl(), deletedUnlocked));
    grid.removeColumn (2);
    grid.setNumRows (0);
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    EXPECT_EQ (grid.getNumChildComponents(), 0);
    EXPECT_EQ (deletedUnlocked.load(), 0);
}
