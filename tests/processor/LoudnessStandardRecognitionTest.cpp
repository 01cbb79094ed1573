/*
 * Checks how a set of stored parameter values is recognised as a named loudness standard. The
 * helpers chain the steps: values by id are decoded into settings, settings and channel count give
 * an index, and the index gives a name. Presets are laid over the built-in defaults before they go
 * down that path. The rule matcher is also called directly with decoded numbers, and the remaining
 * tests cover the read-back, the unit names and the relative level text.
 */
#include "processor/LoudnessStandardRecognition.h"

#include "processor/LoudnessParameterMapping.h"
#include "processor/Lum1770FactoryPresets.h"
#include "processor/Lum1770ParameterTable.h"

#include <gtest/gtest.h>

#include <map>

using namespace lumox;
namespace recognition = LoudnessStandardRecognition;

namespace
{
/** Every automatable parameter at its built-in default. */
std::map<int, float> builtInDefaults()
{
    // Filled for the whole id range, because the lookups below use at(), which throws on a missing
    // id.
    std::map<int, float> values;
    for (int id = 0; id < numAutomatableParameters; ++id)
        values[id] = parameterDefault (id);
    return values;
}

/** The standard a set of values names, the engine's window following "S Window". */
juce::String standardOf (const std::map<int, float>& values, int numChannels = 2)
{
    const auto valueOf = [&values] (int id) { return values.at (id); };
    // The window goes in as seconds beside the other settings. The default of id 65 is 2/59, which
    // gives 3 s.
    const float window = (float)LoudnessParameterMapping::shortTermWindowSeconds (values.at (65));
    const auto settings = recognition::readSettings (valueOf, window);
    return recognition::loudnessStandardName (
        recognition::loudnessStandardIndex (settings, numChannels));
}

std::map<int, float> withPreset (const FactoryPreset& preset)
{
    // Ids the preset leaves out keep their default, so a preset can match a standard through a
    // setting it never mentions. The pair list has no length of its own and ends at id -1.
    auto values = builtInDefaults();
    for (const auto* pair = preset.definition.pairs; pair->id != -1; ++pair)
        values[pair->id] = pair->value;
    return values;
}
} // namespace

TEST (LoudnessStandardRecognition, DefaultsAreEbuModeUpToSixChannels)
{
    auto values = builtInDefaults();
    EXPECT_EQ (standardOf (values), "EBU Mode");
    EXPECT_EQ (standardOf (values, 6), "EBU Mode");
    // The same values change their name from seven channels on, so the channel count outranks the
    // EBU match.
    EXPECT_EQ (standardOf (values, 7), "7.1 Game Audio");
    EXPECT_EQ (standardOf (values, 8), "7.1 Game Audio");

    // 1 + 9 = 10 s, while the EBU rule wants 3 s.
    values[65] = 9.0f / 59.0f;
    EXPECT_EQ (standardOf (values), "Custom");
}

TEST (LoudnessStandardRecognition, FactoryPresetsNameTheirStandard)
{
    // Matched to the presets by position, so the order has to follow factoryPresets(). A preset
    // inserted in the middle needs its row at the same place.
    const char* expected[] = {
        "EBU Mode",           // EBU R128 LUFS +18
        "EBU Mode",           // EBU R128 LUFS +9
        "EBU Mode",           // EBU R128 LU +18
        "EBU Mode",           // EBU R128 LU +9
        "EBU Mode",           // EBU R128 S1(M)
        "EBU Mode",           // EBU R128 S1(S)
        "ATSC A/85",          // ATSC A/85 LKFS
        "ATSC A/85",          // ATSC A/85 LK
        "Dialogue Detection", // Dialog LKFS
        "Dialogue Detection", // Dialog LKFS | LM100 10s window: the window does not count
        "AGCOM 219/09/CSP",   // AGCOM 219/9/CSP LUFS
        "AGCOM 219/09/CSP",   // AGCOM 219/9/CSP LU
        "ITU-R B.S. 1770",    // ITU-R B.S. 1770 LKFS
        "ITU-R B.S. 1864",    // ITU-R B.S. 1864 LK
        "ATSC A/85",          // ITU-R B.S. 1770-2 LKFS
        "ATSC A/85",          // ITU-R B.S. 1770-3 LKFS
        "ARIB TR-B32",        // ARIB TR-B32 LKFS
        "ATSC A/85",          // OP-59 LKFS
        "ATSC A/85",          // OP-59 LK
        "Custom",             // NBC 30s (PL): 30 s window
        "Custom",             // Illustration only | Safe Zone: -9 dBTP
        "Custom",             // Illustration only | Maximum Short Term: offset -20
        "ARIB TR-B32",        // Sony - Portable SCE
        "ATSC A/85",          // PRSS
        "ATSC A/85",          // Discovery - DCL Spec v4.0
        "ATSC A/85",          // Microsoft
        "ARIB TR-B32",        // Sony - Home Based SCE
    };
    // Stops the test on a length mismatch, since the loop would otherwise read past the end of the
    // expected names.
    ASSERT_EQ (std::size (expected), factoryPresets().size());
    for (size_t i = 0; i < factoryPresets().size(); ++i)
    {
        SCOPED_TRACE (factoryPresets()[i].definition.name);
        EXPECT_EQ (standardOf (withPreset (factoryPresets()[i])), expected[i]);
    }
}

TEST (LoudnessStandardRecognition, EachConditionOfARuleCounts)
{
    // Many rows differ in one field from a row that matches. Mode 2, offset -24, scale 2, clip -2
    // and window 3 is ATSC A/85; with clip -1 it becomes Custom, and with clip -1 and offset 0 it
    // is ARIB TR-B32. In the last row mode 4 decides alone, whatever the other four fields hold.
    const struct
    {
        int mode, offset, scale;
        float clip, window;
        int expected;
    } cases[] = {
        {3, -23, 0, -1.0f, 3.0f, standardEbuMode},
        {3, -24, 1, -1.0f, 3.0f, standardCustom},
        {3, 0, 2, -1.0f, 3.0f, standardCustom},
        {3, 0, 1, -2.0f, 3.0f, standardCustom},
        {2, -23, 2, -2.0f, 3.0f, standardCustom},
        {2, -24, 2, -2.0f, 3.0f, standardAtscA85},
        {2, 0, 1, -2.0f, 3.0f, standardCustom},
        {2, -24, 2, -1.0f, 3.0f, standardCustom},
        {2, 0, 2, -1.0f, 3.0f, standardAribTrB32},
        {2, 0, 2, -1.0f, 4.0f, standardCustom},
        {1, -24, 2, -2.0f, 3.0f, standardAgcom},
        {1, -23, 2, -2.0f, 3.0f, standardCustom},
        {1, 0, 2, -1.0f, 3.0f, standardCustom},
        {0, 0, 2, -2.0f, 3.0f, standardItu1770},
        {0, -24, 2, -2.0f, 3.0f, standardItu1864},
        {0, -23, 2, -2.0f, 3.0f, standardCustom},
        {0, 0, 2, -2.0f, 10.0f, standardCustom},
        {4, 50, 5, -20.0f, 60.0f, standardDialogueDetection},
    };
    for (const auto& c : cases)
        EXPECT_EQ (recognition::matchLoudnessStandard (c.mode, c.offset, c.scale, c.clip, c.window),
                   c.expected)
            << c.mode << " " << c.offset << " " << c.scale << " " << c.clip << " " << c.window;
}

TEST (LoudnessStandardRecognition, ReadsTheStoredValuesBack)
{
    // The values lie slightly off the exact steps, so rounding is tested too. 0.2473 * 190 = 46.99
    // rounds to 47, and 47 - 70 = -23. 0.0019 is 1.9 thousandths and gives 2. 0.9 * 20 - 20 = -2.
    // 0.0049 would round to 5 and is capped at mode 4.
    std::map<int, float> values{{4, 0.2473f}, {5, 0.0019f}, {6, 0.9f}, {8, 0.0049f}};
    const auto settings =
        recognition::readSettings ([&values] (int id) { return values.at (id); }, 3.0f);
    EXPECT_EQ (settings.offsetDb, -23);
    EXPECT_EQ (settings.scaleIndex, 2);
    EXPECT_EQ (settings.truePeakClipDb, -2.0f);
    EXPECT_EQ (settings.gatingMode, 4);
    EXPECT_EQ (recognition::loudnessStandardName (standardGameAudio71), "7.1 Game Audio");
    // The list has nine names, so 9 is the first index past its end.
    EXPECT_TRUE (recognition::loudnessStandardName (9).isEmpty());
}

TEST (LoudnessStandardRecognition, GatingModePicksTheUnitName)
{
    // Indexed by gating mode. The last loop line ties usesLkUnits to the same table, so the two
    // functions cannot drift apart.
    const char* names[] = {"LK", "LU", "LK", "LU", "LK"};
    for (int mode = 0; mode < 5; ++mode)
    {
        EXPECT_EQ (recognition::relativeUnitName (mode), names[mode]) << mode;
        EXPECT_EQ (recognition::usesLkUnits (mode), juce::String (names[mode]) == "LK") << mode;
    }
}

TEST (LoudnessStandardRecognition, RelativeLevelIsTheLevelMinusTheOffset)
{
    EXPECT_EQ (recognition::formatRelativeLevel (-24.0f, -23), "-1.0");
    EXPECT_EQ (recognition::formatRelativeLevel (-24.0f, 0), "-24.0");
    EXPECT_EQ (recognition::formatRelativeLevel (-23.0f, -23), "0.0");
    // -0.02 rounds to zero and must appear without a minus sign, while -0.06 in the next case
    // rounds to -0.1.
    EXPECT_EQ (recognition::formatRelativeLevel (-23.02f, -23), "0.0");
    EXPECT_EQ (recognition::formatRelativeLevel (-23.06f, -23), "-0.1");
    EXPECT_EQ (recognition::formatRelativeLevel (-18.3f, -23), "4.7");
}
