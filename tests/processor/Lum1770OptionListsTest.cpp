/*
 * Pins down the option lists and numeric tables that stored indices point into. The name lists are
 * compared in full, because the order of the names is what gives a stored index its meaning, and
 * reading outside a list has to give an empty text. The numeric tables are checked by their first
 * values, their boundaries and the step between neighbours.
 */
#include "processor/Lum1770OptionLists.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumox;

TEST (Lum1770OptionLists, ListsHoldTheirNamesInIndexOrder)
{
    // A name added anywhere but at the end shifts the indices after it, and values stored earlier
    // would then select another option.
    const std::pair<const juce::StringArray*, const char*> cases[] = {
        {&meterScaleNames, "EBU+9|EBU+18|BS1771|RPM9|LEQ(m)|Custom"},
        {&gatingModeNames, "Ungated|G8 LU|G10 LK|G10 LU|Dial LK"},
        {&ballisticsNames, "Instant|DIN|Nordic|PPM I|PPM II"},
        {&routing51Names, "Film|ITU|DTS"},
        {&routing71Names, "DTS1|DTS2|Dolby1|Dolby2|SDDS1|SDDS2"},
        {&loudnessStandardNames, "AGCOM 219/09/CSP|ATSC A/85|EBU Mode|ITU-R B.S. 1770|ARIB TR-B32|"
                                 "ITU-R B.S. 1864|Dialogue Detection|Custom|7.1 Game Audio"},
        {&frameRateNames, "23.976 fps|24 fps|25 fps|29.97 fps DF|29.97 fps|30 fps DF|30 fps|48 fps|"
                          "50 fps|59.94 fps DF|59.94 fps|60 fps DF|60 fps"},
        {&historyTimeModeNames, "System|Elapsed|Time Code"},
    };
    for (const auto& [list, joined] : cases)
    {
        // The sizes are compared as well, because a name containing a bar would still join to the
        // same text.
        const juce::StringArray expected = juce::StringArray::fromTokens (joined, "|", "");
        EXPECT_EQ (list->size(), expected.size()) << joined;
        EXPECT_EQ (list->joinIntoString ("|"), juce::String (joined));
    }
}

TEST (Lum1770OptionLists, ReadingOutsideAListGivesAnEmptyText)
{
    // Each count constant is the first index past its list, and -1 is the one before the start.
    EXPECT_TRUE (meterScaleNames[numMeterScales].isEmpty());
    EXPECT_TRUE (gatingModeNames[numGatingModes].isEmpty());
    EXPECT_TRUE (routing71Names[numRouting71Options].isEmpty());
    EXPECT_TRUE (ballisticsNames[-1].isEmpty());
}

TEST (Lum1770OptionLists, RoutingOptionsNameTheChannelOrdersOfBothLists)
{
    // Options 0 to 2 index the 5.1 list and 3 to 8 the 7.1 list. Option 5 is therefore entry 5 - 3
    // = 2 of the second list, Dolby1.
    const char* const expected[] = {"Film",   "ITU",    "DTS",   "DTS1", "DTS2",
                                    "Dolby1", "Dolby2", "SDDS1", "SDDS2"};
    for (int option = 0; option < 9; ++option)
        EXPECT_EQ (routingOptionName (option), juce::String (expected[option])) << option;
    for (int option : {-1, 9, 100})
        EXPECT_TRUE (routingOptionName (option).isEmpty()) << option;
}

TEST (Lum1770OptionLists, NumericTablesRunAsTheirStepsSay)
{
    const std::vector<int> alertHead (alertPeriodSeconds, alertPeriodSeconds + 10);
    EXPECT_EQ (alertHead, (std::vector<int>{0, 1, 2, 3, 4, 5, 10, 20, 30, 60}));
    // Index 9 is 60 s and each later entry adds a minute, so index 38 holds 60 + 29 * 60 = 1800 s.
    for (int i = 10; i < numAlertPeriods; ++i)
        EXPECT_EQ (alertPeriodSeconds[i] - alertPeriodSeconds[i - 1], 60) << i;
    EXPECT_EQ (alertPeriodSeconds[numAlertPeriods - 1], 1800);

    const std::vector<float> steps (meterSegmentSteps, meterSegmentSteps + numMeterSegmentSteps);
    EXPECT_EQ (steps, (std::vector<float>{0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Span boundaries: 30 s, 10 min, 15 min, 55 min, 1 h, 24 h.
    const std::pair<int, int> spans[] = {{0, 1},     {5, 30},    {6, 60},    {15, 600},  {16, 900},
                                         {24, 3300}, {25, 3600}, {26, 7200}, {48, 86400}};
    for (const auto& [index, seconds] : spans)
        EXPECT_EQ (historySpanSeconds[index], seconds) << index;
    for (int i = 7; i < numHistorySpans; ++i)
    {
        // From 60 s at index 6, nine steps of 60 reach 600 s, ten of 300 reach 3600 s, and 23 of
        // 3600 reach 86400 s at index 48.
        const int step = i <= 15 ? 60 : i <= 25 ? 300 : 3600;
        EXPECT_EQ (historySpanSeconds[i] - historySpanSeconds[i - 1], step) << i;
    }
}
