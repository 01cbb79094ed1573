#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace lumox
{

/** Time to frames and texts for the CSV time columns and duration parameters, and channel
    positions to role names. Frame rates are the timecode frame-rate codes 0..12 (23.976, 24, 25,
    29.97 drop, 29.97, 30 drop, 30, 48, 50, 59.94 drop, 59.94, 60 drop and 60 fps). All functions
    are pure: any thread. */

/** The frame count of the time at the code's rate, with the drop-frame numbering of drop-frame
    codes applied; negative for negative times. The whole frame rate of the code is written to
    wholeRate. An unknown code gives 0 frames and a whole rate of 30. */
int64_t secondsToFrames (double seconds, int code, int& wholeRate);

/** The parts of the timecode of the time; the hours wrap at 24. Any thread. */
void splitTimecode (double seconds, int code, bool& negative, int& hours, int& minutes, int& secs,
                    int& milliseconds, int& frames);

/** The frame count of secondsToFrames as decimal text. Any thread. */
juce::String framesText (double seconds, int code);

/** True for the drop-frame codes 3, 5, 9 and 11. Any thread. */
bool isDropFrameCode (int code);

/** "h:mm:ss:ff", with ';' before the frames for drop-frame codes and "-" in front of negative
    times. Any thread. */
juce::String formatTimecode (double seconds, int code);

/** "h:m:s.sss" without leading zeros and without wrapping the hours; "-" in front of negative
    times. Any thread. */
juce::String formatHms (double seconds);

/** Format 0: seconds with 3 decimals; 1: framesText; 2: formatTimecode; 3: formatHms; any other
    "NOT IMPLEMENTED". Any thread. */
juce::String formatTimeText (double seconds, int format, int code);

/** A short duration such as "250ms", "10s", "1.5m" or "2h" (one decimal, a trailing ".0"
    removed); exactly 0 gives textForZero. Any thread. */
juce::String formatDuration (double seconds, const juce::String& textForZero);

/** The role name ("L", "R", "C", "LFE", "Ls", "Rs", "Lsr", "Rsr", else "X") of the channel at
    index under the routing option. Any thread. */
juce::String channelRoleName (int routing, int index);

} // namespace lumox
