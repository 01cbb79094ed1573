/*
 * Exercises a run-length encoded true/false timeline over 64-bit positions: a default value plus a
 * sorted list of change points, where a point's value holds from its position up to the next
 * point. The tests write single positions or inclusive ranges, then compare the resulting list or
 * the values read back. Byte forms built with Form supply known and broken layouts for loading and
 * saving. isCanonical states the list rule that the random and the threaded test apply while
 * changes are made. The last test shares one timeline between two threads.
 */
#include "processor/stores/RunLengthEncoding.h"
#include "support/SavedFormBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <random>
#include <thread>
#include <vector>

using lumox::RunLengthEncoding;
using Points = std::vector<RunLengthEncoding::ChangePoint>;
using namespace lumox::testing;

namespace
{
// The two ends of the position type; a run that reaches highest has no position left for a closing
// change point.
constexpr juce::int64 lowest = std::numeric_limits<juce::int64>::min();
constexpr juce::int64 highest = std::numeric_limits<juce::int64>::max();

/** A saved form written field by field, so that tests can craft broken ones. */
struct Form
{
    // Must be declared before out: members are initialised in declaration order, and the stream is
    // built on this block.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out{block, false};

    // Takes an unsigned value so that counts such as 0xffffffff can be written, and returns the
    // form so that calls chain in field order.
    Form& int32 (juce::uint32 v)
    {
        out.writeInt ((int)v);
        return *this;
    }
    // Appends nine bytes: eight for the position, one for the value. The value is a raw byte, not
    // a bool, so that a form can also hold 2.
    Form& point (juce::int64 position, juce::uint8 value)
    {
        out.writeInt64 (position);
        out.writeByte ((char)value);
        return *this;
    }
    juce::MemoryBlock get()
    {
        // Trims the block to the bytes written, since the stream may have grown it further;
        // comparisons and cuts by size depend on this.
        out.flush();
        return block;
    }
};

// Positions must rise strictly and a value must differ from the one before it, the first being
// compared with the default. With default false, (5, false) fails on its value and (5, true), (5,
// false) fails on its position. An empty list passes.
bool isCanonical (const Points& points, bool defaultValue)
{
    bool previous = defaultValue;
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (points[i].value == previous)
            return false;
        if (i > 0 && points[i].position <= points[i - 1].position)
            return false;
        previous = points[i].value;
    }
    return true;
}
} // namespace

std::ostream& operator<< (std::ostream& os, const RunLengthEncoding::ChangePoint& p)
{
    return os << "(" << p.position << ", " << (p.value ? "true" : "false") << ")";
}

TEST (RunLengthEncoding, SetAtMovesTheChangePointsAsListed)
{
    RunLengthEncoding timeline (false);

    timeline.setAt (10, true);
    // One written position needs two points: true starts at 10 and the default resumes at 11.
    EXPECT_EQ (timeline.getChangePoints(), (Points{{10, true}, {11, false}}));

    timeline.setAt (11, true);
    // Position 11 joins the run, so its closing point moves to 12 and no second pair appears.
    EXPECT_EQ (timeline.getChangePoints(), (Points{{10, true}, {12, false}}));

    timeline.setAt (10, false);
    // The run now opens at 11. Nothing stays at 10, because false there equals the default.
    EXPECT_EQ (timeline.getChangePoints(), (Points{{11, true}, {12, false}}));
}

TEST (RunLengthEncoding, SetRangeCutsAHoleAndValuesFollowIt)
{
    RunLengthEncoding timeline (false);
    timeline.setRange (0, 99, true);
    // Ranges include both ends: 0 to 99 closes at 100, and the hole from 50 to 59 lets true resume
    // at 60.
    timeline.setRange (50, 59, false);

    EXPECT_EQ (timeline.getChangePoints(),
               (Points{{0, true}, {50, false}, {60, true}, {100, false}}));
    EXPECT_TRUE (timeline.valueAt (49));
    EXPECT_FALSE (timeline.valueAt (50));
    EXPECT_FALSE (timeline.valueAt (59));
    EXPECT_TRUE (timeline.valueAt (60));
    EXPECT_FALSE (timeline.valueAt (100));
    EXPECT_FALSE (timeline.valueAt (-1));
}

TEST (RunLengthEncoding, WritingTheDefaultOrAnEmptyRangeAddsNothing)
{
    for (const bool defaultValue : {false, true})
    {
        RunLengthEncoding timeline (defaultValue);
        timeline.setAt (7, defaultValue);
        timeline.setRange (-5, 500, defaultValue);
        // The end lies before the start, so the range is empty and even the non-default value
        // leaves no point.
        timeline.setRange (10, 9, !defaultValue);
        EXPECT_EQ (timeline.getNumChangePoints(), 0) << defaultValue;
        EXPECT_EQ (timeline.valueAt (7), defaultValue);
    }
}

TEST (RunLengthEncoding, RangesAtTheEndsOfThePositionTypeDoNotOverflow)
{
    RunLengthEncoding timeline (false);
    timeline.setRange (highest - 1, highest, true);
    // The closing point would belong at highest + 1, which does not exist, so the run stays open
    // to the end of the type.
    EXPECT_EQ (timeline.getChangePoints(), (Points{{highest - 1, true}}));
    EXPECT_TRUE (timeline.valueAt (highest));

    timeline.setRange (lowest, 5, true);
    EXPECT_EQ (timeline.getChangePoints(),
               (Points{{lowest, true}, {6, false}, {highest - 1, true}}));
    EXPECT_TRUE (timeline.valueAt (lowest));

    timeline.setRange (lowest, highest, false);
    EXPECT_EQ (timeline.getNumChangePoints(), 0);
}

// Random changes against a plain array of values: every position must read back as written and
// the list must stay canonical after every change.
TEST (RunLengthEncoding, AgreesWithAPlainArrayUnderRandomChanges)
{
    constexpr int span = 120;
    // A fixed seed makes a failing step repeat on the next run.
    std::mt19937 random (1234);
    for (const bool defaultValue : {false, true})
    {
        RunLengthEncoding timeline (defaultValue);
        std::vector<bool> model (span, defaultValue);
        for (int step = 0; step < 3000; ++step)
        {
            const int from = (int)(random() % span);
            // About a third of the steps touch one position. The others add an offset below span -
            // from, so from = 100 gives an end between 100 and 119.
            const int to = random() % 3 == 0 ? from : from + (int)(random() % (span - from));
            const bool value = random() % 2 == 0;
            if (from == to)
                timeline.setAt (from, value);
            else
                timeline.setRange (from, to, value);
            for (int p = from; p <= to; ++p)
                model[(size_t)p] = value;

            ASSERT_TRUE (isCanonical (timeline.getChangePoints(), defaultValue)) << step;
            // Also reads one position beyond either end, where no write lands and the default must
            // show.
            for (int p = -1; p <= span; ++p)
            {
                const bool expected = p < 0 || p >= span ? defaultValue : (bool)model[(size_t)p];
                ASSERT_EQ (timeline.valueAt (p), expected) << "step " << step << " at " << p;
            }
        }
    }
}

TEST (RunLengthEncoding, ClearAndReserveKeepTheListConsistent)
{
    RunLengthEncoding timeline (false);
    // Writing alternate positions keeps the runs from merging: 300 writes give 600 change points.
    for (juce::int64 p = 0; p < 600; p += 2)
        timeline.setAt (p, true);
    const auto before = timeline.getChangePoints();

    timeline.reserveSpare (5000);
    EXPECT_EQ (timeline.getChangePoints(), before);

    timeline.clear();
    EXPECT_EQ (timeline.getNumChangePoints(), 0);
    EXPECT_FALSE (timeline.valueAt (0));
}

TEST (RunLengthEncoding, SavedFormIsVersionCountAndNineBytesPerPoint)
{
    RunLengthEncoding timeline (false);
    timeline.setRange (-3, 0x0102030405, true);

    // The inclusive end 0x0102030405 puts the closing point one higher. Its differing bytes expose
    // a wrong byte order. The form takes 4 + 4 + 2 * 9 = 26 bytes.
    const auto expected = Form().int32 (1).int32 (2).point (-3, 1).point (0x0102030406, 0).get();
    EXPECT_EQ (saved (timeline), expected);
    // The default value is not part of the form: without points, just the eight bytes of version
    // and count are written.
    EXPECT_EQ (saved (RunLengthEncoding (true)), Form().int32 (1).int32 (0).get());
}

TEST (RunLengthEncoding, SaveLoadSaveIsByteForByte)
{
    RunLengthEncoding source (false);
    source.setRange (0, 99, true);
    source.setRange (50, 59, false);
    source.setAt (1000000000000LL, true);

    // Two forms one after the other: each load advances exactly past its own.
    juce::MemoryBlock block = saved (source);
    RunLengthEncoding (false).save (block);

    RunLengthEncoding first (false);
    RunLengthEncoding second (false);
    // Gives the timeline a point beforehand, so that loading the empty form must replace the
    // contents rather than add to them.
    second.setAt (5, true);
    juce::uint64 position = 0;
    ASSERT_TRUE (first.load (block, position));
    EXPECT_EQ (position, saved (source).getSize());
    ASSERT_TRUE (second.load (block, position));
    EXPECT_EQ (position, block.getSize());

    EXPECT_EQ (saved (first), saved (source));
    EXPECT_EQ (second.getNumChangePoints(), 0);
}

TEST (RunLengthEncoding, LoadNormalisesAgainstItsOwnDefault)
{
    const auto block =
        Form().int32 (1).int32 (4).point (5, 0).point (6, 1).point (7, 1).point (9, 0).get();
    RunLengthEncoding timeline (false);
    juce::uint64 position = 0;
    ASSERT_TRUE (timeline.load (block, position));
    // (5, false) repeats the default and (7, true) repeats the value set at 6, so both drop out.
    EXPECT_EQ (timeline.getChangePoints(), (Points{{6, true}, {9, false}}));

    RunLengthEncoding inverted (true);
    position = 0;
    ASSERT_TRUE (inverted.load (block, position));
    // Against default true the point at 5 is a real change and stays, while the one at 7 still
    // drops out.
    EXPECT_EQ (inverted.getChangePoints(), (Points{{5, false}, {6, true}, {9, false}}));
}

TEST (RunLengthEncoding, RejectsCraftedFormsAndChangesNothing)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
        juce::uint64 position = 0;
    };
    const auto valid = Form().int32 (1).int32 (1).point (3, 1).get();
    // The huge numbers aim at wrapping arithmetic: 2^32 - 1 points of nine bytes come to -9 in
    // signed 32 bits, and the offset 2^64 - 3 plus a four-byte field comes to 1. A size check that
    // wrapped this way would let the load run on.
    const Case cases[] = {
        {"version 2", Form().int32 (2).int32 (1).point (3, 1).get()},
        {"version 0", Form().int32 (0).int32 (0).get()},
        {"version only", Form().int32 (1).get()},
        {"cut inside the count",
         []
         {
             // Eight bytes cut to six: the version is whole, but the count has two of its four
             // bytes.
             auto b = Form().int32 (1).int32 (0).get();
             b.setSize (6);
             return b;
         }()},
        {"count without points", Form().int32 (1).int32 (1).get()},
        {"cut inside the last point",
         []
         {
             // 26 bytes cut to 25, so the second point lacks its value byte.
             auto b = Form().int32 (1).int32 (2).point (1, 1).point (2, 0).get();
             b.setSize (b.getSize() - 1);
             return b;
         }()},
        {"count 2^32 - 1 on a short block",
         Form().int32 (1).int32 (0xffffffffu).point (1, 1).get()},
        {"count 2^31 - 1 on a short block",
         Form().int32 (1).int32 (0x7fffffffu).point (1, 1).get()},
        {"repeated position", Form().int32 (1).int32 (2).point (5, 1).point (5, 0).get()},
        {"falling position", Form().int32 (1).int32 (2).point (5, 1).point (4, 0).get()},
        {"value byte 2", Form().int32 (1).int32 (1).point (5, 2).get()},
        {"position past the block", valid, valid.getSize() + 1},
        {"position near 2^64", valid, std::numeric_limits<juce::uint64>::max() - 2},
    };

    for (const auto& c : cases)
    {
        RunLengthEncoding timeline (false);
        // Gives the refused load existing contents that it could damage.
        timeline.setRange (20, 29, true);
        expectLoadRefused (timeline, c.block, c.position, c.name);
    }
}

// The audio thread keeps changing the timeline while another thread saves and reads it: every
// snapshot must be canonical and every saved form must load.
TEST (RunLengthEncoding, SnapshotsStayCanonicalWhileTheWriterRuns)
{
    RunLengthEncoding timeline (false);
    std::atomic<bool> done{false};
    std::thread writer (
        [&]
        {
            // Writes three true positions, then three false ones: 0 to 2 are true, 3 to 5 false,
            // and so on.
            for (juce::int64 p = 0; p < 60000; ++p)
                timeline.setAt (p, (p / 3) % 2 == 0);
            done = true;
        });

    RunLengthEncoding copy (false);
    int rounds = 0;
    // The test on rounds makes the loop run at least once, even if the writer has already
    // finished.
    while (!done || rounds == 0)
    {
        ASSERT_TRUE (isCanonical (timeline.getChangePoints(), false));
        const auto block = saved (timeline);
        juce::uint64 position = 0;
        ASSERT_TRUE (copy.load (block, position));
        ++rounds;
    }
    // After the join the timeline no longer changes, so two separate reads of it can be compared.
    writer.join();
    juce::uint64 position = 0;
    ASSERT_TRUE (copy.load (saved (timeline), position));
    EXPECT_EQ (copy.getChangePoints(), timeline.getChangePoints());
    // 59994 / 3 = 19998 is even, so the writer set this position to true.
    EXPECT_TRUE (copy.valueAt (59994));
}
