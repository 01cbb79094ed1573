#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/** The history views' time spans, their grid steps, and the names of the history time modes.
    Pure functions; any thread. */
namespace HistorySpans
{
constexpr int numSpans = 49;
/** The span a new history graph shows: 30 seconds. */
constexpr int defaultSpanIndex = 5;

/** Major and minor time grid step of a span, in seconds. */
struct GridSteps
{
    int major;
    int minor;
};

/** True for 0 .. numSpans - 1. */
bool isValidSpan (int index);

/** 1, 2, 5, 10, 20, 30 s; 1 to 10 minutes; 15 to 60 minutes in steps of 5; 2 to 24 hours.
    Indexes outside the table give the default span's seconds. */
int spanSeconds (int index);

/** The grid steps of the span; indexes outside the table give the default span's steps. */
GridSteps gridSteps (int index);
} // namespace HistorySpans

/** "1 second", "2 secs" … "30 secs", "1 minute", "2 mins" … "55 mins", "1 hour", "2 hours" …
    "24 hours"; "Unknown" for any other index. Any thread. */
juce::String historySpanName (int index);

/** "System", "Elapsed", "Time Code", "Invalid"; "Unknown" for any other mode. Any thread. */
juce::String historyTimeModeName (int mode);

} // namespace lumox
