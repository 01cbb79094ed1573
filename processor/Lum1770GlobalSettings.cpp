/*
 * Describes the global settings and the user interface parameters in two fixed tables and answers
 * questions about them by id. Name, key, default and text requests all go through
 * findGlobalParameter, which turns an id into a table position by subtraction, so the order of the
 * rows is part of the lookup. Text is then chosen by the row's text rule, which may use the value,
 * the caller's context or neither. The tables are the only state, and they do not change once
 * built.
 */
#include "processor/Lum1770GlobalSettings.h"

#include "processor/LoudnessParameterMapping.h"
#include "processor/Lum1770OptionLists.h"

#include <cmath>

namespace lumox
{

namespace
{
using Text = GlobalTextRule;

using LoudnessParameterMapping::roundedIndex;

/** A 10 s interval in the logarithmic encoding ln (10 s) / ln (36000), in single precision. */
float tenSecondsLogInterval()
{
    // Gives about 0.439, the power to which 36000 must be raised to yield 100. It is the default
    // of both log interval settings, 9006 and 9029.
    return std::log (100.0f) / std::log (36000.0f);
}

// An option outside the 5.1 list, which includes the 7.1 options numbered after it, gives an empty
// text.
juce::String routing51Text (int option)
{
    return option >= 0 && option < numRouting51Options ? routing51Names[option] : juce::String();
}

juce::String routing71Text (int option)
{
    return option >= numRouting51Options ? routing71Names[option - numRouting51Options]
                                         : juce::String();
}
} // namespace

// Row n must hold the id firstGlobalSettingParamId + n, because the lookup never compares the id
// stored in the row. Inserting, removing or swapping a row without renumbering would silently give
// other ids the wrong name, key, default and text. New settings belong at the end, together with a
// larger numGlobalSettings.
const std::array<GlobalParameterInfo, numGlobalSettings>& globalSettingsTable()
{
    // Built on the first call, since the log interval defaults are computed at run time; the
    // language makes this initialisation happen once even with concurrent callers.
    static const std::array<GlobalParameterInfo, numGlobalSettings> table{{
        {9000, "Default Channel Routing", "RoutingDefault", 0.1f, Text::routing51},
        {9001, "Default Channel Routing 7.1", "RoutingDefault_7_1", 0.1f, Text::routing71},
        {9002, "Default Timecode Frame Rate", "TimecodeFramerateDefault", 0.006f, Text::frameRate},
        {9003, "Mapped Persistent Param Version", "PersistentParamMapVersion", 0.001f,
         Text::persistentMapVersion},
        {9004, "Segments", "Segments", 0.001f, Text::segmentStep},
        {9005, "CSV Log On Off", "CSVLogOnOff", 0.0f, Text::toggle},
        {9006, "Log frequency", "LogFrequency", tenSecondsLogInterval(), Text::logInterval},
        {9007, "TimeCode Offset Hours", "TimecodeOffsetHours", 0.0f, Text::offsetHours},
        {9008, "TimeCode Offset Minutes", "TimecodeOffsetMinutes", 0.0f,
         Text::offsetMinutesSeconds},
        {9009, "TimeCode Offset Seconds", "TimecodeOffsetSeconds", 0.0f,
         Text::offsetMinutesSeconds},
        {9010, "Log System Time", "LogSystemTime", 1.0f, Text::toggle},
        {9011, "Log Timecode", "LogTimecode", 1.0f, Text::toggle},
        {9012, "Log Transport Time", "LogTransportTime", 1.0f, Text::toggle},
        {9013, "Log S Loudness Min", "LogSLoudnessMin", 1.0f, Text::toggle},
        {9014, "Log S Loudness Max", "LogSLoudnessMax", 1.0f, Text::toggle},
        {9015, "Log I Loudness", "LogILoudness", 1.0f, Text::toggle},
        {9016, "Log M Loudness Min", "LogMLoudnessMin", 1.0f, Text::toggle},
        {9017, "Log M Loudness Max", "LogMLoudnessMax", 1.0f, Text::toggle},
        {9018, "Log Loudness Range", "LogLoudnessRange", 1.0f, Text::toggle},
        {9019, "Log True Peak Max", "LogTPMax", 1.0f, Text::toggle},
        {9020, "Log True Peak Clip", "LogTPClip", 1.0f, Text::toggle},
        {9021, "Log Warning", "LogWarning", 1.0f, Text::toggle},
        {9022, "Measure Leading Silence", "MeasureLeadingSilence", 0.0f, Text::toggle},
        {9023, "Measure Trailing Silence", "MeasureTrailingSilence", 0.0f, Text::toggle},
        {9024, "Correction target", "CorrectionTarget", 47.0f / 190.0f, Text::level},
        {9025, "Show History", "ShowHistory", 1.0f, Text::toggle},
        {9026, "Show Distribution", "ShowDistribution", 1.0f, Text::toggle},
        {9027, "Global Reset", "GlobalReset", 1.0f, Text::toggle},
        {9028, "Auto Log On Off", "AutoLogOnOff", 1.0f, Text::toggle},
        {9029, "Automation Log Frequency", "AutomationLogFrequency", tenSecondsLogInterval(),
         Text::logInterval},
        {9030, "Integrating Auto Transport", "IntAutoTransport", 1.0f, Text::toggle},
        {9031, "SRWeight", "SRWeight", 0.5f, Text::rearWeight},
        {9032, "AudioSuite Analyze and Render buttons", "AudioSuiteAnalyseAndRender", 0.0f,
         Text::toggle},
        {9033, "Always On Top", "AlwaysOnTop", 0.0f, Text::toggle},
        {9034, "Window Width", "Width", 800.0f / 9999.0f, Text::windowSize},
        {9035, "Window Height", "Height", 453.0f / 9999.0f, Text::windowSize},
        {9036, "Hide Dialog Warning", "HideDialogWarning", 0.0f, Text::toggle},
    }};
    return table;
}

// Follows the same positional rule as the settings table, starting from firstUiParamId. The row
// for 9107 has to stay for that reason: without it, a lookup of 9108 would return the row of 9109.
const std::array<GlobalParameterInfo, numUiParameters>& uiParametersTable()
{
    static const std::array<GlobalParameterInfo, numUiParameters> table{{
        {9100, "Show Menu", "ShowBaseMenu", 0.0f, Text::toggle},
        {9101, "Undo", "Undo", 0.0f, Text::toggle},
        {9102, "Redo", "Redo", 0.0f, Text::toggle},
        {9103, "A/B", "AB", 0.0f, Text::toggle},
        {9104, "A to B", "AtoB", 0.0f, Text::toggle},
        {9105, "Preset Next", "PresetNext", 0.0f, Text::twoDecimals},
        {9106, "Preset Previous", "PresetPrev", 0.0f, Text::twoDecimals},
        {9107, "", "", 0.0f, Text::twoDecimals},
        {9108, "Profiling", "ShowProfiling", 0.0f, Text::toggle},
        {9109, "Units", "Units", 0.0f, Text::toggle},
        {9110, "Meter Controls", "MeterControls", 0.0f, Text::meterControls},
        {9111, "Alert Controls", "AlertControls", 0.0f, Text::alertControls},
        {9112, "RoutingDisplay", "RoutingDisplay", 0.0f, Text::twoDecimals},
        {9113, "Show Loudness", "ShowLoudness", 1.0f, Text::toggle},
        {9114, "Show LM and TP Meters", "ShowLMAndTPMeters", 0.0f, Text::toggle},
        {9115, "Show TP Meters", "ShowTPMeters", 0.0f, Text::toggle},
        {9116, "Show Options", "ShowOptions", 0.0f, Text::toggle},
        {9117, "Track Time", "TrackTime", 1.0f, Text::toggle},
        {9118, "Zoom Level", "ZoomLevel", 0.002f, Text::twoDecimals},
        {9119, "Hide popups", "HidePopups", 0.0f, Text::toggle},
    }};
    return table;
}

// The range test comes before the subtraction, so a negative difference never reaches the
// conversion to size_t. Id 9006, for example, is position 6 of the settings table. The returned
// pointer refers to a static table and stays valid after the call; callers must handle the null
// result for ids in neither range.
const GlobalParameterInfo* findGlobalParameter (int id)
{
    if (id >= firstGlobalSettingParamId && id < firstGlobalSettingParamId + numGlobalSettings)
        return &globalSettingsTable()[(size_t)(id - firstGlobalSettingParamId)];
    if (id >= firstUiParamId && id < firstUiParamId + numUiParameters)
        return &uiParametersTable()[(size_t)(id - firstUiParamId)];
    return nullptr;
}

juce::String globalParameterName (int id)
{
    const auto* info = findGlobalParameter (id);
    return info != nullptr ? juce::String (info->name) : juce::String();
}

juce::String globalParameterKey (int id)
{
    const auto* info = findGlobalParameter (id);
    return info != nullptr ? juce::String (info->key) : juce::String();
}

// An unknown id gives 0, which is also a genuine default of many rows, so the result cannot tell
// whether the id exists.
float globalParameterDefault (int id)
{
    const auto* info = findGlobalParameter (id);
    return info != nullptr ? info->defaultValue : 0.0f;
}

// Unknown ids are still given a text, the plain value with two decimals. For known ids the row's
// rule decides, and some rules ignore the value altogether: the routing texts come from the
// context and the map version is a constant.
juce::String globalParameterText (int id, float value, const ParameterTextContext& context)
{
    const auto* info = findGlobalParameter (id);
    if (info == nullptr)
        return juce::String (value, 2);

    switch (info->textRule)
    {
    // Both routing settings read the same context option, so at most one of them has a text at a
    // time.
    case Text::routing51:
        return routing51Text (context.routingOption);
    case Text::routing71:
        return routing71Text (context.routingOption);
    case Text::frameRate:
        return formatParameterValue (ParameterTextRule::frameRate, value, context);
    case Text::persistentMapVersion:
        return juce::String (lum1770PersistentParamMapVersion);
    case Text::segmentStep:
        // The unit comes from the caller's context, so this text follows the unit in use and not
        // just the stored value.
        return juce::String (ParameterValue::segmentStep (value), 1) + context.relativeUnitName;
    case Text::toggle:
        return formatParameterValue (ParameterTextRule::onOff, value, context);
    case Text::logInterval:
        return juce::String (ParameterValue::logarithmicIntervalSeconds (value), 2);
    case Text::offsetHours:
        // Rounds to whole hours from 0 to 23: a value of 0.5 gives 11.5 + 0.5 = 12.
        return juce::String (roundedIndex (value, 23.0f, 23));
    case Text::offsetMinutesSeconds:
        // The same rounding for 0 to 59: a value of 0.5 gives 29.5 + 0.5 = 30.
        return juce::String (roundedIndex (value, 59.0f, 59));
    case Text::level:
        return juce::String ((float)ParameterValue::levelDb (value), 2);
    case Text::rearWeight:
        // Uses the same mapping as the engine setting, so the text shows the weight that is
        // applied. The default 0.5 gives step 3, shown as "1.5dB".
        return juce::String (LoudnessParameterMapping::rearSurroundWeightDb (value), 1) + "dB";
    case Text::windowSize:
        // The stored fraction of 9999 read as thousandths, like the pre-roll text.
        return formatParameterValue (ParameterTextRule::preRoll, value, context);
    case Text::meterControls:
        // Only exactly zero selects the first name; any other value, however small, selects the
        // second.
        return value == 0.0f ? "LM" : "TP";
    case Text::alertControls:
        return value == 0.0f ? "Min" : "Max";
    // Leaves the switch for the shared two-decimal return. There is no default label, so a rule
    // without a case ends up there as well.
    case Text::twoDecimals:
        break;
    }
    return juce::String (value, 2);
}

} // namespace lumox
