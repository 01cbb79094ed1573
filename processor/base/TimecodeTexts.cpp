/*
 * Turns a time in seconds into frame counts and display texts, and a channel position into a role
 * name. Timecode takes one path: secondsToFrames looks the code up in frameRates, counts the
 * elapsed frames and renumbers them for drop-frame rows, splitTimecode divides that number into
 * fields, and formatTimecode prints them. formatTimeText chooses between this and the plainer
 * formats, while formatDuration and formatHms work from the seconds alone. No mutable state is
 * shared, so calls may come in any order.
 */
#include "processor/base/TimecodeTexts.h"

#include "engine/ChannelOrder.h"

#include <cmath>

namespace lumox
{
namespace
{
// A row's position in frameRates is its code, so inserting or moving a row changes what callers'
// codes mean. isDropFrameCode repeats the positions of the rows with a nonzero drop and must be
// kept in step.
struct FrameRate
{
    // Elapsed frames are counted with this rate, while the resulting number is split into seconds
    // by wholeRate.
    double multiplier;
    int wholeRate;
    int droppedPerMinute; ///< numbers skipped at each minute not divisible by ten; 0 = no drop
};

// 30-frame drop frame skips two numbers a minute, 60-frame drop frame skips four.
constexpr FrameRate frameRates[] = {
    {23.976, 24, 0}, {24.0, 24, 0}, {25.0, 25, 0}, {29.97, 30, 2}, {29.97, 30, 0},
    {30.0, 30, 2},   {30.0, 30, 0}, {48.0, 48, 0}, {50.0, 50, 0},  {59.94, 60, 4},
    {59.94, 60, 0},  {60.0, 60, 4}, {60.0, 60, 0},
};
constexpr int numFrameRates = (int)(sizeof (frameRates) / sizeof (frameRates[0]));

/** The drop-frame number of a frame count. The numbering, not the frame rate, decides the
    counted frames per minute (1798 or 3596), so 30 and 60 fps drop frame label like 29.97 and
    59.94 fps drop frame. */
int64_t dropFrameNumber (int64_t frames, const FrameRate& rate)
{
    const int64_t drop = rate.droppedPerMinute;
    const int64_t perMinute = (int64_t)rate.wholeRate * 60 - drop;
    const int64_t perTen = perMinute * 10 + drop;
    const int64_t tens = frames / perTen;
    const int64_t rest = frames % perTen;
    // Each ten-minute block skips numbers nine times, since its first minute keeps them all. With
    // a drop of 2, frame 1799 stays 1799, 1800 becomes 1802 (label 0:01:00;02) and 17982 becomes
    // 18000 (0:10:00;00). When rest is below drop, the negative quotient truncates to 0 and
    // nothing extra is added.
    return frames + drop * (9 * tens + (rest - drop) / perMinute);
}

juce::String withoutTrailingZeroDecimal (const juce::String& text)
{
    return text.endsWith (".0") ? text.dropLastCharacters (2) : text;
}
} // namespace

int64_t secondsToFrames (double seconds, int code, int& wholeRate)
{
    if (code < 0 || code >= numFrameRates)
    {
        wholeRate = 30;
        return 0;
    }

    const FrameRate& rate = frameRates[code];
    wholeRate = rate.wholeRate;
    // The partial frame is cut off the magnitude and the sign restored at the end, so negative
    // times mirror positive ones. With code 5, 60 s counts 1800 frames, which are then numbered
    // 1802.
    auto frames = (int64_t)(std::abs (seconds) * rate.multiplier);
    if (rate.droppedPerMinute > 0)
        frames = dropFrameNumber (frames, rate);
    return seconds < 0.0 ? -frames : frames;
}

void splitTimecode (double seconds, int code, bool& negative, int& hours, int& minutes, int& secs,
                    int& milliseconds, int& frames)
{
    negative = seconds < 0.0;
    int rate = 30;
    const int64_t total = secondsToFrames (std::abs (seconds), code, rate);
    frames = (int)(total % rate);
    // Taken from the whole frame, not from the time: 1.5 s at 25 fps is frame 37, so frames is 12
    // and milliseconds 480.
    milliseconds = frames * 1000 / rate;
    const int64_t totalSeconds = total / rate;
    secs = (int)(totalSeconds % 60);
    minutes = (int)((totalSeconds / 60) % 60);
    hours = (int)((totalSeconds / 3600) % 24);
}

juce::String framesText (double seconds, int code)
{
    int rate = 30;
    return juce::String (secondsToFrames (seconds, code, rate));
}

bool isDropFrameCode (int code)
{
    return code == 3 || code == 5 || code == 9 || code == 11;
}

juce::String formatTimecode (double seconds, int code)
{
    bool negative = false;
    int hours = 0, minutes = 0, secs = 0, milliseconds = 0, frames = 0;
    splitTimecode (seconds, code, negative, hours, minutes, secs, milliseconds, frames);
    const char separator = isDropFrameCode (code) ? ';' : ':';
    const auto text =
        juce::String::formatted ("%d:%.2d:%.2d%c%.2d", hours, minutes, secs, separator, frames);
    return negative ? "-" + text : text;
}

juce::String formatHms (double seconds)
{
    // The parts come from the magnitude so that a negative time reads "-1:2:3.500".
    const double magnitude = std::abs (seconds);
    const auto hours = (int64_t)(magnitude / 3600.0);
    double rest = magnitude - (double)hours * 3600.0;
    const auto minutes = (int64_t)(rest / 60.0);
    rest -= (double)minutes * 60.0;
    const auto text =
        juce::String (hours) + ":" + juce::String (minutes) + ":" + juce::String (rest, 3);
    return seconds < 0.0 ? "-" + text : text;
}

juce::String formatTimeText (double seconds, int format, int code)
{
    switch (format)
    {
    case 0:
        return juce::String (seconds, 3);
    case 1:
        return framesText (seconds, code);
    case 2:
        return formatTimecode (seconds, code);
    case 3:
        return formatHms (seconds);
    default:
        return "NOT IMPLEMENTED";
    }
}

juce::String formatDuration (double seconds, const juce::String& textForZero)
{
    if (seconds == 0.0)
        return textForZero;

    double value = seconds / 3600.0;
    const char* unit = "h";
    if (seconds < 1.0)
    {
        value = seconds * 1000.0;
        unit = "ms";
    }
    else if (seconds < 60.0)
    {
        value = seconds;
        unit = "s";
    }
    else if (seconds < 3600.0)
    {
        value = seconds / 60.0;
        unit = "m";
    }
    // The value is rounded to one decimal before trimming: 90 s gives "1.5m", while 120 s gives
    // "2.0" and then "2m".
    return withoutTrailingZeroDecimal (juce::String (value, 1)) + unit;
}

juce::String channelRoleName (int routing, int index)
{
    static const char* const roleNames[] = {"L", "R", "C", "LFE", "Ls", "Rs", "Lsr", "Rsr"};
    const int role = channelRoleOf (routing, index);
    // The range check keeps a role without a name from indexing past the array.
    return role >= 0 && role < 8 ? roleNames[role] : "X";
}

} // namespace lumox
