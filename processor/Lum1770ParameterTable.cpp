/*
 * Holds one constant row per automatable parameter and answers questions about it: name, key,
 * default, text and behaviour flags. Lookups go through findParameterDefinition, which uses the id
 * as the row index, and ids without a row get a neutral answer instead of an error. For a text,
 * the row's rule selects a case in formatParameterValue, which decodes the stored value through
 * the ParameterValue functions or takes resolved state from the context. Rows keep only the
 * addresses of the option lists, so those lists must have been constructed before a text is
 * requested, but not before the table exists. Nothing here is modified after start-up.
 */
#include "processor/Lum1770ParameterTable.h"

#include "processor/LoudnessParameterMapping.h"
#include "processor/Lum1770OptionLists.h"

#include <algorithm>
#include <cmath>

namespace lumox
{

namespace
{
using E = ParameterEncoding;
using T = ParameterTextRule;

// Short names for the flag column, combined with | where a row needs several; 0 means no special
// behaviour. Ids 0 to 2 are both hidden and fixed, while 89 is only fixed, so a host can see it
// but not automate it.
constexpr unsigned hidden = ParameterFlag::hiddenFromHost;
constexpr unsigned fixed = ParameterFlag::notAutomatable;
constexpr unsigned inDb = ParameterFlag::levelDb;
constexpr unsigned noPresets = ParameterFlag::excludedFromPresets;

// Global settings that hosts must neither see nor automate: the editor's window size.
constexpr int windowWidthId = 9034;
constexpr int windowHeightId = 9035;
} // namespace

// clang-format off
const ParameterDefinition lum1770Parameters[numAutomatableParameters] = {
    {0, "Channel Routing", "Routing", 0.1f,
     E::choice, T::routing, nullptr, hidden | fixed},
    {1, "Timecode Frame Rate", "TimecodeFramerate", 0.006f,
     E::choice, T::frameRate, &frameRateNames, hidden | fixed},
    {2, "Mapped Param Version", "ParamMapVersion", 0.001f,
     E::choice, T::mapVersion, nullptr, hidden | fixed},
    {3, "Ballistics", "Ballistics", 0.0f,
     E::choice, T::twoDecimals, &ballisticsNames, 0},
    {4, "Offset", "RelativeScale", 70.0f / 190.0f,
     E::level, T::offset, nullptr, 0},
    {5, "Scale", "Scale", 0.001f,
     E::choice, T::optionName, &meterScaleNames, 0},
    {6, "dBTP Clip", "TPClip", 0.95f,
     E::truePeakClip, T::truePeakClip, nullptr, 0},
    {7, "Int Play", "IntPlay", 1.0f,
     E::toggle, T::onOff, nullptr, 0},
    {8, "Mode", "Mode", 0.003f,
     E::choice, T::optionName, &gatingModeNames, 0},
    {9, "LM Split1", "Split1LM", 47.0f / 190.0f,
     E::level, T::levelDb, nullptr, inDb},
    {10, "LM Split2", "Split2LM", 0.0f,
     E::level, T::levelDb, nullptr, inDb},
    {11, "LM Split3", "Split3LM", 0.0f,
     E::level, T::levelDb, nullptr, inDb},
    {12, "LM Split4", "Split4LM", 0.0f,
     E::level, T::levelDb, nullptr, inDb},
    {13, "LM Col0", "Col0LM", 0.039f,
     E::colour, T::twoDecimals, nullptr, 0},
    {14, "LM Col1", "Col1LM", 0.363f,
     E::colour, T::twoDecimals, nullptr, 0},
    {15, "LM Col2", "Col2LM", 0.363f,
     E::colour, T::twoDecimals, nullptr, 0},
    {16, "LM Col3", "Col3LM", 0.363f,
     E::colour, T::twoDecimals, nullptr, 0},
    {17, "LM Col4", "Col4LM", 0.363f,
     E::colour, T::twoDecimals, nullptr, 0},
    {18, "TP Split1", "Split1TP", 69.0f / 190.0f,
     E::level, T::levelDb, nullptr, inDb},
    {19, "TP Split2", "Split2TP", 0.0f,
     E::level, T::levelDb, nullptr, inDb},
    {20, "TP Split3", "Split3TP", 0.0f,
     E::level, T::levelDb, nullptr, inDb},
    {21, "TP Split4", "Split4TP", 0.0f,
     E::level, T::levelDb, nullptr, inDb},
    {22, "TP Col0", "Col0TP", 0.204f,
     E::colour, T::twoDecimals, nullptr, 0},
    {23, "TP Col1", "Col1TP", 0.251f,
     E::colour, T::twoDecimals, nullptr, 0},
    {24, "TP Col2", "Col2TP", 0.251f,
     E::colour, T::twoDecimals, nullptr, 0},
    {25, "TP Col3", "Col3TP", 0.251f,
     E::colour, T::twoDecimals, nullptr, 0},
    {26, "TP Col4", "Col4TP", 0.251f,
     E::colour, T::twoDecimals, nullptr, 0},
    {27, "Text Colour", "TextColour", 0.181f,
     E::colour, T::twoDecimals, nullptr, 0},
    {28, "Text Colour Opacity", "TextColourOpacity", 1.0f,
     E::plain, T::twoDecimals, nullptr, 0},
    {29, "Loudness Peak Hold", "LoudnessPeakHold", 1.0f,
     E::toggle, T::onOff, nullptr, 0},
    {30, "True-Peak Peak Hold", "TruePeakPeakHold", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {31, "True-Peak Temp Peak Hold", "TruePeakTempPeakHold", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {32, "TP Hold Time", "TPHoldTime", 0.5f,
     E::holdTime, T::holdTime, nullptr, 0},
    {33, "Show M Readout", "ShowMReadout", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {34, "LM Scale Upper", "LMScaleUpper", 65.0f / 190.0f,
     E::level, T::levelDb, nullptr, inDb},
    {35, "LM Scale Lower", "LMScaleLower", 11.0f / 190.0f,
     E::level, T::levelDb, nullptr, inDb},
    {36, "TP Scale Upper", "TPScaleUpper", 73.0f / 190.0f,
     E::level, T::levelDb, nullptr, inDb},
    {37, "TP Scale Lower", "TPScaleLower", 25.0f / 190.0f,
     E::level, T::levelDb, nullptr, inDb},
    {38, "History Graph Opacity", "HistoryGraphOpacity", 0.2f,
     E::plain, T::twoDecimals, nullptr, 0},
    {39, "Active Min Momentary", "ActiveMinMomentary", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {40, "Active Min Short-Term", "ActiveMinShortTerm", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {41, "Active Min Integrated", "ActiveMinIntegrated", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {42, "Active Min LRA", "ActiveMinLRA", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {43, "Active Max Momentary", "ActiveMaxMomentary", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {44, "Active Max Short-Term", "ActiveMaxShortTerm", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {45, "Active Max Integrated", "ActiveMaxIntegrated", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {46, "Active Max LRA", "ActiveMaxLRA", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {47, "Alert Min Momentary", "AlertMinMomentary", 44.0f / 190.0f,
     E::level, T::relativeLevel, nullptr, 0},
    {48, "Alert Min Short-Term", "AlertMinShortTerm", 44.0f / 190.0f,
     E::level, T::relativeLevel, nullptr, 0},
    {49, "Alert Min Integrated", "AlertMinIntegrated", 44.0f / 190.0f,
     E::level, T::relativeLevel, nullptr, 0},
    {50, "Alert Min LRA", "AlertMinLRA", 70.0f / 190.0f,
     E::level, T::relativeLevel, nullptr, 0},
    {51, "Alert Max Momentary", "AlertMaxMomentary", 50.0f / 190.0f,
     E::level, T::relativeLevel, nullptr, 0},
    {52, "Alert Max Short-Term", "AlertMaxShortTerm", 50.0f / 190.0f,
     E::level, T::relativeLevel, nullptr, 0},
    {53, "Alert Max Integrated", "AlertMaxIntegrated", 50.0f / 190.0f,
     E::level, T::relativeLevel, nullptr, 0},
    {54, "Alert Max LRA", "AlertMaxLRA", 86.0f / 190.0f,
     E::level, T::relativeLevel, nullptr, 0},
    {55, "Period Min Momentary ", "PeriodMinMomentary", 0.0f,
     E::alertPeriod, T::alertPeriod, nullptr, 0},
    {56, "Period Min ShortTerm ", "PeriodMinShortTerm", 0.0f,
     E::alertPeriod, T::alertPeriod, nullptr, 0},
    {57, "Period Min Integrated ", "PeriodMinIntegrated", 0.0f,
     E::alertPeriod, T::alertPeriod, nullptr, 0},
    {58, "Period Min LRA ", "PeriodMinLRA", 0.0f,
     E::alertPeriod, T::alertPeriod, nullptr, 0},
    {59, "Period Max Momentary ", "PeriodMaxMomentary", 0.0f,
     E::alertPeriod, T::alertPeriod, nullptr, 0},
    {60, "Period Max ShortTerm ", "PeriodMaxShortTerm", 0.0f,
     E::alertPeriod, T::alertPeriod, nullptr, 0},
    {61, "Period Max Integrated ", "PeriodMaxIntegrated", 0.0f,
     E::alertPeriod, T::alertPeriod, nullptr, 0},
    {62, "Period Max LRA ", "PeriodMaxLRA", 0.0f,
     E::alertPeriod, T::alertPeriod, nullptr, 0},
    {63, "MaxDisplay", "MaxDisplayMOrS", 0.0f,
     E::toggle, T::maxDisplay, nullptr, 0},
    {64, "Int Reset", "IntReset", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {65, "S Window", "SWindowSecs", 2.0f / 59.0f,
     E::shortTermWindow, T::shortTermWindow, nullptr, 0},
    {66, "AUTO Alert Momentary Max", "AutoAlertMomentaryMax", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {67, "AUTO Alert Momentary Min", "AutoAlertMomentaryMin", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {68, "AUTO Alert Short-Term Max", "AutoAlertShortTermMax", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {69, "AUTO Alert Short-Term Min", "AutoAlertShortTermMin", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {70, "AUTO Alert Integrated Max", "AutoAlertIntegratedMax", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {71, "AUTO Alert Integrated Min", "AutoAlertIntegratedMin", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {72, "AUTO Alert LRA Max", "AutoAlertLRAMax", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {73, "AUTO Alert LRA Min", "AutoAlertLRAMin", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {74, "AUTO TP Clip", "AutoTPClip", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {75, "AUTO M Loudness", "AutoMLoudness", 0.0f,
     E::automationLevel, T::automationLevel, nullptr, 0},
    {76, "AUTO S Loudness", "AutoSLoudness", 0.0f,
     E::automationLevel, T::automationLevel, nullptr, 0},
    {77, "AUTO Integrated Loudness", "AutoInt", 0.0f,
     E::automationLevel, T::automationLevel, nullptr, 0},
    {78, "History Time Mode", "HistoryTimeMode", 0.001f,
     E::choice, T::twoDecimals, &historyTimeModeNames, noPresets},
    {79, "History Time", "HistoryTime", 0.005f,
     E::historySpan, T::historySpan, nullptr, 0},
    {80, "Middle Re-sizer Ratio", "MiddleResizerRatio", 0.225f,
     E::plain, T::twoDecimals, nullptr, 0},
    {81, "Show Graph Int", "ShowGraphInt", 1.0f,
     E::toggle, T::onOff, nullptr, 0},
    {82, "Show Graph TP", "ShowGraphTP", 1.0f,
     E::toggle, T::onOff, nullptr, 0},
    {83, "Show Graph M", "ShowGraphM", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {84, "Show Graph S", "ShowGraphS", 1.0f,
     E::toggle, T::onOff, nullptr, 0},
    {85, "Show Graph V", "ShowGraphV", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {86, "Show Macro", "ShowMacro", 1.0f,
     E::toggle, T::onOff, nullptr, 0},
    {87, "Show Show Buttons", "ShowShowButtons", 0.0f,
     E::toggle, T::onOff, nullptr, 0},
    {88, "LM Configuration", "LMConfig", 0.001f,
     E::choice, T::twoDecimals, nullptr, 0},
    {89, "Pre Roll seconds times two", "PreRollSecondsTimesTwo", 0.006f,
     E::preRoll, T::preRoll, nullptr, fixed},
};
// clang-format on

namespace ParameterValue
{
using LoudnessParameterMapping::roundedIndex;

// Stored choices are index / 1000, which a float seldom holds exactly, so the product is rounded
// rather than truncated. The default "Mode" of 0.003 gives index 3, "G10 LU". The scale stays 1000
// whatever the list length, so a list can grow at its end without changing the meaning of saved
// values.
int choiceIndex (float value, int lastIndex)
{
    return roundedIndex (value, 1000.0f, lastIndex);
}

// The 190 steps of 1 dB are counted from -70, so 0 reads as -70 and 1 as 120. The default of "LM
// Split1", 47/190, gives step 47 and therefore -23 dB.
int levelDb (float value)
{
    return roundedIndex (value, 190.0f, 190) - 70;
}

int truePeakClipDb (float value)
{
    // The cast drops any fraction toward zero, so a level slightly above -1 would read as 0; the
    // result depends on how truePeakClipLevel rounds.
    return (int)LoudnessParameterMapping::truePeakClipLevel (value);
}

// Not limited to a range: 0.5 gives 5 s, and a value above 1 gives more than 10 s.
float holdTimeSeconds (float value)
{
    return 10.0f * value;
}

int alertPeriodInSeconds (float value)
{
    // The scale 38 equals the last index, so 1.0 reaches the final entry, 1800 s, and 0.5 gives
    // index 19, 660 s. Changing the number of periods means changing this scale too, and that
    // shifts the meaning of stored values.
    return alertPeriodSeconds[roundedIndex (value, 38.0f, numAlertPeriods - 1)];
}

int shortTermWindowSeconds (float value)
{
    return LoudnessParameterMapping::shortTermWindowSeconds (value);
}

float automationLevelDb (float value)
{
    // A value of 0.77 reads as about -23 dB. The clamp keeps values outside 0..1 from leaving the
    // -100 to 0 dB span.
    return std::clamp (100.0f * value - 100.0f, -100.0f, 0.0f);
}

// Palette positions are stored in thousandths, so the default 0.363 of "LM Col1" is index 363. The
// colour rows show the raw value as text and do not use this index.
int colourIndex (float value)
{
    return roundedIndex (value, 1000.0f, 1000);
}

int historySpanInSeconds (float value)
{
    // Unlike the alert periods, the index is stored in thousandths, so only 0 to 0.048 tells the
    // 49 spans apart and larger values stay on the last one, 24 hours. The default 0.005 gives
    // index 5, 30 s.
    return historySpanSeconds[roundedIndex (value, 1000.0f, numHistorySpans - 1)];
}

// The default 0.006 gives 6 half-seconds, which is 3 s. The count is not halved here, and the
// preRoll text shows it as it is.
int preRollHalfSeconds (float value)
{
    return roundedIndex (value, 1000.0f, 1000);
}

float logarithmicIntervalSeconds (float value)
{
    // Equal steps of the value multiply the interval by equal factors, which gives short intervals
    // finer control: 0 is 0.1 s, 0.5 is about 19 s and 1 is 3600 s. The value is not limited
    // first.
    return std::pow (36000.0f, value) / 10.0f;
}

float segmentStep (float value)
{
    // The scale 9 is the last index of the ten steps: 0 gives 0.5 LU, 1/9 gives 1 LU and 1 gives 9
    // LU. Changing the number of steps means changing the scale as well.
    return meterSegmentSteps[roundedIndex (value, 9.0f, numMeterSegmentSteps - 1)];
}
} // namespace ParameterValue

namespace
{
/** One decimal with a trailing ".0" removed: "1.5", "10". */
juce::String trimmedOneDecimal (double number)
{
    // The number is formatted first and trimmed afterwards, so the decision rests on the rounded
    // digit: 1.5 stays "1.5", while 10 becomes "10.0" and then "10".
    const juce::String text (number, 1);
    return text.endsWith (".0") ? text.dropLastCharacters (2) : text;
}

/** "Instant" for 0, else the duration in ms, s, m or h, whichever unit fits. */
juce::String alertPeriodText (int seconds)
{
    // Zero is tested first because it would otherwise read "0s". The limits below are exclusive,
    // so 60 s already reads "1m", and dividing by 60.0 instead of 60 keeps fractions such as
    // "1.5m" for 90 s.
    if (seconds == 0)
        return "Instant";
    if (seconds < 60)
        return trimmedOneDecimal (seconds) + "s";
    if (seconds < 3600)
        return trimmedOneDecimal (seconds / 60.0) + "m";
    return trimmedOneDecimal (seconds / 3600.0) + "h";
}

juce::String optionText (float value, const juce::StringArray* options)
{
    // A choice row may carry no list, so the pointer is tested before the list's size is needed to
    // cap the index. With the cap, a value too large for the list shows its last name rather than
    // an empty text.
    if (options == nullptr)
        return {};
    return (*options)[ParameterValue::choiceIndex (value, options->size() - 1)];
}

// Zero dB here means that no offset applies. The default of "Offset", 70/190, decodes to 0 and so
// reads "none".
juce::String offsetText (int db)
{
    return db == 0 ? juce::String ("none") : juce::String (db);
}
} // namespace

// Only some rules decode the value. The routing, frameRate and mapVersion rules ignore it, because
// they show what is in effect rather than what is stored; the caller must therefore fill the
// context for the current layout first. The options pointer matters to optionName alone.
juce::String formatParameterValue (ParameterTextRule rule, float value,
                                   const ParameterTextContext& context,
                                   const juce::StringArray* options)
{
    switch (rule)
    {
    // The comparison is exact, so even 0.001 reads "On"; there is no threshold at one half.
    case T::onOff:
        return value == 0.0f ? "Off" : "On";
    case T::twoDecimals:
        return juce::String (value, 2);
    case T::optionName:
        return optionText (value, options);
    case T::levelDb:
        return juce::String (ParameterValue::levelDb (value));
    case T::offset:
        return offsetText (ParameterValue::levelDb (value));
    // The unit comes from the context because it follows the gating mode: a value of 44/190
    // decodes to -26 and reads "-26LU" or "-26LK".
    case T::relativeLevel:
        return juce::String (ParameterValue::levelDb (value)) + context.relativeUnitName;
    case T::truePeakClip:
        return juce::String (ParameterValue::truePeakClipDb (value)) + "dBTP";
    case T::holdTime:
        return juce::String (ParameterValue::holdTimeSeconds (value), 1) + "s";
    case T::alertPeriod:
        return alertPeriodText (ParameterValue::alertPeriodInSeconds (value));
    case T::maxDisplay:
        return value == 0.0f ? "M" : "S";
    case T::shortTermWindow:
        return juce::String (ParameterValue::shortTermWindowSeconds (value)) + " sec";
    case T::automationLevel:
        return juce::String (ParameterValue::automationLevelDb (value), 2);
    case T::historySpan:
        return juce::String (ParameterValue::historySpanInSeconds (value));
    case T::preRoll:
        return juce::String (ParameterValue::preRollHalfSeconds (value));
    // The stored default 0.1 stands for option 100, which names no channel order, so the resolved
    // option from the context is shown instead. An unresolved context also holds 100 and gives an
    // empty text.
    case T::routing:
        return routingOptionName (context.routingOption);
    case T::frameRate:
        return frameRateNames[context.frameRateCode];
    case T::mapVersion:
        return juce::String (lum1770ParamMapVersion);
    }
    // Reached only by a rule value outside the enumerators, since each of them returns above.
    // Leaving out a default case lets compilers that check enum switches report a newly added
    // rule.
    return {};
}

// The id is used directly as the row index and the row's own id field is not compared, so rows
// must stay in id order without gaps. The pointer refers to the constant table: callers do not own
// it, and it stays valid while the module is loaded.
const ParameterDefinition* findParameterDefinition (int id)
{
    if (id < 0 || id >= numAutomatableParameters)
        return nullptr;
    return &lum1770Parameters[id];
}

// An id without a row is turned into an empty string before the pointer is used, so callers may
// pass ids from other ranges.
juce::String parameterName (int id)
{
    const auto* definition = findParameterDefinition (id);
    return definition != nullptr ? juce::String (definition->name) : juce::String();
}

juce::String parameterKey (int id)
{
    const auto* definition = findParameterDefinition (id);
    return definition != nullptr ? juce::String (definition->key) : juce::String();
}

// Many rows have a real default of 0, so a result of 0 does not show that the id is unknown.
float parameterDefault (int id)
{
    const auto* definition = findParameterDefinition (id);
    return definition != nullptr ? definition->defaultValue : 0.0f;
}

// The row supplies both the rule and the option list. For id 5 with 0.001, the rule optionName
// picks index 1 of the scale names and returns "EBU+18".
juce::String parameterText (int id, float value, const ParameterTextContext& context)
{
    const auto* definition = findParameterDefinition (id);
    if (definition == nullptr)
        return juce::String (value, 2);
    return formatParameterValue (definition->textRule, value, context, definition->options);
}

namespace
{
// Ids without a row have no flags and answer false. The queries that negate this result therefore
// treat such ids, global settings included, as automatable and exposed.
bool hasFlag (int id, unsigned flag)
{
    const auto* definition = findParameterDefinition (id);
    return definition != nullptr && (definition->flags & flag) != 0;
}

// The window size ids lie outside the table and cannot carry flags, so they are matched by number.
bool isWindowSize (int id)
{
    return id == windowWidthId || id == windowHeightId;
}
} // namespace

bool parameterIsAutomatable (int id, bool hostIsProTools)
{
    // This must come first: 9999 has no row and would otherwise count as automatable for any host.
    if (id == ParameterRoleId::excluded)
        return hostIsProTools;
    return !isWindowSize (id) && !hasFlag (id, ParameterFlag::notAutomatable);
}

// The excluded id gets no special case here, unlike in parameterIsAutomatable, so 9999 answers
// true. So does 89, which is fixed but not hidden.
bool parameterIsExposedToHost (int id)
{
    return !isWindowSize (id) && !hasFlag (id, ParameterFlag::hiddenFromHost);
}

// The flag is narrower than the level encoding: "Offset" and the alert levels 47 to 54 are stored
// the same way but do not carry it. Testing the encoding instead would change the answer for those
// ids.
bool parameterIsLevelDb (int id)
{
    return hasFlag (id, ParameterFlag::levelDb);
}

// Ids outside the table answer false, so this alone does not keep global settings out of a preset.
bool parameterIsExcludedFromPresets (int id)
{
    return hasFlag (id, ParameterFlag::excludedFromPresets);
}

} // namespace lumox
