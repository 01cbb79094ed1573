#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/*
    The meter's process-wide option lists and constant tables. The position of a name in its list
    is the option index that the choice parameters store (index / 1000) and that the editor's
    selectors show. The lists are built by static initialisation when the module loads and never
    change afterwards, so any thread may read them without a lock; reading a list entry copies a
    shared string and does not allocate. Reading an index at or beyond the end of a list gives an
    empty text. Static initialisers of other files must not read them (their order is unknown).
*/

constexpr int numMeterScales = 6;
constexpr int numGatingModes = 5;
constexpr int numBallistics = 5;
constexpr int numRouting51Options = 3;
constexpr int numRouting71Options = 6;
constexpr int numLoudnessStandards = 9;
constexpr int numFrameRateCodes = 13;
constexpr int numHistoryTimeModes = 3;
constexpr int numAlertPeriods = 39;
constexpr int numMeterSegmentSteps = 10;
constexpr int numHistorySpans = 49;

/** "Scale" (id 5): "EBU+9" ... "Custom". */
extern const juce::StringArray meterScaleNames;

/** "Mode" (id 8): "Ungated" ... "Dial LK". */
extern const juce::StringArray gatingModeNames;

/** "Ballistics" (id 3), also the true-peak meters' fall-off by the same index. */
extern const juce::StringArray ballisticsNames;

/** Routing options 0 to 2, the 5.1 channel orders. */
extern const juce::StringArray routing51Names;

/** Routing options 3 to 8 at index option - 3, the 7.1 channel orders. */
extern const juce::StringArray routing71Names;

/** The names the recognised loudness standard is shown with; indexes are computed, never stored. */
extern const juce::StringArray loudnessStandardNames;

/** Timecode frame-rate codes 0 to 12: "23.976 fps" ... "60 fps". */
extern const juce::StringArray frameRateNames;

/** History time modes: 0 "System" (time of day), 1 "Elapsed", 2 "Time Code" (host timeline). */
extern const juce::StringArray historyTimeModeNames;

/** Alert periods in whole seconds: 0, 1, 2, 3, 4, 5, 10, 20, 30, then 1 to 30 minutes. */
extern const int alertPeriodSeconds[numAlertPeriods];

/** Meter segment steps in LU. */
extern const float meterSegmentSteps[numMeterSegmentSteps];

/** History spans in whole seconds, 1 s to 24 h; shared with the history graph. */
extern const int historySpanSeconds[numHistorySpans];

/** The name of routing option 0 to 8 ("Film" ... "SDDS2", naming row n of the channel-order
    table); an empty text for any other option. Any thread. */
juce::String routingOptionName (int option);

} // namespace lumox
