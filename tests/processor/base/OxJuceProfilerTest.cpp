/*
 * Checks the profiler's measurements, text output and on/off switch against exact numbers by
 * replacing real time with a variable the tests advance by hand. A measurement starts when a scope
 * object is constructed on an item and finishes when it is destroyed, so a test moves the time in
 * between and then reads the item's values or its text. Profiling is off at first, so tests that
 * expect results enable it before opening a scope. The expected means start from zero and give
 * each new value a weight of 0.55 and the previous mean 0.45.
 */
#include "processor/base/OxJuceProfiler.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumox;

namespace
{
/** A profiler on a hand-moved clock that counts its reads. */
class OxJuceProfilerTest : public ::testing::Test
{
protected:
    /** Runs one scope on the item from the current time that takes durationMs. */
    void measure (int index, double durationMs, double periodMs = 0.0)
    {
        const OxJuceProfilerScope scope (m_profiler.getItem (index), periodMs);
        // Time moves while the scope is still alive. Its destructor runs on return and so sees a
        // clock durationMs later than its constructor did.
        m_now += durationMs;
    }

    juce::String describe (int index) const
    {
        return OxJuceProfiler::describeItem (m_profiler.getItem (index));
    }

    double m_now = 1000.0;
    int m_clockReads = 0;
    // Declared after the two variables its clock lambda uses, so both are initialised before the
    // profiler is constructed. The lambda captures this, which ties the profiler to this fixture
    // object.
    OxJuceProfiler m_profiler{[this]
                              {
                                  ++m_clockReads;
                                  return m_now;
                              }};
};

TEST_F (OxJuceProfilerTest, HasTheFourItemsInOrderAndEnablesThemTogether)
{
    const struct
    {
        int index;
        const char* name;
        bool showsFrequency;
    } items[] = {
        {OxJuceProfiler::processBlockItem, "Processor_processBlock (vs sampleRate)", false},
        {OxJuceProfiler::timerItem, "Processor_timerCallback", false},
        {OxJuceProfiler::editorRenderItem, "Editor_render", true},
        {OxJuceProfiler::editorUpdateGuiItem, "Editor_updateGui", false},
    };
    // Asserted rather than expected, so a wrong count ends the test before the items are looked up
    // by index.
    ASSERT_EQ (m_profiler.getNumItems(), 4);
    EXPECT_FALSE (m_profiler.isEnabled());
    m_profiler.setEnabled (true);
    for (const auto& item : items)
    {
        EXPECT_EQ (m_profiler.getItem (item.index).getName(), item.name);
        EXPECT_EQ (m_profiler.getItem (item.index).showsFrequency(), item.showsFrequency);
        EXPECT_TRUE (m_profiler.getItem (item.index).isEnabled());
    }
    m_profiler.setEnabled (false);
    for (const auto& item : items)
        EXPECT_FALSE (m_profiler.getItem (item.index).isEnabled());
}

TEST_F (OxJuceProfilerTest, BlockProcessingIsMeasuredAgainstTheBlockLength)
{
    m_profiler.setEnabled (true);
    // 512 samples at 48 kHz last about 10.67 ms, so 2.5 ms of work uses about 0.234 of the block.
    const double blockMs = 512.0 / 48000.0 * 1000.0;
    const double ratio = 2.5 / blockMs;
    ASSERT_NEAR (ratio, 0.234, 0.001);

    measure (OxJuceProfiler::processBlockItem, 2.5, blockMs);
    const auto& item = m_profiler.getItem (OxJuceProfiler::processBlockItem);
    // The first value is blended with a mean of zero: 0.55 x 0.234 gives 0.129, shown as 0.13,
    // while the maximum takes the full 0.234.
    EXPECT_NEAR (item.getMeanRatio(), 0.55 * ratio, 1e-6);
    EXPECT_NEAR (item.getMaxRatio(), ratio, 1e-9);
    EXPECT_NEAR (item.getMeanDuration(), 0.55 * 2.5, 1e-6);
    EXPECT_EQ (describe (OxJuceProfiler::processBlockItem),
               "Processor_processBlock (vs sampleRate) 0.13 (0.23)");

    // A shorter second block is smoothed in and leaves the maximum alone.
    measure (OxJuceProfiler::processBlockItem, 1.0, blockMs);
    // 0.45 x 0.129 + 0.55 x 0.094 gives about 0.110.
    EXPECT_NEAR (item.getMeanRatio(), 0.45 * 0.55 * ratio + 0.55 * (1.0 / blockMs), 1e-6);
    EXPECT_NEAR (item.getMaxRatio(), ratio, 1e-9);
    EXPECT_NEAR (item.getMaxDuration(), 2.5, 1e-9);
}

TEST_F (OxJuceProfilerTest, TimerWorkHasNoBudgetSoItsTextGivesDurations)
{
    m_profiler.setEnabled (true);
    measure (OxJuceProfiler::timerItem, 4.0);
    measure (OxJuceProfiler::timerItem, 2.0);
    // 0.45 x 2.2 + 0.55 x 2 = 2.09
    EXPECT_EQ (describe (OxJuceProfiler::timerItem), "Processor_timerCallback 2.09 (4.00)");
    // With the default period of 0 the ratio stays exactly 0, which is why the text above shows
    // milliseconds.
    EXPECT_EQ (m_profiler.getItem (OxJuceProfiler::timerItem).getMaxRatio(), 0.0);
}

TEST_F (OxJuceProfilerTest, RenderTextEndsWithTheFrameFrequency)
{
    m_profiler.setEnabled (true);
    const auto frame = [this]
    {
        measure (OxJuceProfiler::editorRenderItem, 5.0);
        m_now += 25.0; // frames start 30 ms apart
    };

    // The smoothing forgets the first interval, counted from time 0, within a few frames.
    for (int i = 0; i < 20; ++i)
        frame();
    // A 30 ms interval gives 1000 / 30 = 33.3 Hz. The 5 ms of work counts as part of the interval.
    EXPECT_TRUE (describe (OxJuceProfiler::editorRenderItem).endsWith (", freq = 33.3Hz"))
        << describe (OxJuceProfiler::editorRenderItem);
    EXPECT_TRUE (
        describe (OxJuceProfiler::editorRenderItem).startsWith ("Editor_render 5.00 (5.00)"));

    // Items without the frequency flag never show it.
    measure (OxJuceProfiler::editorUpdateGuiItem, 1.0);
    // Together with the 1 ms of work this puts the two starts 30 ms apart, so a real interval
    // exists and only the flag keeps it out of the text.
    m_now += 29.0;
    measure (OxJuceProfiler::editorUpdateGuiItem, 1.0);
    EXPECT_FALSE (describe (OxJuceProfiler::editorUpdateGuiItem).contains ("freq"));
}

TEST_F (OxJuceProfilerTest, WhileOffScopesChangeNothingAndReadNoClock)
{
    m_profiler.setEnabled (true);
    measure (OxJuceProfiler::processBlockItem, 2.5, 10.0);
    measure (OxJuceProfiler::editorRenderItem, 5.0);
    m_profiler.setEnabled (false);
    const auto blockText = describe (OxJuceProfiler::processBlockItem);
    const auto renderText = describe (OxJuceProfiler::editorRenderItem);
    // Taken after both texts are built, so only reads made from here on can change the comparison.
    const int reads = m_clockReads;

    for (int i = 0; i < 4; ++i)
    {
        // If recorded, 9 ms of a 10 ms period would raise the maximum ratio from 0.25 to 0.9 and
        // alter the text.
        measure (OxJuceProfiler::processBlockItem, 9.0, 10.0);
        measure (OxJuceProfiler::editorRenderItem, 20.0);
    }
    EXPECT_EQ (m_clockReads, reads);
    EXPECT_EQ (describe (OxJuceProfiler::processBlockItem), blockText);
    EXPECT_EQ (describe (OxJuceProfiler::editorRenderItem), renderText);
}

TEST_F (OxJuceProfilerTest, ScopeDisabledMidwayIsNotEndedAfterReEnabling)
{
    auto& item = m_profiler.getItem (OxJuceProfiler::timerItem);
    m_profiler.setEnabled (true);
    {
        const OxJuceProfilerScope scope (item, 0.0);
        // The scope is destroyed while the item is off, so its measurement is dropped and must
        // leave no start time behind for a later scope to finish.
        m_profiler.setEnabled (false);
    }
    m_now += 1000.0;
    {
        const OxJuceProfilerScope scope (item, 0.0); // begun while off
        // Enabled before the destructor runs, so the scope ends on an active item although it
        // never began a measurement. Pairing that end with the first scope's start would record
        // 1001 ms instead of 0.
        m_profiler.setEnabled (true);
        m_now += 1.0;
    }
    EXPECT_EQ (item.getMaxDuration(), 0.0);
}

TEST_F (OxJuceProfilerTest, ScopeLeftByAnExceptionIsStillMeasured)
{
    m_profiler.setEnabled (true);
    try
    {
        // Unwinding destroys the scope before the handler is entered, with the clock already 3 ms
        // on.
        const OxJuceProfilerScope scope (m_profiler.getItem (OxJuceProfiler::timerItem), 0.0);
        m_now += 3.0;
        throw std::runtime_error ("work failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_NEAR (m_profiler.getItem (OxJuceProfiler::timerItem).getMaxDuration(), 3.0, 1e-9);
}

} // namespace
