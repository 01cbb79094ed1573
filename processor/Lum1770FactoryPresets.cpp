#include "processor/Lum1770FactoryPresets.h"

namespace lumox
{

namespace
{
using Pair = FactoryPresetDefinition::Pair;

constexpr juce::uint32 standards = factoryPresetCategoryStandards;
constexpr juce::uint32 delivery = factoryPresetCategoryDelivery;

/** Level encoding: n / 190 reads n - 70 dB. */
constexpr float level (int n)
{
    return (float)n / 190.0f;
}

/** Short-term window encoding: n / 59 reads n + 1 seconds. */
constexpr float window (int n)
{
    return (float)n / 59.0f;
}

constexpr Pair end{-1, 0.0f};

// Ids: 4 offset, 5 scale, 6 true-peak clip, 8 gating mode, 9..12 loudness zone thresholds,
// 13..17 loudness zone colours, 18..20 true-peak zone thresholds, 34..37 meter ranges, 40 and 44
// short-term alert switches, 48 and 52 their levels, 56 and 60 their periods, 65 short-term
// window, 83 and 84 graph traces, 88 meter configuration.

// "EBU R128 LUFS +18"
constexpr Pair preset0[] = {
    {5, 0.001f}, // "EBU+18"
    {6, 0.95f},  // -1 dBTP
    {34, level (65)},
    {35, level (11)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "EBU R128 LUFS +9"
constexpr Pair preset1[] = {
    {5, 0.0f},  // "EBU+9"
    {6, 0.95f}, // -1 dBTP
    {34, level (56)},
    {35, level (29)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "EBU R128 LU +18"
constexpr Pair preset2[] = {
    {4, level (47)},
    {5, 0.001f}, // "EBU+18"
    {6, 0.95f},  // -1 dBTP
    {9, level (70)},
    {10, level (0)},
    {11, level (0)},
    {18, level (69)},
    {34, level (65)},
    {35, level (11)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "EBU R128 LU +9"
constexpr Pair preset3[] = {
    {4, level (47)},
    {5, 0.0f},  // "EBU+9"
    {6, 0.95f}, // -1 dBTP
    {9, level (70)},
    {10, level (0)},
    {11, level (0)},
    {18, level (69)},
    {34, level (64)},
    {35, level (0)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "EBU R128 S1(M)"
constexpr Pair preset4[] = {
    {5, 0.001f}, // "EBU+18"
    {6, 0.95f},  // -1 dBTP
    {9, level (55)},  {10, level (47)},
    {11, level (0)},  {34, level (65)},
    {35, level (11)}, {36, level (73)},
    {37, level (25)}, {13, 0.348f},
    {14, 0.039f},     {15, 0.363f},
    {83, 1.0f},       {88, 0.001f},
    {84, 0.0f},       end,
};

// "EBU R128 S1(S)"
constexpr Pair preset5[] = {
    {5, 0.001f}, // "EBU+18"
    {6, 0.95f},  // -1 dBTP
    {9, level (52)},
    {10, level (47)},
    {11, level (0)},
    {34, level (65)},
    {35, level (11)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.348f},
    {14, 0.039f},
    {15, 0.363f},
    {84, 1.0f},
    {88, 0.0f},
    end,
};

// "ATSC A/85 LKFS"
constexpr Pair preset6[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (46)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "ATSC A/85 LK"
constexpr Pair preset7[] = {
    {4, level (46)},
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (70)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "Dialog LKFS"
constexpr Pair preset8[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.004f}, // "Dial LK"
    {9, level (46)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "Dialog LKFS | LM100 10s window"
constexpr Pair preset9[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.004f}, // "Dial LK"
    {65, window (9)}, {9, level (46)},  {10, level (0)},  {11, level (0)},
    {18, level (68)}, {34, level (55)}, {35, level (25)}, {36, level (73)},
    {37, level (25)}, {13, 0.039f},     {14, 0.363f},     end,
};

// "AGCOM 219/9/CSP LUFS"
constexpr Pair preset10[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.001f}, // "G8 LU"
    {9, level (46)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "AGCOM 219/9/CSP LU"
constexpr Pair preset11[] = {
    {4, level (46)},
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.001f}, // "G8 LU"
    {9, level (70)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "ITU-R B.S. 1770 LKFS"
constexpr Pair preset12[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.0f},   // "Ungated"
    {9, level (46)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "ITU-R B.S. 1864 LK"
constexpr Pair preset13[] = {
    {4, level (46)},
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.0f},   // "Ungated"
    {9, level (70)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "ITU-R B.S. 1770-2 LKFS"
constexpr Pair preset14[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (46)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "ITU-R B.S. 1770-3 LKFS"
constexpr Pair preset15[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (46)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "ARIB TR-B32 LKFS"
constexpr Pair preset16[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.95f},  // -1 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (46)},  {10, level (42)}, {11, level (0)},  {18, level (69)},
    {19, level (67)}, {20, level (58)}, {34, level (55)}, {35, level (25)},
    {36, level (73)}, {37, level (25)}, {13, 0.311f},     {14, 0.198f},
    {15, 0.264f},     {16, 0.264f},     {17, 0.264f},     end,
};

// "OP-59 LKFS"
constexpr Pair preset17[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (46)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "OP-59 LK"
constexpr Pair preset18[] = {
    {4, level (46)},
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (46)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "NBC 30s (PL)"
constexpr Pair preset19[] = {
    {5, 0.001f}, // "EBU+18"
    {6, 0.95f},  // -1 dBTP
    {65, window (29)}, {34, level (65)}, {35, level (11)}, {36, level (73)},
    {37, level (25)},  {13, 0.039f},     {14, 0.363f},     end,
};

// "Illustration only | Safe Zone"
constexpr Pair preset20[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.55f},  // -9 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (51)},  {10, level (46)}, {11, level (41)},
    {18, level (61)}, {34, level (55)}, {35, level (25)},
    {36, level (73)}, {37, level (25)}, {40, 1.0f},
    {44, 1.0f},       {52, level (52)}, {60, 0.0f},
    {48, level (40)}, {56, 0.0f},       {13, 0.363f},
    {14, 0.303f},     {15, 0.372f},     end,
};

// "Illustration only | Maximum Short Term"
constexpr Pair preset21[] = {
    {4, level (50)},
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (70)},
    {10, level (0)},
    {11, level (0)},
    {18, level (68)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {40, 1.0f},
    {44, 1.0f},
    {52, level (70)},
    {60, 0.0f},
    {48, level (0)},
    {56, 0.007f},
    {13, 0.276f},
    {14, 0.228f},
    end,
};

// "Sony - Portable SCE"
constexpr Pair preset22[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.95f},  // -1 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (52)},
    {10, level (0)},
    {11, level (0)},
    {18, level (69)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

// "PRSS"
constexpr Pair preset23[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (48)},  {10, level (46)},
    {11, level (44)}, {12, level (0)},
    {18, level (68)}, {34, level (55)},
    {35, level (25)}, {36, level (73)},
    {37, level (25)}, {13, 0.039f},
    {14, 0.147f},     {15, 0.255f},
    {16, 0.363f},     end,
};

// "Discovery - DCL Spec v4.0"
constexpr Pair preset24[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (51)},  {10, level (50)},
    {11, level (42)}, {12, level (41)},
    {18, level (68)}, {34, level (55)},
    {35, level (25)}, {36, level (73)},
    {37, level (25)}, {13, 0.165f},
    {14, 0.27f},      {15, 0.444f},
    {16, 0.306f},     end,
};

// "Microsoft"
constexpr Pair preset25[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.9f},   // -2 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (46)}, {18, level (68)}, end,
};

// "Sony - Home Based SCE"
constexpr Pair preset26[] = {
    {5, 0.002f}, // "BS1771"
    {6, 0.95f},  // -1 dBTP
    {8, 0.002f}, // "G10 LK"
    {9, level (46)},
    {10, level (0)},
    {11, level (0)},
    {18, level (69)},
    {34, level (55)},
    {35, level (25)},
    {36, level (73)},
    {37, level (25)},
    {13, 0.039f},
    {14, 0.363f},
    end,
};

constexpr std::array<FactoryPreset, numFactoryPresets> presets{{
    {{"EBU R128 LUFS +18", preset0}, standards},
    {{"EBU R128 LUFS +9", preset1}, standards},
    {{"EBU R128 LU +18", preset2}, standards},
    {{"EBU R128 LU +9", preset3}, standards},
    {{"EBU R128 S1(M)", preset4}, standards},
    {{"EBU R128 S1(S)", preset5}, standards},
    {{"ATSC A/85 LKFS", preset6}, standards},
    {{"ATSC A/85 LK", preset7}, standards},
    {{"Dialog LKFS", preset8}, standards},
    {{"Dialog LKFS | LM100 10s window", preset9}, standards},
    {{"AGCOM 219/9/CSP LUFS", preset10}, standards},
    {{"AGCOM 219/9/CSP LU", preset11}, standards},
    {{"ITU-R B.S. 1770 LKFS", preset12}, standards},
    {{"ITU-R B.S. 1864 LK", preset13}, standards},
    {{"ITU-R B.S. 1770-2 LKFS", preset14}, standards},
    {{"ITU-R B.S. 1770-3 LKFS", preset15}, standards},
    {{"ARIB TR-B32 LKFS", preset16}, standards},
    {{"OP-59 LKFS", preset17}, standards},
    {{"OP-59 LK", preset18}, standards},
    {{"NBC 30s (PL)", preset19}, standards},
    {{"Illustration only | Safe Zone", preset20}, standards},
    {{"Illustration only | Maximum Short Term", preset21}, standards},
    {{"Sony - Portable SCE", preset22}, standards},
    {{"PRSS", preset23}, standards},
    {{"Discovery - DCL Spec v4.0", preset24}, delivery},
    {{"Microsoft", preset25}, delivery},
    {{"Sony - Home Based SCE", preset26}, delivery},
}};
} // namespace

const std::array<FactoryPreset, numFactoryPresets>& factoryPresets()
{
    return presets;
}

} // namespace lumox
