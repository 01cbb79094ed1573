/*
 * Drives a histogram of 0.1 dB bins through adds, removals, saving and loading, and judges it by
 * its lowest and highest value, its total and its saved bytes. The saved form serves twice: as a
 * snapshot that shows whether a call changed anything, and as raw material that the load tests cut
 * or spoil field by field. The tests rest on one rule, that the total equals the sum of the
 * counters, which a load has to enforce and a full counter must not break.
 */
#include "engine/ValueHistogram.h"
#include "support/SavedFormBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using lumox::ValueHistogram;
using namespace lumox::testing;

namespace
{
// The header takes 24 bytes: version at 0, minimum at 4, maximum at 8, bin count at 12 and a
// 64-bit total at 16. The 4-byte counters follow. There are 1201 of them, not 1200, because +20 dB
// has a bin of its own: 120 dB / 0.1 dB + 1.
constexpr size_t formSize = 24 + 4 * 1201;
constexpr size_t countersOffset = 24;

/** A -100..+20 dB histogram, the range every owner uses. */
ValueHistogram decibels()
{
    return ValueHistogram (-100.0f, 20.0f);
}
} // namespace

TEST (ValueHistogram, EmptyReportsMaximumAsLowestAndMinimumAsHighest)
{
    auto h = decibels();
    // The second pass repeats the question, so a lookup that left something behind in an empty
    // histogram would show.
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_EQ (h.getLowestValue(), 20.0f);
        EXPECT_EQ (h.getHighestValue(), -100.0f);
    }
}

TEST (ValueHistogram, CountsValuesInTruncatedClampedBins)
{
    const float inf = std::numeric_limits<float>::infinity();
    // For -23.05 the distance from the minimum is 76.95 dB, or 769.5 bins. Truncation gives bin
    // 769, whose value is -100 + 76.9 = -23.1. Values beyond either end, infinities included, are
    // counted in the end bins and not dropped.
    const struct
    {
        float value;
        float binValue;
    } cases[] = {
        {-23.05f, -23.1f}, // bin 769
        {-23.0f, -23.0f},  {-100.0f, -100.0f}, {-150.0f, -100.0f}, {-inf, -100.0f},
        {20.0f, 20.0f},    {30.0f, 20.0f},     {inf, 20.0f},
    };
    for (const auto& c : cases)
    {
        // With a fresh histogram for each case, the lowest and the highest value both name the one
        // bin that was hit.
        auto h = decibels();
        h.addValue (c.value);
        EXPECT_NEAR (h.getLowestValue(), c.binValue, 1e-4f) << c.value;
        EXPECT_NEAR (h.getHighestValue(), c.binValue, 1e-4f) << c.value;
        EXPECT_EQ (h.getTotal(), 1) << c.value;
    }
}

TEST (ValueHistogram, RescansWhenAnExtremeBinEmpties)
{
    auto h = decibels();
    h.addValue (-20.0f);
    h.addValue (-30.0f);
    h.addValue (-25.0f);
    EXPECT_NEAR (h.getLowestValue(), -30.0f, 1e-4f);
    EXPECT_NEAR (h.getHighestValue(), -20.0f, 1e-4f);

    // This empties the lowest bin, so the next occupied one, -25, has to be found. The highest
    // value stays at -20 until its own bin empties.
    h.removeValue (-30.0f);
    EXPECT_NEAR (h.getLowestValue(), -25.0f, 1e-4f);
    h.removeValue (-20.0f);
    EXPECT_NEAR (h.getHighestValue(), -25.0f, 1e-4f);

    // Adds move fresh extremes; emptying them again falls back to what is left.
    h.addValue (-40.0f);
    h.addValue (-10.0f);
    EXPECT_NEAR (h.getLowestValue(), -40.0f, 1e-4f);
    EXPECT_NEAR (h.getHighestValue(), -10.0f, 1e-4f);
    h.removeValue (-40.0f);
    h.removeValue (-10.0f);
    EXPECT_NEAR (h.getLowestValue(), -25.0f, 1e-4f);
    EXPECT_NEAR (h.getHighestValue(), -25.0f, 1e-4f);

    h.removeValue (-25.0f);
    EXPECT_EQ (h.getLowestValue(), 20.0f);
    EXPECT_EQ (h.getHighestValue(), -100.0f);
}

TEST (ValueHistogram, RemoveFromEmptyBinOrOfNaNChangesNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto h = decibels();
    h.addValue (-20.0f);
    h.addValue (nan);
    // The snapshot already includes the effect of adding NaN, so comparing bytes tests only the
    // removals. That the NaN was not counted shows in the total of 1 below.
    const auto before = saved (h);
    h.removeValue (-30.0f);
    h.removeValue (nan);
    EXPECT_EQ (saved (h), before);
    EXPECT_EQ (h.getTotal(), 1);

    auto empty = decibels();
    empty.removeValue (-20.0f);
    EXPECT_EQ (empty.getTotal(), 0);
    // The bytes must equal those of an untouched histogram: neither the counter nor the total may
    // drop below zero.
    EXPECT_EQ (saved (empty), saved (decibels()));
}

TEST (ValueHistogram, SavedFormRoundTripsByteForByte)
{
    auto h = decibels();
    const float values[] = {-23.05f, -23.05f, -70.0f, 3.0f};
    for (float v : values)
        h.addValue (v);

    // The two leading bytes show that saving appends to a block and that loading starts at the
    // given position and moves it to the end of the form.
    juce::MemoryBlock block ("ab", 2);
    h.save (block);
    ASSERT_EQ (block.getSize(), 2 + formSize);
    const juce::MemoryBlock form (static_cast<const char*> (block.getData()) + 2, formSize);
    // The block starts zeroed, so only occupied bins need writing: 769 twice for -23.05, 300 for
    // -70 and 1030 for 3, four values in total.
    auto expected = juce::MemoryBlock (formSize, true);
    putInt (expected, 0, 1);
    putFloat (expected, 4, -100.0f);
    putFloat (expected, 8, 20.0f);
    putInt (expected, 12, 1201);
    putInt64 (expected, 16, 4);
    putInt (expected, countersOffset + 4 * 769, 2);
    putInt (expected, countersOffset + 4 * 300, 1);
    putInt (expected, countersOffset + 4 * 1030, 1);
    EXPECT_EQ (form, expected);

    // The target's fresh extremes must give way to the loaded ones.
    auto copy = decibels();
    copy.addValue (-90.0f);
    copy.addValue (10.0f);
    EXPECT_NEAR (copy.getLowestValue(), -90.0f, 1e-4f);
    EXPECT_NEAR (copy.getHighestValue(), 10.0f, 1e-4f);
    juce::uint64 position = 2;
    ASSERT_TRUE (copy.load (block, position));
    EXPECT_EQ (position, 2 + formSize);
    // Equal bytes also prove that loading replaces the counters: the -90 and 10 added before would
    // otherwise remain.
    EXPECT_EQ (saved (copy), form);
    EXPECT_NEAR (copy.getLowestValue(), -70.0f, 1e-4f);
    EXPECT_NEAR (copy.getHighestValue(), 3.0f, 1e-4f);
}

namespace
{
/** Loads a bad block into a histogram holding values and checks that nothing changed. */
void expectRejected (const juce::MemoryBlock& block, const std::string& what)
{
    auto h = decibels();
    h.addValue (-23.0f);
    expectLoadRefused (h, block, 0, what);

    // The histogram must still work with its own range after the refusal. -150 lands in the bin of
    // -100, while removing 30 aims at the empty top bin and does nothing, which leaves two values.
    h.addValue (-150.0f);
    h.removeValue (30.0f);
    EXPECT_EQ (h.getTotal(), 2) << what;
    EXPECT_NEAR (h.getLowestValue(), -100.0f, 1e-4f) << what;
    EXPECT_NEAR (h.getHighestValue(), -23.0f, 1e-4f) << what;
}

juce::MemoryBlock validForm()
{
    auto h = decibels();
    h.addValue (-40.0f);
    h.addValue (-10.0f);
    return saved (h);
}
} // namespace

TEST (ValueHistogram, LoadRejectsCutFormsWithoutChange)
{
    // The cuts fall within and between header fields, right after the header, in the middle of the
    // counter of -40 (bin 600) and one byte before the end.
    const size_t cuts[] = {0, 3, 4, 12, 16, 23, 24, countersOffset + 4 * 600 + 2, formSize - 1};
    const auto form = validForm();
    for (size_t cut : cuts)
        expectRejected (juce::MemoryBlock (form.getData(), cut), "cut at " + std::to_string (cut));

    auto h = decibels();
    // Size minus position would wrap to a huge number here in unsigned arithmetic, so the position
    // itself has to be checked.
    juce::uint64 past = form.getSize() + 1;
    EXPECT_FALSE (h.load (form, past));
}

TEST (ValueHistogram, LoadRejectsInconsistentForms)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The returned function captures by value because the offset and the number are gone once this
    // lambda returns.
    const auto intAt = [] (size_t offset, juce::uint32 v)
    { return [=] (juce::MemoryBlock& b) { putInt (b, offset, v); }; };
    const auto floatAt = [] (size_t offset, float v)
    { return [=] (juce::MemoryBlock& b) { putFloat (b, offset, v); }; };
    const auto totalOf = [] (juce::int64 v)
    { return [=] (juce::MemoryBlock& b) { putInt64 (b, 16, v); }; };

    // Each case starts from a valid form whose total is 2. A total of 3 or 1 therefore disagrees
    // with the counters, and so does an extra count in bin 5.
    const struct
    {
        const char* what;
        std::function<void (juce::MemoryBlock&)> spoil;
    } cases[] = {
        {"version 2", intAt (0, 2)},
        {"NaN minimum", floatAt (4, nan)},
        {"NaN maximum", floatAt (8, nan)},
        {"infinite maximum", floatAt (8, inf)},
        {"minimum equal to maximum", floatAt (4, 20.0f)},
        {"minimum above maximum", floatAt (4, 50.0f)},
        {"range overflowing a float",
         [] (juce::MemoryBlock& b)
         {
             // Both limits are finite, but their difference of 6e38 exceeds the largest float,
             // about 3.4e38.
             putFloat (b, 4, -3e38f);
             putFloat (b, 8, 3e38f);
         }},
        {"bin count 1202", intAt (12, 1202)},
        {"bin count 1200", intAt (12, 1200)},
        {"bin count 0", intAt (12, 0)},
        {"total above the counters", totalOf (3)},
        {"total below the counters", totalOf (1)},
        {"negative total", totalOf (-1)},
        {"counter without total", intAt (countersOffset + 4 * 5, 1)},
    };
    for (const auto& c : cases)
    {
        auto block = validForm();
        c.spoil (block);
        expectRejected (block, c.what);
    }
}

TEST (ValueHistogram, FullCounterStopsCounting)
{
    // A full counter must not wrap, or the total would no longer match the counters.
    auto form = validForm();
    putInt (form, countersOffset, std::numeric_limits<juce::uint32>::max());
    // The total has to include the two values already in the valid form, or the load would be
    // refused before the full counter could be tried.
    putInt64 (form, 16, 2 + (juce::int64)std::numeric_limits<juce::uint32>::max());
    auto h = decibels();
    juce::uint64 position = 0;
    ASSERT_TRUE (h.load (form, position));

    h.addValue (-100.0f);
    EXPECT_EQ (h.getTotal(), 2 + (juce::int64)std::numeric_limits<juce::uint32>::max());
    const auto after = saved (h);
    position = 0;
    // A load refuses a total that differs from the counters, so its success shows that neither
    // moved alone.
    EXPECT_TRUE (decibels().load (after, position));
}
