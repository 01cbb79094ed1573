/*
 * Checks the global settings, with ids from 9000, and the interface parameters, with ids from
 * 9100, against a full copy of both tables written out here. Names, keys and defaults are looked
 * up by id, and ids in the gap between the tables or beyond them must come back empty with a
 * default of 0. The text tests then turn stored values into what is displayed. Some of those texts
 * take the routing, frame rate or unit from a context object, which small helpers fill in one
 * field at a time.
 */
#include "processor/Lum1770GlobalSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lumox;

namespace
{
// One expected table entry. The default is in its stored form between 0 and 1, not in the unit
// that is displayed.
struct Row
{
    int id;
    const char* name;
    const char* key;
    float defaultValue;
};

// Stored form of a 10 s interval. The scale is logarithmic, 0.1 * 36000^v seconds, from 0.1 s at 0
// to 3600 s at 1. Solving for 10 s gives v = log (100) / log (36000), about 0.439.
const float tenSeconds = std::log (100.0f) / std::log (36000.0f);

// The rows of both tables in one run, with a jump from 9036 to 9100. Id 9107 has neither name nor
// key but keeps its row, so the ids after it stay in step with their positions.
const Row expectedRows[] = {
    {9000, "Default Channel Routing", "RoutingDefault", 0.1f},
    {9001, "Default Channel Routing 7.1", "RoutingDefault_7_1", 0.1f},
    {9002, "Default Timecode Frame Rate", "TimecodeFramerateDefault", 0.006f},
    {9003, "Mapped Persistent Param Version", "PersistentParamMapVersion", 0.001f},
    {9004, "Segments", "Segments", 0.001f},
    {9005, "CSV Log On Off", "CSVLogOnOff", 0.0f},
    {9006, "Log frequency", "LogFrequency", tenSeconds},
    {9007, "TimeCode Offset Hours", "TimecodeOffsetHours", 0.0f},
    {9008, "TimeCode Offset Minutes", "TimecodeOffsetMinutes", 0.0f},
    {9009, "TimeCode Offset Seconds", "TimecodeOffsetSeconds", 0.0f},
    {9010, "Log System Time", "LogSystemTime", 1.0f},
    {9011, "Log Timecode", "LogTimecode", 1.0f},
    {9012, "Log Transport Time", "LogTransportTime", 1.0f},
    {9013, "Log S Loudness Min", "LogSLoudnessMin", 1.0f},
    {9014, "Log S Loudness Max", "LogSLoudnessMax", 1.0f},
    {9015, "Log I Loudness", "LogILoudness", 1.0f},
    {9016, "Log M Loudness Min", "LogMLoudnessMin", 1.0f},
    {9017, "Log M Loudness Max", "LogMLoudnessMax", 1.0f},
    {9018, "Log Loudness Range", "LogLoudnessRange", 1.0f},
    {9019, "Log True Peak Max", "LogTPMax", 1.0f},
    {9020, "Log True Peak Clip", "LogTPClip", 1.0f},
    {9021, "Log Warning", "LogWarning", 1.0f},
    {9022, "Measure Leading Silence", "MeasureLeadingSilence", 0.0f},
    {9023, "Measure Trailing Silence", "MeasureTrailingSilence", 0.0f},
    {9024, "Correction target", "CorrectionTarget", 47.0f / 190.0f},
    {9025, "Show History", "ShowHistory", 1.0f},
    {9026, "Show Distribution", "ShowDistribution", 1.0f},
    {9027, "Global Reset", "GlobalReset", 1.0f},
    {9028, "Auto Log On Off", "AutoLogOnOff", 1.0f},
    {9029, "Automation Log Frequency", "AutomationLogFrequency", tenSeconds},
    {9030, "Integrating Auto Transport", "IntAutoTransport", 1.0f},
    {9031, "SRWeight", "SRWeight", 0.5f},
    {9032, "AudioSuite Analyze and Render buttons", "AudioSuiteAnalyseAndRender", 0.0f},
    {9033, "Always On Top", "AlwaysOnTop", 0.0f},
    {9034, "Window Width", "Width", 800.0f / 9999.0f},
    {9035, "Window Height", "Height", 453.0f / 9999.0f},
    {9036, "Hide Dialog Warning", "HideDialogWarning", 0.0f},
    {9100, "Show Menu", "ShowBaseMenu", 0.0f},
    {9101, "Undo", "Undo", 0.0f},
    {9102, "Redo", "Redo", 0.0f},
    {9103, "A/B", "AB", 0.0f},
    {9104, "A to B", "AtoB", 0.0f},
    {9105, "Preset Next", "PresetNext", 0.0f},
    {9106, "Preset Previous", "PresetPrev", 0.0f},
    {9107, "", "", 0.0f},
    {9108, "Profiling", "ShowProfiling", 0.0f},
    {9109, "Units", "Units", 0.0f},
    {9110, "Meter Controls", "MeterControls", 0.0f},
    {9111, "Alert Controls", "AlertControls", 0.0f},
    {9112, "RoutingDisplay", "RoutingDisplay", 0.0f},
    {9113, "Show Loudness", "ShowLoudness", 1.0f},
    {9114, "Show LM and TP Meters", "ShowLMAndTPMeters", 0.0f},
    {9115, "Show TP Meters", "ShowTPMeters", 0.0f},
    {9116, "Show Options", "ShowOptions", 0.0f},
    {9117, "Track Time", "TrackTime", 1.0f},
    {9118, "Zoom Level", "ZoomLevel", 0.002f},
    {9119, "Hide popups", "HidePopups", 0.0f},
};
} // namespace

TEST (Lum1770GlobalSettings, EveryRowHasItsNameKeyAndDefault)
{
    // The count spans both tables, so a setting added to either one needs its row here.
    ASSERT_EQ (std::size (expectedRows), (size_t)(numGlobalSettings + numUiParameters));
    for (const auto& row : expectedRows)
    {
        SCOPED_TRACE (row.id);
        EXPECT_EQ (globalParameterName (row.id), juce::String (row.name));
        EXPECT_EQ (globalParameterKey (row.id), juce::String (row.key));
        // Compared exactly, so a default has to be written as the same quotient, such as 47/190,
        // and not as a rounded decimal.
        EXPECT_EQ (globalParameterDefault (row.id), row.defaultValue);
    }
}

TEST (Lum1770GlobalSettings, TablesAreInIdOrderWithoutGaps)
{
    // An entry's position is its id minus the first id of its table. An entry put in out of order
    // breaks this even if its own data is right.
    for (size_t i = 0; i < globalSettingsTable().size(); ++i)
        EXPECT_EQ (globalSettingsTable()[i].id, firstGlobalSettingParamId + (int)i);
    for (size_t i = 0; i < uiParametersTable().size(); ++i)
        EXPECT_EQ (uiParametersTable()[i].id, firstUiParamId + (int)i);
}

TEST (Lum1770GlobalSettings, LogarithmicDefaultIsTenSeconds)
{
    EXPECT_NEAR (globalParameterDefault (9006), 0.43895f, 0.000005f);
    // Reads the default back through the text rule, which checks the logarithm and its inverse
    // together.
    EXPECT_EQ (globalParameterText (9006, globalParameterDefault (9006), {}), "10.00");
    EXPECT_EQ (globalParameterText (9029, globalParameterDefault (9029), {}), "10.00");
}

TEST (Lum1770GlobalSettings, IdsOutsideTheTablesHaveNoNameKeyOrDefault)
{
    // 9037 and 9099 are the edges of the gap between the tables, and 9120 is the first id after
    // the second one. 9107 lies inside a table but looks the same from these three functions.
    for (int id : {-1, 0, 89, 8999, 9037, 9099, 9107, 9120, 9999})
    {
        SCOPED_TRACE (id);
        EXPECT_TRUE (globalParameterName (id).isEmpty());
        EXPECT_TRUE (globalParameterKey (id).isEmpty());
        EXPECT_EQ (globalParameterDefault (id), 0.0f);
    }
    EXPECT_EQ (findGlobalParameter (9999), nullptr);
    // The reserved id does have an entry, unlike 9999. An empty name therefore does not prove that
    // an id is missing from the tables.
    ASSERT_NE (findGlobalParameter (reservedUiParamId), nullptr);
}

namespace
{
// One stored value with the context it is shown in; an empty context in the rows means the text
// needs none of its fields.
struct TextCase
{
    int id;
    float value;
    ParameterTextContext context;
    const char* expected;
};

// Sets one field and leaves the others at their defaults, so a row shows which part of the context
// its text depends on.
ParameterTextContext routing (int option)
{
    ParameterTextContext c;
    c.routingOption = option;
    return c;
}

ParameterTextContext unit (const char* name)
{
    ParameterTextContext c;
    c.relativeUnitName = name;
    return c;
}

ParameterTextContext frameRate (int code)
{
    ParameterTextContext c;
    c.frameRateCode = code;
    return c;
}
} // namespace

TEST (Lum1770GlobalSettings, TextsFollowTheirRules)
{
    // Ids 9000 to 9002 ignore the stored value and follow the context. 9000 names routing options
    // 0 to 2 and 9001 names 3 to 8; an option of the other list gives an empty text. A toggle is
    // on for 0.0001 already. The time offsets scale by their largest value, so 0.5 * 60 style
    // halves do not apply: seconds at 0.5 give 29.5, rounded to 30. Window sizes are shown in
    // thousandths: 800/9999 is 0.08001 and reads 80, not 800.
    const TextCase cases[] = {
        {9000, 0.1f, routing (0), "Film"},
        {9000, 0.1f, routing (2), "DTS"},
        {9000, 0.1f, routing (3), ""},
        {9001, 0.1f, routing (1), ""},
        {9001, 0.1f, routing (3), "DTS1"},
        {9001, 0.1f, routing (8), "SDDS2"},
        {9002, 0.006f, frameRate (6), "30 fps"},
        {9002, 0.006f, frameRate (0), "23.976 fps"},
        {9003, 0.5f, {}, "1"},
        {9004, 0.001f, unit ("LU"), "0.5LU"},
        {9004, 1.0f, unit ("LU"), "9.0LU"},
        {9004, 1.0f, unit ("LK"), "9.0LK"},
        {9005, 0.0f, {}, "Off"},
        {9005, 0.0001f, {}, "On"},
        {9006, 0.0f, {}, "0.10"},
        {9006, 1.0f, {}, "3600.00"},
        {9007, 1.0f, {}, "23"},
        {9008, 1.0f, {}, "59"},
        {9009, 0.5f, {}, "30"},
        {9024, 47.0f / 190.0f, {}, "-23.00"},
        {9024, 1.0f, {}, "120.00"},
        {9031, 0.0f, {}, "0.0dB"},
        {9031, 0.5f, {}, "1.5dB"},
        {9031, 1.0f, {}, "3.0dB"},
        {9034, 800.0f / 9999.0f, {}, "80"},
        {9035, 1.0f, {}, "1000"},
        {9105, 0.0f, {}, "0.00"},
        {9107, 0.25f, {}, "0.25"},
        {9110, 0.0f, {}, "LM"},
        {9110, 0.5f, {}, "TP"},
        {9111, 0.0f, {}, "Min"},
        {9111, 1.0f, {}, "Max"},
        {9113, 1.0f, {}, "On"},
        {9118, 0.002f, {}, "0.00"},
        {9999, 0.0f, {}, "0.00"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.value));
        EXPECT_EQ (globalParameterText (c.id, c.value, c.context), juce::String (c.expected));
    }
}
