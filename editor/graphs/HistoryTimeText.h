#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/** The texts of history times, for time labels and the readout. Any thread. */
namespace HistoryTimeText
{
/** What a text depends on besides the time. */
struct Context
{
    /** 0 "System", 1 "Elapsed", 2 "Time Code"; other modes give empty texts. */
    int timeMode = 0;
    /** The major grid step of the span shown, in seconds. */
    int majorStep = 1;
    /** The current time, from which "Elapsed" counts back. */
    double now = 0.0;
    /** Added to times in "Time Code", in seconds. */
    double timecodeOffset = 0.0;
};

/** "System": the time of day, wrapped into 0..86400, as "hh:mm" when the major step is 60 s or
    more, else "hh:mm:ss". "Time Code": time + offset as "hh:mm:ss". "Elapsed": the whole seconds
    from the time up to now as "1h", "1m30s", "5s" (parts that are zero left out). */
juce::String format (double seconds, const Context& context);
} // namespace HistoryTimeText

} // namespace lumox
