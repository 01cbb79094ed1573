/*
 * Reduces a time to whole seconds within a fixed range and splits them into hours, minutes and
 * seconds. The time mode decides what is split: the time of day, the distance back from now, or
 * the time plus an offset.
 */
#include "editor/graphs/HistoryTimeText.h"

#include "processor/stores/OxHistoryData.h"

#include <cmath>

namespace lumox
{

namespace
{
constexpr double secondsPerDay = OxHistoryData::secondsPerDay;

/** Whole seconds, limited so that huge or broken times still give a text. */
juce::int64 wholeSeconds (double seconds)
{
    // Casting NaN, infinity or a value beyond the integer's range is undefined, so they are caught
    // before the cast.
    if (!std::isfinite (seconds))
        return 0;
    return (juce::int64)juce::jlimit (-1.0e15, 1.0e15, seconds);
}

juce::String clockText (juce::int64 seconds, bool withSeconds)
{
    // The sign is split off so that the remainders below stay positive: -75 becomes -00:01:15.
    const char* sign = seconds < 0 ? "-" : "";
    seconds = std::abs (seconds);
    const auto hours = (int)(seconds / 3600 % 24);
    const auto minutes = (int)(seconds / 60 % 60);
    if (!withSeconds)
        return juce::String::formatted ("%s%.2d:%.2d", sign, hours, minutes);
    return juce::String::formatted ("%s%.2d:%.2d:%.2d", sign, hours, minutes, (int)(seconds % 60));
}

juce::String systemText (double seconds, int majorStep)
{
    // Moves a negative time up by whole days, so one hour before midnight reads 23:00. Later days
    // wrap in clockText's hours.
    if (std::isfinite (seconds) && seconds < 0.0)
        seconds += std::ceil (-seconds / secondsPerDay) * secondsPerDay;
    return clockText (wholeSeconds (seconds), majorStep < 60);
}

juce::String elapsedText (double seconds, double now)
{
    // 3661 s gives 1h1m1s. A time equal to now or after it fails all three tests and gives an
    // empty text.
    const juce::int64 d = wholeSeconds (now - seconds);
    juce::String text;
    if (d / 3600 > 0)
        text << juce::String (d / 3600) << "h";
    if (d / 60 % 60 > 0)
        text << juce::String (d / 60 % 60) << "m";
    if (d % 60 >= 1)
        text << juce::String (d % 60) << "s";
    return text;
}
} // namespace

juce::String HistoryTimeText::format (double seconds, const Context& context)
{
    switch (context.timeMode)
    {
    case 0:
        return systemText (seconds, context.majorStep);
    case 1:
        return elapsedText (seconds, context.now);
    case 2:
        return clockText (wholeSeconds (seconds + context.timecodeOffset), true);
    default:
        return {};
    }
}

} // namespace lumox
