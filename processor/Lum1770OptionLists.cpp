/*
 * Defines the label lists and number tables that turn an option index into a name, a duration or a
 * step. The labels sit in plain arrays fixed at compile time, and the StringArrays are built from
 * them at start-up. The static_asserts tie each label array to the count declared in the header.
 * An entry's position is what a stored value selects, so inserting or reordering entries changes
 * the meaning of saved settings.
 */
#include "processor/Lum1770OptionLists.h"

#include <iterator>

namespace lumox
{

namespace
{
// The labels of the channel-order table's rows: the 5.1 orders, then the 7.1 orders.
const char* const routing51RowNames[] = {"Film", "ITU", "DTS", nullptr};
const char* const routing71RowNames[] = {"DTS1",  "DTS2",  "Dolby1", "Dolby2",
                                         "SDDS1", "SDDS2", nullptr};

const char* const meterScaleTexts[] = {"EBU+9", "EBU+18", "BS1771", "RPM9", "LEQ(m)", "Custom"};
const char* const gatingModeTexts[] = {"Ungated", "G8 LU", "G10 LK", "G10 LU", "Dial LK"};
const char* const ballisticsTexts[] = {"Instant", "DIN", "Nordic", "PPM I", "PPM II"};
const char* const loudnessStandardTexts[] = {"AGCOM 219/09/CSP",   "ATSC A/85",   "EBU Mode",
                                             "ITU-R B.S. 1770",    "ARIB TR-B32", "ITU-R B.S. 1864",
                                             "Dialogue Detection", "Custom",      "7.1 Game Audio"};
const char* const frameRateTexts[] = {
    "23.976 fps", "24 fps", "25 fps",       "29.97 fps DF", "29.97 fps", "30 fps DF", "30 fps",
    "48 fps",     "50 fps", "59.94 fps DF", "59.94 fps",    "60 fps DF", "60 fps"};
const char* const historyTimeModeTexts[] = {"System", "Elapsed", "Time Code"};

// The extra 1 is the nullptr terminator, which does not become a list entry.
static_assert (std::size (routing51RowNames) == numRouting51Options + 1);
static_assert (std::size (routing71RowNames) == numRouting71Options + 1);
static_assert (std::size (meterScaleTexts) == numMeterScales);
static_assert (std::size (gatingModeTexts) == numGatingModes);
static_assert (std::size (ballisticsTexts) == numBallistics);
static_assert (std::size (loudnessStandardTexts) == numLoudnessStandards);
static_assert (std::size (frameRateTexts) == numFrameRateCodes);
static_assert (std::size (historyTimeModeTexts) == numHistoryTimeModes);
} // namespace

const juce::StringArray meterScaleNames (meterScaleTexts, numMeterScales);
const juce::StringArray gatingModeNames (gatingModeTexts, numGatingModes);
const juce::StringArray ballisticsNames (ballisticsTexts, numBallistics);
// Built without a count, so the constructor reads up to the nullptr that ends the array; the lists
// above pass their size instead.
const juce::StringArray routing51Names (routing51RowNames);
const juce::StringArray routing71Names (routing71RowNames);
const juce::StringArray loudnessStandardNames (loudnessStandardTexts, numLoudnessStandards);
const juce::StringArray frameRateNames (frameRateTexts, numFrameRateCodes);
const juce::StringArray historyTimeModeNames (historyTimeModeTexts, numHistoryTimeModes);

// From index 9 on, index n means n - 8 minutes, ending with 1800 s at index 38. Too few
// initialisers would still compile and leave zeros at the end.
const int alertPeriodSeconds[numAlertPeriods] = {
    0,    1,    2,    3,    4,    5,    10,   20,   30,   60,   120,  180,  240,
    300,  360,  420,  480,  540,  600,  660,  720,  780,  840,  900,  960,  1020,
    1080, 1140, 1200, 1260, 1320, 1380, 1440, 1500, 1560, 1620, 1680, 1740, 1800};

const float meterSegmentSteps[numMeterSegmentSteps] = {0.5f, 1.0f, 2.0f, 3.0f, 4.0f,
                                                       5.0f, 6.0f, 7.0f, 8.0f, 9.0f};

const int historySpanSeconds[numHistorySpans] = {
    1,     2,     5,     10,    20,    30,    60,    120,   180,   240,   300,   360,   420,
    480,   540,   600,   900,   1200,  1500,  1800,  2100,  2400,  2700,  3000,  3300,  3600,
    7200,  10800, 14400, 18000, 21600, 25200, 28800, 32400, 36000, 39600, 43200, 46800, 50400,
    54000, 57600, 61200, 64800, 68400, 72000, 75600, 79200, 82800, 86400};

juce::String routingOptionName (int option)
{
    // Option 4 becomes index 1 of the 7.1 list, "DTS2". StringArray answers an out-of-range index
    // with an empty string, so -1 or the context's default of 100 (index 97) needs no check here.
    if (option < numRouting51Options)
        return routing51Names[option];
    return routing71Names[option - numRouting51Options];
}

} // namespace lumox
