/*
 * Guards the factory presets: their names, order and categories, the ids they set and the values
 * they store. One test walks the raw pair lists for range and duplicates. The last one picks
 * presets by name, turns their pairs into maps and decodes single values, so that a number in the
 * table is tied to its meaning.
 */
#include "processor/Lum1770FactoryPresets.h"

#include "processor/LoudnessParameterMapping.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace lumox;

namespace
{
/** The pairs of one preset by id; a repeated id would be caught separately. */
std::map<int, float> pairsOf (const FactoryPreset& preset)
{
    // Holds just what the preset sets. An id left at its default is absent, which the tests below
    // detect with count().
    std::map<int, float> values;
    for (const auto* pair = preset.definition.pairs; pair->id != -1; ++pair)
        values[pair->id] = pair->value;
    return values;
}

// Looks a preset up by name, so the tests do not depend on its position. It returns a reference
// and has nothing to return for an unknown name, so it throws, which fails the calling test.
const FactoryPreset& presetNamed (const char* name)
{
    for (const auto& preset : factoryPresets())
        if (juce::String (preset.definition.name) == name)
            return preset;
    throw std::runtime_error (name);
}
} // namespace

TEST (Lum1770FactoryPresets, NamesAndCategoriesInRegistrationOrder)
{
    // Compared by index, so a moved or inserted preset shows up as mismatches from that place on.
    const struct
    {
        const char* name;
        juce::uint32 category;
    } expected[] = {
        {"EBU R128 LUFS +18", 1},
        {"EBU R128 LUFS +9", 1},
        {"EBU R128 LU +18", 1},
        {"EBU R128 LU +9", 1},
        {"EBU R128 S1(M)", 1},
        {"EBU R128 S1(S)", 1},
        {"ATSC A/85 LKFS", 1},
        {"ATSC A/85 LK", 1},
        {"Dialog LKFS", 1},
        {"Dialog LKFS | LM100 10s window", 1},
        {"AGCOM 219/9/CSP LUFS", 1},
        {"AGCOM 219/9/CSP LU", 1},
        {"ITU-R B.S. 1770 LKFS", 1},
        {"ITU-R B.S. 1864 LK", 1},
        {"ITU-R B.S. 1770-2 LKFS", 1},
        {"ITU-R B.S. 1770-3 LKFS", 1},
        {"ARIB TR-B32 LKFS", 1},
        {"OP-59 LKFS", 1},
        {"OP-59 LK", 1},
        {"NBC 30s (PL)", 1},
        {"Illustration only | Safe Zone", 1},
        {"Illustration only | Maximum Short Term", 1},
        {"Sony - Portable SCE", 1},
        {"PRSS", 1},
        {"Discovery - DCL Spec v4.0", 2},
        {"Microsoft", 2},
        {"Sony - Home Based SCE", 2},
    };
    ASSERT_EQ (std::size (expected), factoryPresets().size());
    for (size_t i = 0; i < factoryPresets().size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (juce::String (factoryPresets()[i].definition.name), expected[i].name);
        EXPECT_EQ (factoryPresets()[i].category, expected[i].category);
    }
}

TEST (Lum1770FactoryPresets, EveryPresetSetsDistinctAutomatableIdsWithinRange)
{
    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.definition.name);
        std::set<int> ids;
        int count = 0;
        for (const auto* pair = preset.definition.pairs; pair->id != -1; ++pair, ++count)
        {
            // 0 to 89 are the automatable ids; the global settings from 9000 upwards do not belong
            // in a preset.
            EXPECT_GE (pair->id, 0);
            EXPECT_LE (pair->id, 89);
            EXPECT_NE (pair->id, 78) << "the history time mode stays out of presets";
            EXPECT_GE (pair->value, 0.0f);
            EXPECT_LE (pair->value, 1.0f);
            ids.insert (pair->id);
        }
        // The set drops repeats while count does not: six pairs with one id used twice would give
        // 5 against 6.
        EXPECT_EQ ((int)ids.size(), count);
        EXPECT_GE (count, 5);
    }
}

TEST (Lum1770FactoryPresets, ValuesDecodeToTheirMeanings)
{
    namespace map = LoudnessParameterMapping;

    const auto lm100 = pairsOf (presetNamed ("Dialog LKFS | LM100 10s window"));
    // Gating mode 4 is the dialogue mode, and 9/59 in id 65 stands for 10 s.
    EXPECT_EQ (map::gatingMode (lm100.at (8)), 4);
    EXPECT_EQ (map::shortTermWindowSeconds (lm100.at (65)), 10);
    EXPECT_EQ (lm100.count (4), 0u) << "offset stays at the default";

    const auto ebuLu18 = pairsOf (presetNamed ("EBU R128 LU +18"));
    // Levels are stored as (dB + 70) / 190, so 47 is an offset of -23 dB and 70 puts the first
    // split at 0 dB.
    EXPECT_EQ (ebuLu18.at (4), 47.0f / 190.0f);
    EXPECT_EQ (ebuLu18.at (9), 70.0f / 190.0f);
    EXPECT_EQ (ebuLu18.count (8), 0u) << "gating mode stays at the default";

    EXPECT_EQ (map::shortTermWindowSeconds (pairsOf (presetNamed ("NBC 30s (PL)")).at (65)), 30);
    EXPECT_EQ (
        map::truePeakClipLevel (pairsOf (presetNamed ("Illustration only | Safe Zone")).at (6)),
        -9.0f);

    const auto arib = pairsOf (presetNamed ("ARIB TR-B32 LKFS"));
    // 67 - 70 = -3 dB for the second true-peak split.
    EXPECT_EQ (arib.at (19), 67.0f / 190.0f);
    EXPECT_EQ (arib.at (17), 0.264f);
    // Five pairs is also the smallest size the range test accepts.
    EXPECT_EQ (pairsOf (presetNamed ("Microsoft")).size(), 5u);
}
