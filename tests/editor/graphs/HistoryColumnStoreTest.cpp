/*
 * Checks a store of display columns, resampled from a history, against a copy of the whole source
 * that OxHistoryData::copyFrom makes in one go. The tests drive it as a drawing loop would:
 * prepare takes the rate, the rewritten range and the shown range, then one budget goes to the
 * shown stretch and another to the rest. Frames repeat until isComplete, and then the codes are
 * compared. Below the source rate the whole history ends up held, above it only a stretch around
 * what is shown.
 */
#include "editor/graphs/HistoryColumnStore.h"

#include <gtest/gtest.h>

namespace lumox
{

namespace
{
using Range = HistoryColumnStore::Range;

// Values run from -95 to 34.9, inside the range set here, so none is cut off. 7919 and 1300 share
// no factor, so 1300 values in a row all differ and a column built from the wrong ones is likely
// to show.
OxHistoryData::Ptr makeSource (juce::int64 first, juce::int64 count)
{
    OxHistoryData::Ptr source (new OxHistoryData (-100.0f));
    source->setRange (-100.0f, 40.0f);
    source->setRate (100.0);
    for (juce::int64 i = first; i < first + count; ++i)
        source->setValue (i, (float)((i * 7919) % 1300) * 0.1f - 95.0f);
    return source;
}

/** One frame of fill work with the smallest budget: a piece for the shown stretch and one for
    the rest. */
void frame (HistoryColumnStore& columns, const OxHistoryData& source, double rate, Range shown,
            Range dirty = {})
{
    // The fills get only the source and a budget, so the rate and ranges they work from have to be
    // handed over first.
    columns.prepare (source, rate, dirty, shown);
    HistoryColumnStore::Budget shownBudget (0.0);
    columns.fillShown (source, shownBudget);
    HistoryColumnStore::Budget restBudget (0.0);
    columns.fillRest (source, restBudget);
}

// Compares two columns past each end as well, to catch values written outside the history. A
// failed ASSERT leaves only this helper; the calling test goes on.
void expectSameAsWholeCopy (const HistoryColumnStore& columns, const OxHistoryData& source,
                            double rate, int mode)
{
    OxHistoryData whole (0.0f);
    whole.copyFrom (source, rate, mode);
    const auto store = columns.getStore();
    ASSERT_NE (store, nullptr);
    for (juce::int64 i = whole.getFirstWritten() - 2; i <= whole.getLastWritten() + 2; ++i)
        ASSERT_EQ (store->getCode (i), whole.getCode (i)) << rate << " " << i;
}
} // namespace

TEST (HistoryColumnStore, BelowTheSourceRateFillsTheShownStretchFirstThenTheWholeHistory)
{
    // Shared by both modes: the second pass starts with the first one's rewritten and appended
    // values already in place.
    const auto source = makeSource (1000, 500000);
    for (int mode : {(int)OxHistoryData::maximumMode, (int)OxHistoryData::minimumMode})
    {
        HistoryColumnStore columns (mode);
        // 300 columns for 70 s, so about 23.3 source values fall into a column. Ranges count
        // source values: the 7000 shown are those 70 s.
        const double rate = 300.0 / 70.0;
        const Range shown{300000, 307000};
        frame (columns, *source, rate, shown);
        EXPECT_FALSE (columns.isComplete());
        const auto filled = columns.getFilledRange();
        EXPECT_LE (filled.first, shown.first);
        EXPECT_GE (filled.end, shown.end);
        int frames = 1;
        while (!columns.isComplete() && frames < 100)
        {
            frame (columns, *source, rate, shown);
            ++frames;
        }
        EXPECT_TRUE (columns.isComplete());
        // Fewer frames would mean that the smallest budget no longer splits the work.
        EXPECT_GT (frames, 3);
        expectSameAsWholeCopy (columns, *source, rate, mode);

        // Values written again inside, and appended at the end.
        for (juce::int64 i = 200000; i < 200050; ++i)
            source->setValue (i, 30.0f);
        // Follows directly on the last value, 500999, and lies outside the dirty range passed
        // below, so the store has to notice the growth from the source itself.
        source->setValue (501000, 10.0f);
        frame (columns, *source, rate, shown, {200000, 200050});
        EXPECT_TRUE (columns.isComplete());
        expectSameAsWholeCopy (columns, *source, rate, mode);
    }
}

TEST (HistoryColumnStore, AStretchRewrittenWholeIsGivenUpAndFilledAgain)
{
    const auto source = makeSource (0, 600000);
    HistoryColumnStore columns (OxHistoryData::maximumMode);
    const double rate = 800.0 / 600.0;
    const Range shown{590000, 600000};
    // The check on i forces at least one frame, whatever isComplete says before the first prepare.
    for (int i = 0; i < 100 && !(i > 0 && columns.isComplete()); ++i)
        frame (columns, *source, rate, shown);
    ASSERT_TRUE (columns.isComplete());
    for (juce::int64 i = 100000; i < 500000; ++i)
        source->setValue (i, -30.0f);
    // 400000 of the 600000 values are dirty, too many to redo within this frame, unlike the 50
    // rewritten in the test above.
    frame (columns, *source, rate, shown, {100000, 500000});
    EXPECT_FALSE (columns.isComplete());
    for (int i = 0; i < 100 && !columns.isComplete(); ++i)
        frame (columns, *source, rate, shown);
    expectSameAsWholeCopy (columns, *source, rate, OxHistoryData::maximumMode);
}

TEST (HistoryColumnStore, AboveTheSourceRateHoldsOnlyWhatIsShownAndStaysSmallWhileFollowing)
{
    const auto source = makeSource (0, 8640000);
    HistoryColumnStore columns (OxHistoryData::maximumMode);
    // Eight columns for each source value, so value j fills columns 8j to 8j + 7 with its own
    // code.
    const double rate = 800.0;
    Range shown{4000000, 4000100};
    frame (columns, *source, rate, shown);
    EXPECT_TRUE (columns.isComplete());
    const auto store = columns.getStore();
    ASSERT_NE (store, nullptr);
    EXPECT_EQ (store->getRate(), rate);
    EXPECT_LE (store->getNumChunks(), 2);
    for (juce::int64 j = shown.first; j < shown.end; ++j)
        for (juce::int64 k = 0; k < 8; ++k)
            ASSERT_EQ (store->getCode (j * 8 + k), source->getCode (j)) << j;

    // Following for a long while: the held stretch stays a few shown stretches long.
    for (int step = 0; step < 5000; ++step)
    {
        // Moves by half the shown length, so successive stretches overlap; 5000 steps cover 250000
        // values.
        shown = {shown.first + 50, shown.end + 50};
        frame (columns, *source, rate, shown);
        ASSERT_TRUE (columns.isComplete());
        ASSERT_LE (columns.getFilledRange().length(),
                   HistoryColumnStore::maxHeldStretches * HistoryColumnStore::minHeldStretch + 100);
    }
    EXPECT_LE (columns.getStore()->getNumChunks(), 40);

    // A jump far away starts afresh there.
    frame (columns, *source, rate, {100, 200});
    // The end below 10000 shows that the old stretch, by now near 4250000, was not joined to the
    // new one.
    EXPECT_LE (columns.getFilledRange().first, 100);
    EXPECT_LT (columns.getFilledRange().end, 10000);
    EXPECT_EQ (columns.getStore()->getCode (150 * 8), source->getCode (150));
}

TEST (HistoryColumnStore, DropEmptiesTheStoreForItsOtherReaders)
{
    const auto source = makeSource (0, 1000);
    HistoryColumnStore columns (OxHistoryData::maximumMode);
    frame (columns, *source, 10.0, {0, 1000});
    // A second owner, as another reader would be: it keeps the object alive after drop, which
    // therefore has to empty it too. First written above last written is how an empty store reads.
    const auto kept = columns.getStore();
    ASSERT_NE (kept, nullptr);
    EXPECT_LE (kept->getFirstWritten(), kept->getLastWritten());
    columns.drop();
    EXPECT_EQ (columns.getStore(), nullptr);
    EXPECT_GT (kept->getFirstWritten(), kept->getLastWritten());

    // A source holding nothing has no columns.
    source->clear (-100.0f);
    frame (columns, *source, 10.0, {0, 1000});
    EXPECT_EQ (columns.getStore(), nullptr);
    EXPECT_TRUE (columns.isComplete());
}

} // namespace lumox
