/*
 * Checks the table of automatable parameters and the functions that turn a stored value between 0
 * and 1 into a number or a text. The helpers at the top go the other way, from a meaning in dB,
 * seconds or an index to the stored value, so the expected tables can be read without arithmetic.
 * One full table covers names, keys, defaults and default texts; smaller ones cover rounding,
 * limits and host flags. A context object supplies the routing, frame rate and unit name, which
 * the texts take from there.
 */
#include "processor/Lum1770ParameterTable.h"
#include "processor/Lum1770OptionLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lumox;

namespace
{
// Stored values written the way the meaning of each parameter reads.
constexpr float on = 1.0f;
constexpr float off = 0.0f;
// Option indices are stored in thousandths whatever the length of the list: index 6 is 0.006. A
// list that grows at its end leaves stored values valid.
constexpr float choice (int index)
{
    return (float)index / 1000.0f;
}
// Colours use the same thousandths as options, so palette entry 363 is stored as 0.363.
constexpr float palette (int index)
{
    return choice (index);
}
// Spreads -70 to 120 dB over 0 to 1 in steps of 1/190. -23 dB becomes 47/190, about 0.2474.
constexpr float level (int db)
{
    return (float)(db + 70) / 190.0f;
}
// Spreads -20 to 0 dB over 0 to 1, so -1 dB is 19/20 = 0.95.
constexpr float truePeakClip (int db)
{
    return (float)(db + 20) / 20.0f;
}
// 10 s is the top of the range; 5 s is stored as 0.5.
constexpr float holdTime (int seconds)
{
    return (float)seconds / 10.0f;
}
// Takes a position in the alert period table, not a time. The last index, 38, is stored as 1, and
// 9/38 selects one minute.
constexpr float alertPeriodIndex (int index)
{
    return (float)index / 38.0f;
}
// Starts at 1 s, not at 0, so 3 s is stored as 2/59 and 60 s as 1.
constexpr float window (int seconds)
{
    return (float)(seconds - 1) / 59.0f;
}
// Spreads -100 to 0 dB over 0 to 1. This differs from level(), and mixing them up would give
// plausible but wrong values.
constexpr float automationLevel (int db)
{
    return (float)(db + 100) / 100.0f;
}

// The context behind the default texts below: option 1 reads as ITU, code 6 as 30 fps, and LU is
// appended to the alert levels. A change here changes the expected texts of those rows.
ParameterTextContext stereoContext()
{
    ParameterTextContext context;
    context.routingOption = 1;
    context.frameRateCode = 6;
    context.relativeUnitName = "LU";
    return context;
}

// One expected parameter. The text is what its default shows under stereoContext().
struct DefaultCase
{
    int id;
    const char* name;
    const char* key;
    float defaultValue;
    const char* defaultText;
};

const DefaultCase defaultCases[] = {
    {0, "Channel Routing", "Routing", choice (100), "ITU"},
    {1, "Timecode Frame Rate", "TimecodeFramerate", choice (6), "30 fps"},
    {2, "Mapped Param Version", "ParamMapVersion", choice (1), "1"},
    {3, "Ballistics", "Ballistics", choice (0), "0.00"},
    {4, "Offset", "RelativeScale", level (0), "none"},
    {5, "Scale", "Scale", choice (1), "EBU+18"},
    {6, "dBTP Clip", "TPClip", truePeakClip (-1), "-1dBTP"},
    {7, "Int Play", "IntPlay", on, "On"},
    {8, "Mode", "Mode", choice (3), "G10 LU"},
    {9, "LM Split1", "Split1LM", level (-23), "-23"},
    {10, "LM Split2", "Split2LM", level (-70), "-70"},
    {11, "LM Split3", "Split3LM", level (-70), "-70"},
    {12, "LM Split4", "Split4LM", level (-70), "-70"},
    {13, "LM Col0", "Col0LM", palette (39), "0.04"},
    {14, "LM Col1", "Col1LM", palette (363), "0.36"},
    {15, "LM Col2", "Col2LM", palette (363), "0.36"},
    {16, "LM Col3", "Col3LM", palette (363), "0.36"},
    {17, "LM Col4", "Col4LM", palette (363), "0.36"},
    {18, "TP Split1", "Split1TP", level (-1), "-1"},
    {19, "TP Split2", "Split2TP", level (-70), "-70"},
    {20, "TP Split3", "Split3TP", level (-70), "-70"},
    {21, "TP Split4", "Split4TP", level (-70), "-70"},
    {22, "TP Col0", "Col0TP", palette (204), "0.20"},
    {23, "TP Col1", "Col1TP", palette (251), "0.25"},
    {24, "TP Col2", "Col2TP", palette (251), "0.25"},
    {25, "TP Col3", "Col3TP", palette (251), "0.25"},
    {26, "TP Col4", "Col4TP", palette (251), "0.25"},
    {27, "Text Colour", "TextColour", palette (181), "0.18"},
    {28, "Text Colour Opacity", "TextColourOpacity", 1.0f, "1.00"},
    {29, "Loudness Peak Hold", "LoudnessPeakHold", on, "On"},
    {30, "True-Peak Peak Hold", "TruePeakPeakHold", off, "Off"},
    {31, "True-Peak Temp Peak Hold", "TruePeakTempPeakHold", off, "Off"},
    {32, "TP Hold Time", "TPHoldTime", holdTime (5), "5.0s"},
    {33, "Show M Readout", "ShowMReadout", off, "Off"},
    {34, "LM Scale Upper", "LMScaleUpper", level (-5), "-5"},
    {35, "LM Scale Lower", "LMScaleLower", level (-59), "-59"},
    {36, "TP Scale Upper", "TPScaleUpper", level (3), "3"},
    {37, "TP Scale Lower", "TPScaleLower", level (-45), "-45"},
    {38, "History Graph Opacity", "HistoryGraphOpacity", 0.2f, "0.20"},
    {39, "Active Min Momentary", "ActiveMinMomentary", off, "Off"},
    {40, "Active Min Short-Term", "ActiveMinShortTerm", off, "Off"},
    {41, "Active Min Integrated", "ActiveMinIntegrated", off, "Off"},
    {42, "Active Min LRA", "ActiveMinLRA", off, "Off"},
    {43, "Active Max Momentary", "ActiveMaxMomentary", off, "Off"},
    {44, "Active Max Short-Term", "ActiveMaxShortTerm", off, "Off"},
    {45, "Active Max Integrated", "ActiveMaxIntegrated", off, "Off"},
    {46, "Active Max LRA", "ActiveMaxLRA", off, "Off"},
    {47, "Alert Min Momentary", "AlertMinMomentary", level (-26), "-26LU"},
    {48, "Alert Min Short-Term", "AlertMinShortTerm", level (-26), "-26LU"},
    {49, "Alert Min Integrated", "AlertMinIntegrated", level (-26), "-26LU"},
    {50, "Alert Min LRA", "AlertMinLRA", level (0), "0LU"},
    {51, "Alert Max Momentary", "AlertMaxMomentary", level (-20), "-20LU"},
    {52, "Alert Max Short-Term", "AlertMaxShortTerm", level (-20), "-20LU"},
    {53, "Alert Max Integrated", "AlertMaxIntegrated", level (-20), "-20LU"},
    {54, "Alert Max LRA", "AlertMaxLRA", level (16), "16LU"},
    {55, "Period Min Momentary ", "PeriodMinMomentary", alertPeriodIndex (0), "Instant"},
    {56, "Period Min ShortTerm ", "PeriodMinShortTerm", alertPeriodIndex (0), "Instant"},
    {57, "Period Min Integrated ", "PeriodMinIntegrated", alertPeriodIndex (0), "Instant"},
    {58, "Period Min LRA ", "PeriodMinLRA", alertPeriodIndex (0), "Instant"},
    {59, "Period Max Momentary ", "PeriodMaxMomentary", alertPeriodIndex (0), "Instant"},
    {60, "Period Max ShortTerm ", "PeriodMaxShortTerm", alertPeriodIndex (0), "Instant"},
    {61, "Period Max Integrated ", "PeriodMaxIntegrated", alertPeriodIndex (0), "Instant"},
    {62, "Period Max LRA ", "PeriodMaxLRA", alertPeriodIndex (0), "Instant"},
    {63, "MaxDisplay", "MaxDisplayMOrS", off, "M"},
    {64, "Int Reset", "IntReset", off, "Off"},
    {65, "S Window", "SWindowSecs", window (3), "3 sec"},
    {66, "AUTO Alert Momentary Max", "AutoAlertMomentaryMax", off, "Off"},
    {67, "AUTO Alert Momentary Min", "AutoAlertMomentaryMin", off, "Off"},
    {68, "AUTO Alert Short-Term Max", "AutoAlertShortTermMax", off, "Off"},
    {69, "AUTO Alert Short-Term Min", "AutoAlertShortTermMin", off, "Off"},
    {70, "AUTO Alert Integrated Max", "AutoAlertIntegratedMax", off, "Off"},
    {71, "AUTO Alert Integrated Min", "AutoAlertIntegratedMin", off, "Off"},
    {72, "AUTO Alert LRA Max", "AutoAlertLRAMax", off, "Off"},
    {73, "AUTO Alert LRA Min", "AutoAlertLRAMin", off, "Off"},
    {74, "AUTO TP Clip", "AutoTPClip", off, "Off"},
    {75, "AUTO M Loudness", "AutoMLoudness", automationLevel (-100), "-100.00"},
    {76, "AUTO S Loudness", "AutoSLoudness", automationLevel (-100), "-100.00"},
    {77, "AUTO Integrated Loudness", "AutoInt", automationLevel (-100), "-100.00"},
    {78, "History Time Mode", "HistoryTimeMode", choice (1), "0.00"},
    {79, "History Time", "HistoryTime", choice (5), "30"},
    {80, "Middle Re-sizer Ratio", "MiddleResizerRatio", 0.225f, "0.22"},
    {81, "Show Graph Int", "ShowGraphInt", on, "On"},
    {82, "Show Graph TP", "ShowGraphTP", on, "On"},
    {83, "Show Graph M", "ShowGraphM", off, "Off"},
    {84, "Show Graph S", "ShowGraphS", on, "On"},
    {85, "Show Graph V", "ShowGraphV", off, "Off"},
    {86, "Show Macro", "ShowMacro", on, "On"},
    {87, "Show Show Buttons", "ShowShowButtons", off, "Off"},
    {88, "LM Configuration", "LMConfig", choice (1), "0.00"},
    {89, "Pre Roll seconds times two", "PreRollSecondsTimesTwo", choice (6), "6"},
};

// A stored value and the text it must show under stereoContext().
struct TextCase
{
    int id;
    float value;
    const char* text;
};
} // namespace

TEST (Lum1770ParameterTable, EveryParameterHasItsNameKeyDefaultAndDefaultText)
{
    // Together with the id check in the loop this keeps the table complete and in order.
    ASSERT_EQ (std::size (defaultCases), (size_t)numAutomatableParameters);
    for (const auto& c : defaultCases)
    {
        SCOPED_TRACE (c.id);
        // The table is indexed by the id itself, so a row out of place would hand one parameter
        // the data of another.
        EXPECT_EQ (lum1770Parameters[c.id].id, c.id);
        EXPECT_EQ (parameterName (c.id), juce::String (c.name));
        EXPECT_EQ (parameterKey (c.id), juce::String (c.key));
        // Allows a few units of float rounding, since the default may be written as a decimal or
        // as a quotient.
        EXPECT_FLOAT_EQ (parameterDefault (c.id), c.defaultValue);
        EXPECT_EQ (parameterText (c.id, parameterDefault (c.id), stereoContext()),
                   juce::String (c.defaultText));
    }
}

TEST (Lum1770ParameterTable, IdsOutsideTheTableHaveNoNameKeyOrDefault)
{
    // 90 is the first id after the table. The ids from 9000 upwards include global settings, which
    // this lookup must not find.
    for (int id : {-1, 90, 9000, 9036, 9037, 9107, 9119, 9120, 9999})
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (findParameterDefinition (id), nullptr);
        EXPECT_TRUE (parameterName (id).isEmpty());
        EXPECT_TRUE (parameterKey (id).isEmpty());
        EXPECT_EQ (parameterDefault (id), 0.0f);
    }
    // An unknown id still gets a text: the stored value with two decimals.
    EXPECT_EQ (parameterText (9999, 0.0f, stereoContext()), "0.00");
    EXPECT_EQ (parameterText (90, 0.5f, stereoContext()), "0.50");
}

TEST (Lum1770ParameterTable, TextsFollowTheReadBackOfEachEncoding)
{
    // NaN has to end at the bottom of a range, as the rows for -70 and Instant show, and must not
    // reach a table as an index.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values between two steps show the rounding: 0.2473 * 190 = 46.99 gives 47 - 70 = -23, while
    // 0.2447 * 190 = 46.49 gives 46 - 70 = -24. For alert periods 0.16 * 38 = 6.08 selects index
    // 6, which is 10 s, and index 19 is 60 + 10 * 60 = 660 s, shown as 11m. Hold time and
    // automation levels are not rounded to whole units, so 0.25 gives 2.5s and 0.255 gives -74.50.
    const TextCase cases[] = {
        // offset: "none" only at 0 dB
        {4, level (0), "none"},
        {4, 0.0f, "-70"},
        {4, 1.0f, "120"},
        {4, level (-24), "-24"},
        // option names, the index capped at the list's end
        {8, 0.0049f, "Dial LK"},
        {8, 0.0f, "Ungated"},
        {8, choice (1), "G8 LU"},
        {8, choice (2), "G10 LK"},
        {8, 1.0f, "Dial LK"},
        {5, 1.0f, "Custom"},
        {5, 0.0f, "EBU+9"},
        {5, choice (4), "LEQ(m)"},
        // levels round half up before the offset of 70
        {9, 0.2473f, "-23"},
        {9, 0.2447f, "-24"},
        {9, 1.0f, "120"},
        {9, 0.0f, "-70"},
        {9, -0.5f, "-70"},
        {9, 2.0f, "120"},
        {9, nan, "-70"},
        {6, 1.0f, "0dBTP"},
        {6, 0.0f, "-20dBTP"},
        {65, 1.0f, "60 sec"},
        {65, 0.0f, "1 sec"},
        {65, window (10), "10 sec"},
        {55, 1.0f, "30m"},
        {55, 0.16f, "10s"},
        {55, alertPeriodIndex (1), "1s"},
        {55, alertPeriodIndex (8), "30s"},
        {55, alertPeriodIndex (9), "1m"},
        {62, alertPeriodIndex (19), "11m"},
        {62, nan, "Instant"},
        {75, 0.5f, "-50.00"},
        {75, 1.0f, "0.00"},
        {77, 0.255f, "-74.50"},
        {32, 1.0f, "10.0s"},
        {32, 0.25f, "2.5s"},
        {7, 0.5f, "On"},
        {7, 0.0f, "Off"},
        {63, 1.0f, "S"},
        {63, 0.001f, "S"},
        {79, 0.0f, "1"},
        {79, choice (25), "3600"},
        {79, 1.0f, "86400"},
        {89, 1.0f, "1000"},
        {89, 0.0f, "0"},
        // raw values, also for the choices shown as numbers
        {13, 0.5f, "0.50"},
        {3, choice (4), "0.00"},
        {78, choice (2), "0.00"},
        {88, 0.5f, "0.50"},
        {80, 1.0f, "1.00"},
        // the build's version, whatever is stored
        {2, 0.5f, "1"},
    };
    for (const auto& c : cases)
    {
        // Four decimals keep neighbours such as 0.2473 and 0.2447 apart in a failure message.
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.value, 4));
        EXPECT_EQ (parameterText (c.id, c.value, stereoContext()), juce::String (c.text));
    }
}

TEST (Lum1770ParameterTable, RoutingFrameRateAndUnitTextsShowTheProcessorsState)
{
    ParameterTextContext context = stereoContext();
    const std::pair<int, const char*> routings[] = {
        {0, "Film"},   {1, "ITU"},   {2, "DTS"},   {3, "DTS1"}, {4, "DTS2"}, {5, "Dolby1"},
        {6, "Dolby2"}, {7, "SDDS1"}, {8, "SDDS2"}, {9, ""},     {100, ""},   {-1, ""}};
    for (const auto& [option, text] : routings)
    {
        // The stored value stays at 0.5 while the option changes, which shows that the text
        // follows the context. Options outside 0 to 8 give an empty text.
        context.routingOption = option;
        EXPECT_EQ (parameterText (0, 0.5f, context), juce::String (text)) << option;
    }

    const std::pair<int, const char*> frameRates[] = {
        {0, "23.976 fps"}, {3, "29.97 fps DF"}, {11, "60 fps DF"}, {12, "60 fps"}, {13, ""}};
    for (const auto& [code, text] : frameRates)
    {
        // Code 12 is the last of the thirteen frame rates and 13 the first one past the list.
        context.frameRateCode = code;
        EXPECT_EQ (parameterText (1, 0.0f, context), juce::String (text)) << code;
    }

    // The unit name is appended as it stands, with no conversion of the level.
    context.relativeUnitName = "LK";
    EXPECT_EQ (parameterText (47, level (-24), context), "-24LK");
    EXPECT_EQ (parameterText (54, level (16), context), "16LK");
}

TEST (Lum1770ParameterTable, DefaultsLieOnTheGridOfTheirEncoding)
{
    // A default off its encoding's grid would read back as another value than the table means.
    for (const auto& p : lum1770Parameters)
    {
        SCOPED_TRACE (p.id);
        // Each default is read back and written again with the matching helper, and has to land on
        // itself. A level of 47/190 reads as -23 and returns to 47/190. A level of 0.25 would
        // fail: 47.5 rounds up to 48, which is written as 0.2526.
        const float v = p.defaultValue;
        switch (p.encoding)
        {
        case ParameterEncoding::choice:
        case ParameterEncoding::colour:
        case ParameterEncoding::historySpan:
        case ParameterEncoding::preRoll:
            // The limit is the full 1000, not the length of an option list. A default of 0.1 is
            // index 100, which a shorter limit would cut down and report as off the grid.
            EXPECT_FLOAT_EQ (choice (ParameterValue::choiceIndex (v, 1000)), v);
            break;
        case ParameterEncoding::level:
            EXPECT_FLOAT_EQ (level (ParameterValue::levelDb (v)), v);
            break;
        case ParameterEncoding::toggle:
            // Reading treats a value as on even at 0.001, so the exact ends have to be required
            // here.
            EXPECT_TRUE (v == 0.0f || v == 1.0f);
            break;
        case ParameterEncoding::truePeakClip:
            EXPECT_FLOAT_EQ (truePeakClip (ParameterValue::truePeakClipDb (v)), v);
            break;
        case ParameterEncoding::shortTermWindow:
            EXPECT_FLOAT_EQ (window (ParameterValue::shortTermWindowSeconds (v)), v);
            break;
        case ParameterEncoding::automationLevel:
            // The helper takes whole dB and the cast drops any fraction, so a default between two
            // whole levels would not come back to itself.
            EXPECT_FLOAT_EQ (automationLevel ((int)ParameterValue::automationLevelDb (v)), v);
            break;
        default:
            // Encodings not named above are checked for the stored range alone. A new encoding
            // lands here until it gets its own case.
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f);
            break;
        }
        if (p.textRule == ParameterTextRule::optionName)
        {
            // The option name rule takes its text from this list, so a parameter using the rule
            // without a list has nothing to show.
            ASSERT_NE (p.options, nullptr);
        }
    }
}

TEST (Lum1770ParameterTable, BehaviourFlagsByIdAndHost)
{
    struct FlagCase
    {
        int id;
        // The first two flags are the answers to the same question with the host argument false
        // and then true.
        bool automatable, automatableInProTools, exposed, levelDb, excludedFromPresets;
    };
    // The rows pick ids on both sides of a change: 9 and 12 count as levels, 13 and 17 do not. Ids
    // 4, 47 and 54 do not count as levels either, although their defaults are written with
    // level(). Id 89 is exposed to the host without being automatable, 78 is the one row kept out
    // of presets, and 9999 is automatable only when the host argument is true.
    const FlagCase cases[] = {
        {0, false, false, false, false, false},    {1, false, false, false, false, false},
        {2, false, false, false, false, false},    {3, true, true, true, false, false},
        {4, true, true, true, false, false},       {9, true, true, true, true, false},
        {12, true, true, true, true, false},       {13, true, true, true, false, false},
        {17, true, true, true, false, false},      {18, true, true, true, true, false},
        {21, true, true, true, true, false},       {22, true, true, true, false, false},
        {33, true, true, true, false, false},      {34, true, true, true, true, false},
        {37, true, true, true, true, false},       {38, true, true, true, false, false},
        {47, true, true, true, false, false},      {54, true, true, true, false, false},
        {77, true, true, true, false, false},      {78, true, true, true, false, true},
        {79, true, true, true, false, false},      {89, false, false, true, false, false},
        {90, true, true, true, false, false},      {9000, true, true, true, false, false},
        {9033, true, true, true, false, false},    {9034, false, false, false, false, false},
        {9035, false, false, false, false, false}, {9036, true, true, true, false, false},
        {9999, false, true, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (parameterIsAutomatable (c.id, false), c.automatable);
        EXPECT_EQ (parameterIsAutomatable (c.id, true), c.automatableInProTools);
        EXPECT_EQ (parameterIsExposedToHost (c.id), c.exposed);
        EXPECT_EQ (parameterIsLevelDb (c.id), c.levelDb);
        EXPECT_EQ (parameterIsExcludedFromPresets (c.id), c.excludedFromPresets);
    }
}

TEST (Lum1770ParameterTable, AutomatableRolesNameTheirParameters)
{
    // Compared through the keys, so a role constant that points to the wrong row is noticed.
    EXPECT_EQ (parameterKey (ParameterRoleId::routing), "Routing");
    EXPECT_EQ (parameterKey (ParameterRoleId::frameRate), "TimecodeFramerate");
    EXPECT_EQ (parameterKey (ParameterRoleId::paramMapVersion), "ParamMapVersion");
}

TEST (Lum1770ParameterTable, ReadBacksStayInRangeForAnyValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The second argument is the largest index allowed, not the number of options, so 4 is a valid
    // result. Negative values and NaN give 0. 0.0034 is 3.4 thousandths and rounds down to 3.
    EXPECT_EQ (ParameterValue::choiceIndex (-0.5f, 4), 0);
    EXPECT_EQ (ParameterValue::choiceIndex (nan, 4), 0);
    EXPECT_EQ (ParameterValue::choiceIndex (0.0035f, 4), 4);
    EXPECT_EQ (ParameterValue::choiceIndex (0.0034f, 4), 3);
    EXPECT_EQ (ParameterValue::colourIndex (1.5f), 1000);
    EXPECT_EQ (ParameterValue::colourIndex (palette (611)), 611);
    EXPECT_EQ (ParameterValue::historySpanInSeconds (nan), 1);
    // Values far above 1 stop at the last table entry, index 38, instead of reading beyond it.
    EXPECT_EQ (ParameterValue::alertPeriodInSeconds (7.0f), 1800);
    EXPECT_EQ (ParameterValue::truePeakClipDb (-1.0f), -20);
    // The limit applies before scaling: 1.5 counts as 1 and gives 0 dB, and -0.5 counts as 0 and
    // gives -100 dB.
    EXPECT_FLOAT_EQ (ParameterValue::automationLevelDb (1.5f), 0.0f);
    EXPECT_FLOAT_EQ (ParameterValue::automationLevelDb (-0.5f), -100.0f);
}

TEST (Lum1770ParameterTable, GlobalSettingEncodingsReadBack)
{
    // The ends of 0.1 * 36000^v. The wider tolerance at 3600 s allows for float error growing with
    // the size of the result.
    EXPECT_NEAR (ParameterValue::logarithmicIntervalSeconds (0.0f), 0.1f, 1e-6f);
    EXPECT_NEAR (ParameterValue::logarithmicIntervalSeconds (1.0f), 3600.0f, 0.01f);
    EXPECT_NEAR (
        ParameterValue::logarithmicIntervalSeconds (std::log (100.0f) / std::log (36000.0f)), 10.0f,
        1e-4f);
    EXPECT_FLOAT_EQ (ParameterValue::segmentStep (0.0f), 0.5f);
    // Segment steps spread ten entries over 0 to 1, unlike options stored in thousandths. 0.001 *
    // 9 rounds to index 0, which is 0.5; read as thousandths it would be index 1. 1/9 selects
    // index 1, and 3.0 is held at the last entry, 9.
    EXPECT_FLOAT_EQ (ParameterValue::segmentStep (0.001f), 0.5f);
    EXPECT_FLOAT_EQ (ParameterValue::segmentStep (1.0f / 9.0f), 1.0f);
    EXPECT_FLOAT_EQ (ParameterValue::segmentStep (1.0f), 9.0f);
    EXPECT_FLOAT_EQ (ParameterValue::segmentStep (3.0f), 9.0f);
}
