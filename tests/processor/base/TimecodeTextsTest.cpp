/*
 * Checks how seconds become frame counts, timecode, time and duration texts, and how channels are
 * named for a routing. Many of the tests run a table of inputs and expected results through one
 * function. A code selects the frame rate and whether frame numbers are dropped; codes outside the
 * known ones, such as -1 and 13, give zero frames at a whole rate of 30.
 */
#include "processor/base/TimecodeTexts.h"

#include <gtest/gtest.h>

using namespace lumox;

TEST (TimecodeTexts, CountsFramesWithDropFrameNumbering)
{
    // A started frame is cut off, not rounded: 3723.5 s at code 0 come to about 89274.7 frames and
    // give 89274.
    const struct
    {
        double seconds;
        int code;
        int64_t frames;
        int wholeRate;
    } cases[] = {
        {60.1, 3, 1803, 30},   // 1801 counted frames plus the two numbers skipped at minute 1
        {60.0, 3, 1798, 30},   // the last frame of minute 0
        {600.0, 3, 18000, 30}, // minute 10 skips nothing
        {60.0, 9, 3596, 60},   // 59.94 drop frame: last frame of minute 0
        {60.1, 9, 3606, 60},   // four numbers skipped at minute 1
        {600.0, 9, 36000, 60}, // 9 minutes x 4 skipped numbers
        {60.0, 5, 1802, 30},   // 30 fps drop frame never labels a frame 00 at minute 1
        {60.0, 11, 3604, 60},  // nor does 60 fps drop frame
        {-1.0, 2, -25, 25},    {3723.5, 0, 89274, 24}, // 23.976 fps counts from the real rate
        {1.0, 13, 0, 30},      {1.0, -1, 0, 30},
    };
    for (const auto& c : cases)
    {
        // No case expects 0, so a call that left the rate unset would show, even for the unknown
        // codes.
        int rate = 0;
        EXPECT_EQ (secondsToFrames (c.seconds, c.code, rate), c.frames)
            << c.seconds << " s, code " << c.code;
        EXPECT_EQ (rate, c.wholeRate) << "code " << c.code;
    }
    EXPECT_EQ (framesText (-1.0, 2), "-25");
}

TEST (TimecodeTexts, FormatsTimecodeWithSeparatorSignAndDayWrap)
{
    // Drop frame codes put a semicolon before the frames. 60.1 s at code 9 is frame number 3606,
    // or 60 x 60 + 6, hence 0:01:00;06. Hours wrap after 24, so 25 hours and a second read
    // 1:00:01:00.
    const struct
    {
        double seconds;
        int code;
        const char* text;
    } cases[] = {
        {3723.5, 2, "1:02:03:12"}, {-1.0, 2, "-0:00:01:00"},
        {600.0, 9, "0:10:00;00"},  {60.1, 9, "0:01:00;06"},
        {60.1, 3, "0:01:00;03"},   {90.0, 5, "0:01:30;02"},
        {90.0, 6, "0:01:30:00"},   {25.0 * 3600.0 + 1.0, 1, "1:00:01:00"},
        {5.0, 13, "0:00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatTimecode (c.seconds, c.code), c.text)
            << c.seconds << " s, code " << c.code;
}

TEST (TimecodeTexts, SplitsTimecodeIntoParts)
{
    bool negative = false;
    int hours = 0, minutes = 0, secs = 0, ms = 0, frames = 0;
    splitTimecode (-3723.5, 2, negative, hours, minutes, secs, ms, frames);
    EXPECT_TRUE (negative);
    EXPECT_EQ (hours, 1);
    EXPECT_EQ (minutes, 2);
    EXPECT_EQ (secs, 3);
    EXPECT_EQ (frames, 12);
    // Milliseconds are derived from the whole frame, not from the input: half a second is 12.5
    // frames, cut to 12, and 12 / 25 s is 480 ms instead of 500.
    EXPECT_EQ (ms, 480);
}

TEST (TimecodeTexts, DropFrameCodes)
{
    for (int code = -1; code <= 13; ++code)
        EXPECT_EQ (isDropFrameCode (code), code == 3 || code == 5 || code == 9 || code == 11)
            << code;
}

TEST (TimecodeTexts, FormatsTimeTextsByFormat)
{
    EXPECT_EQ (formatHms (3723.5), "1:2:3.500");
    EXPECT_EQ (formatHms (25.0 * 3600.0), "25:0:0.000"); // no day wrap
    EXPECT_EQ (formatHms (-3723.5), "-1:2:3.500");
    // The second argument picks the form: 0 seconds, 1 frames, 2 timecode, 3 hours, minutes and
    // seconds. The third is the rate code, so 1.0 s at code 2 is 25 frames.
    EXPECT_EQ (formatTimeText (3723.5, 0, 2), "3723.500");
    EXPECT_EQ (formatTimeText (1.0, 1, 2), "25");
    EXPECT_EQ (formatTimeText (3723.5, 2, 2), "1:02:03:12");
    EXPECT_EQ (formatTimeText (3723.5, 3, 2), "1:2:3.500");
    EXPECT_EQ (formatTimeText (1.0, 4, 2), "NOT IMPLEMENTED");
}

TEST (TimecodeTexts, FormatsDurationsInTheLargestFittingUnit)
{
    // The unit is chosen before rounding: 59.96 is below a minute and rounds to 60s, and 3599 is
    // below an hour and rounds to 60m. Zero gives the caller's text.
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {
        {0.0, "Off"},   {0.25, "250ms"}, {-0.5, "-500ms"}, {10.0, "10s"},  {59.96, "60s"},
        {1.26, "1.3s"}, {90.0, "1.5m"},  {3599.0, "60m"},  {7200.0, "2h"}, {5400.0, "1.5h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatDuration (c.seconds, "Off"), c.text) << c.seconds;
}

TEST (TimecodeTexts, NamesChannelRolesByRouting)
{
    EXPECT_EQ (channelRoleName (9, 0), "L"); // unknown routing keeps the position
    EXPECT_EQ (channelRoleName (9, 3), "LFE");
    EXPECT_EQ (channelRoleName (0, 1), "C"); // Film order: L, C, R, Ls, Rs, LFE
    EXPECT_EQ (channelRoleName (0, 5), "LFE");
    EXPECT_EQ (channelRoleName (1, 8), "X");
    EXPECT_EQ (channelRoleName (0, -1), "X");
    // "X" marks a position without a role, so each of the nine routings must name all of its eight
    // positions.
    for (int routing = 0; routing < 9; ++routing)
        for (int index = 0; index < 8; ++index)
            EXPECT_NE (channelRoleName (routing, index), "X") << routing << ", " << index;
}
