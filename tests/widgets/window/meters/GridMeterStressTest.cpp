// Frames run without pause while the message thread rebuilds grids of level meters: rows and
// columns inserted and removed (deleting the meters they own), meters moved between grids,
// spans, backgrounds and sizes changed, meters re-labelled, reset and given ranges without
// segments, while an audio thread feeds the meters' level holders. Meant to run under the
// address sanitizer as well.

#include "support/EditorWidgetTestSupport.h"
#include "support/GlWindowTest.h"

#include "engine/OxJuceObserverLevelMeter.h"
#include "widgets/layout/OxJuceOglGridComponent.h"
#include "widgets/meters/OxJuceGradient.h"
#include "widgets/meters/OxJuceScalableDynamicDisplayLevelMeter.h"

#include <array>
#include <limits>
#include <thread>

using namespace lumox;
using namespace lumox::testing;
using lumox::testing::editorwidgets::changeWhileFramesRun;

namespace
{
using Meter = OxJuceScalableDynamicDisplayLevelMeter;
} // namespace

// Holds the state shared by the random changes: build() makes two grids, change() picks one and
// alters its structure, its size or a meter. Grids are changed on the test's own thread only; the
// audio thread touches nothing but the holders.
class GridMeterStress : public GlWindowTest
{
protected:
    // Needs both grids in the list, so build() must have run.
    OxJuceOglGridComponent& pickGrid() { return *grids[(size_t)random.nextInt (2)]; }

    // Sizes run from 10 to 29 px wide and 20 to 219 px high. Several meters may share one holder.
    // The caller has to pass the result to an owning grid.
    Meter* newMeter()
    {
        auto* meter = new Meter ("Scalable level meter");
        meter->setSize (10 + random.nextInt (20), 20 + random.nextInt (200));
        meter->source = &holders[(size_t)random.nextInt ((int)holders.size())];
        return meter;
    }

    /** A meter of a random cell of a random grid, or null. */
    Meter* pickMeter()
    {
        auto& grid = pickGrid();
        // nextInt needs a limit above 0, so a grid that has lost all its rows or columns is left
        // out here.
        if (grid.getNumColumns() == 0 || grid.getNumRows() == 0)
            return nullptr;
        // The cast also gives null for an empty cell, so callers must check the result.
        return dynamic_cast<Meter*> (grid.getComponent (random.nextInt (grid.getNumColumns()),
                                                        random.nextInt (grid.getNumRows())));
    }

    juce::Array<int> randomValues()
    {
        juce::Array<int> values;
        // From 0 to 23 values between -80 and 19, as the range's end is left out. Empty lists,
        // duplicates and values off a -60..0 dB scale all come up.
        for (int i = random.nextInt (24); --i >= 0;)
            values.add (random.nextInt ({-80, 20}));
        return values;
    }

    float randomDecibels()
    {
        // Serves as minimum, maximum and segment size alike, so a size can be zero, negative or
        // not a number. Zero is listed twice and comes up in 2 of 8 draws.
        static const float choices[] = {
            -60.0f, -20.0f, 0.0f, 0.0f, 3.0f, 0.5f, -0.5f, std::numeric_limits<float>::quiet_NaN()};
        return choices[random.nextInt (juce::numElementsInArray (choices))];
    }

    void fillRow (OxJuceOglGridComponent& grid, int row)
    {
        // Fills about half of the cells, so that empty cells stay part of the test. Without
        // columns it does nothing.
        for (int column = 0; column < grid.getNumColumns(); ++column)
            if (random.nextBool())
                grid.setComponent (column, row, newMeter());
    }

    /** One change of a grid's structure. */
    void changeGrid (OxJuceOglGridComponent& grid)
    {
        switch (random.nextInt (7))
        {
        case 0:
        {
            // The + 1 allows the place after the last row, and keeps the limit above 0 when the
            // grid is empty.
            const int row = random.nextInt (grid.getNumRows() + 1);
            grid.insertRow (row);
            fillRow (grid, row);
            break;
        }
        case 1:
            // jmax keeps the limit valid on an empty grid, which is then asked to remove row 0
            // although it has none.
            grid.removeRow (random.nextInt (juce::jmax (1, grid.getNumRows())));
            break;
        case 2:
            grid.insertColumn (random.nextInt (grid.getNumColumns() + 1));
            break;
        case 3:
            grid.removeColumn (random.nextInt (juce::jmax (1, grid.getNumColumns())));
            break;
        case 4:
            // Each argument runs from 0 to 3 whatever the grid's present size, so zeros and places
            // outside a shrunken grid are tried too.
            grid.setCellSpan (random.nextInt (4), random.nextInt (4), random.nextInt (4),
                              random.nextInt (4));
            break;
        case 5:
            // The meter may come from this grid or from the other one, so it can change its owner,
            // move within its grid or be put back in its own cell.
            if (auto* meter = pickMeter())
                grid.setComponent (random.nextInt (juce::jmax (1, grid.getNumColumns())),
                                   random.nextInt (juce::jmax (1, grid.getNumRows())), meter);
            break;
        default:
            // A refused background would stay the caller's: only cells that exist get one.
            if (grid.getNumColumns() > 0 && grid.getNumRows() > 0)
                grid.setCellBackground (random.nextInt (grid.getNumColumns()),
                                        random.nextInt (grid.getNumRows()),
                                        random.nextBool() ? new OxJuceGradient ("cell") : nullptr,
                                        true, random.nextBool());
            break;
        }
    }

    /** One change of what a meter draws. */
    void changeMeter (Meter& meter)
    {
        switch (random.nextInt (6))
        {
        case 0:
            meter.setLabelValues (randomValues());
            meter.setTickValues (randomValues());
            break;
        case 1:
            random.nextBool() ? meter.resetPeaks() : meter.resetPeak (random.nextInt (2));
            break;
        case 2:
            // Minimum and maximum are drawn independently, so the range can be empty or upside
            // down: 0 - 60 x 0.25 = -15 as minimum with -20 as maximum. A NaN stays NaN through
            // the subtraction.
            meter.setMinimum (randomDecibels() - 60.0f * random.nextFloat());
            meter.setMaximum (randomDecibels());
            break;
        case 3:
            meter.setSegmentSize (randomDecibels());
            meter.setOrientation (random.nextInt (2));
            break;
        case 4:
            meter.setShowScaleText (random.nextBool());
            meter.setShowTickMarks (random.nextBool());
            meter.setPinPeaks (random.nextBool());
            meter.setValueOffset (random.nextInt ({-30, 30}));
            break;
        default:
            meter.setShowPeakB (random.nextBool());
            // Switches one of the two peaks between the -1 hold and one of 0.05, short enough to
            // run out while frames are drawn.
            meter.setHoldTime (random.nextInt (2), random.nextBool() ? -1.0f : 0.05f);
            break;
        }
    }

    void change()
    {
        // Only the structure, size and layout changes use this grid; pickMeter() draws its own, so
        // a meter changed here may sit in the other one.
        auto& grid = pickGrid();
        switch (random.nextInt (4))
        {
        case 0:
            changeGrid (grid);
            break;
        case 1:
            if (auto* meter = pickMeter())
                changeMeter (*meter);
            break;
        case 2:
            grid.setBounds (random.nextInt (50), random.nextInt (50), 50 + random.nextInt (250),
                            50 + random.nextInt (200));
            break;
        default:
            // Layout is toggled in 1 of 8 of these draws, 1 of 32 calls in all; the other draws
            // change a meter.
            if (random.nextInt (8) == 0)
                grid.setLayoutEnabled (!grid.isLayoutEnabled());
            else if (auto* meter = pickMeter())
                changeMeter (*meter);
            break;
        }
    }

    void build()
    {
        // The list doesn't own the grids. After a round it still points to deleted ones, so it is
        // emptied before anything can pick from it.
        grids.clear();
        for (int i = 0; i < 2; ++i)
        {
            auto& grid = make<OxJuceOglGridComponent> ("stress grid");
            grid.setBounds (i * 150, 0, 150, 220);
            addWidget (*editor, ogl(), grid);
            grid.setOwnsComponents (true);
            // Columns come before rows because fillRow() goes by the column count; with none it
            // would add no meters.
            grid.setNumColumns (3);
            grid.setBackground (new OxJuceGradient ("grid background"), true, true);
            for (int row = 0; row < 3; ++row)
            {
                grid.insertRow (row);
                fillRow (grid, row);
            }
            grid.setLayoutEnabled (true);
            grids.push_back (&grid);
        }
    }

    // The fixed seed gives the same sequence of draws in each run, though how far a run gets
    // depends on its timing.
    juce::Random random{4321};
    // Written by the audio thread and pointed to by the meters, so they stay in place across all
    // rounds while the grids are rebuilt.
    std::array<OxJuceObserverLevelMeter, 4> holders;
    std::vector<OxJuceOglGridComponent*> grids;
};

TEST_F (GridMeterStress, FramesNeverSeeAGridOrMeterMidChangeWhileAudioRuns)
{
    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            // A generator of its own, since juce::Random isn't made for use by two threads at once
            // and the fixture's one belongs to the changes.
            juce::Random levels (99);
            while (!stop.load())
            {
                // Peaks reach up to 1.5, about +3.5 dB, so levels above the top of a 0 dB scale
                // occur as well.
                for (auto& holder : holders)
                    holder.writePeak (levels.nextFloat() * 1.5f);
                std::this_thread::yield();
            }
        });

    int errors = 0;
    for (int round = 0; round < 4; ++round)
    {
        open (300, 220, {40 + 30 * round, 40, 340, 260}, {20, 20});
        build();
        start();
        // Frames go on through ranges without segments.
        EXPECT_GT (changeWhileFramesRun (ogl(), 700, 11, [this] { change(); }), 10)
            << "round " << round;
        // Frames must still arrive after the last change, whatever state it left the meters in.
        EXPECT_TRUE (waitForFrames (ogl(), 5)) << "round " << round;
        // Added up while this round's window still exists; the next round opens a new one.
        errors += ogl().getGlErrorCount();
        // The render thread stops first, so that no frame draws the window, editor or widgets
        // while they are destroyed. Clearing the widgets then deletes the grids with the meters
        // they own.
        ogl().stopRenderThread();
        window.reset();
        editor.reset();
        widgets.clear();
    }
    // The flag must be set before join(), or the loop would never end. The join must come before
    // the test returns, because the thread uses the local flag and the holders.
    stop = true;
    audio.join();
    EXPECT_EQ (errors, 0);
}

TEST_F (GridMeterStress, ScaleListsReplacedWhileFramesDrawThem)
{
    open (200, 240, {60, 60, 240, 280}, {20, 20});
    auto& meter = make<Meter> ("Scalable level meter");
    meter.setBounds (120, 10, 20, 220);
    meter.source = &holders[0];
    meter.setShowScaleText (true);
    meter.setShowTickMarks (true);
    addWidget (*editor, ogl(), meter);
    start();
    // Taken before the loop so that the check at the end counts only frames drawn while the lists
    // were being replaced.
    const juce::int64 framesBefore = ogl().getFrameCount();
    const juce::int64 end = juce::Time::currentTimeMillis() + 1000;
    for (int i = 0; juce::Time::currentTimeMillis() < end; ++i)
    {
        juce::Array<int> labels;
        // Each pass builds a list of 50 to 299 values from 0 down to -60, so the length keeps
        // changing between frames.
        for (int n = 50 + random.nextInt (250); --n >= 0;)
            labels.add (-random.nextInt (61));
        meter.setLabelValues (labels);
        // The list is moved only here, in its last use; the labels above need it intact.
        meter.setTickValues (std::move (labels));
        // Lets pending messages run for about 1 ms in every 16th pass, as the loop otherwise keeps
        // the message thread to itself.
        if (i % 16 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    EXPECT_GT (ogl().getFrameCount(), framesBefore + 10);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
