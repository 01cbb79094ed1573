/*
 * Turns a span index into seconds, grid steps and a name. The name is built from the seconds and
 * so follows spanSeconds, while gridSteps looks at the index itself, so its rows must change along
 * with the spans.
 */
#include "editor/graphs/HistorySpans.h"

namespace lumox
{

namespace
{
struct StepRange
{
    int lastIndex;
    HistorySpans::GridSteps steps;
};

// The first matching row wins, so rows must ascend by lastIndex and the last must reach numSpans -
// 1. Index 7, two minutes, is past 6 and within 8, so it gets steps of 30 and 10 seconds.
const StepRange stepRanges[] = {
    {3, {2, 1}},       {5, {5, 1}},        {6, {30, 5}},        {8, {30, 10}},
    {11, {60, 10}},    {15, {120, 30}},    {20, {300, 60}},     {25, {600, 60}},
    {30, {3600, 600}}, {36, {7200, 1800}}, {48, {14400, 3600}},
};

juce::String countWithUnit (int count, const char* one, const char* many)
{
    return juce::String (count) + " " + (count == 1 ? one : many);
}
} // namespace

bool HistorySpans::isValidSpan (int index)
{
    return index >= 0 && index < numSpans;
}

int HistorySpans::spanSeconds (int index)
{
    static const int shortSpans[] = {1, 2, 5, 10, 20, 30};
    if (!isValidSpan (index))
        index = defaultSpanIndex;
    if (index < 6)
        return shortSpans[index];
    // Index 6 gives 60 s and index 15 gives 600 s.
    if (index < 16)
        return (index - 5) * 60;
    // Index 16 gives 900 s and index 25 gives 3600 s.
    if (index < 26)
        return 900 + (index - 16) * 300;
    // Index 26 gives 7200 s and index 48 gives 86400 s.
    return (index - 24) * 3600;
}

HistorySpans::GridSteps HistorySpans::gridSteps (int index)
{
    if (!isValidSpan (index))
        index = defaultSpanIndex;
    for (const auto& range : stepRanges)
        if (index <= range.lastIndex)
            return range.steps;
    return stepRanges[0].steps;
}

juce::String historySpanName (int index)
{
    if (!HistorySpans::isValidSpan (index))
        return "Unknown";
    const int seconds = HistorySpans::spanSeconds (index);
    if (seconds < 60)
        return countWithUnit (seconds, "second", "secs");
    if (seconds < 3600)
        return countWithUnit (seconds / 60, "minute", "mins");
    return countWithUnit (seconds / 3600, "hour", "hours");
}

juce::String historyTimeModeName (int mode)
{
    static const char* const names[] = {"System", "Elapsed", "Time Code", "Invalid"};
    return mode >= 0 && mode < 4 ? juce::String (names[mode]) : juce::String ("Unknown");
}

} // namespace lumox
