/*
 * Turns a metric id into a pixel size. Ids with rules of their own are settled first; the rest are
 * looked up as a base size and multiplied by the size mode's scale. Nothing is cached, so a
 * changed field takes effect at the next call.
 */
#include "editor/Lum1770LayoutMetrics.h"

#include <array>

namespace lumox
{

namespace
{
// (base, ids) of the metrics that are a base size times the scale.
struct BaseRow
{
    int base;
    std::initializer_list<int> ids;
};

// Built once, on the first call. An id belongs in one row only, since the search stops at the
// first match.
const std::array<BaseRow, 40>& baseRows()
{
    static const std::array<BaseRow, 40> rows{{
        {20, {0, 35, 52, 58, 74, 75, 76, 86}},
        {15, {1, 36, 39, 40, 67, 94}},
        {120, {2}},
        {48, {3, 16}},
        {18, {4, 73}},
        {65, {5}},
        {30, {6, 7, 8, 11, 18, 19, 23, 38, 51}},
        {28, {9, 10}},
        {23, {12, 14}},
        {40, {13}},
        {26, {15, 54, 72}},
        {14, {17, 34, 37, 69, 87}},
        {21, {20}},
        {6, {21, 81}},
        {12, {22}},
        {3, {24}},
        {11, {25}},
        {13, {26}},
        {64, {28, 30, 31, 32, 33, 57}},
        {24, {41, 84}},
        {25, {42, 56, 79, 83}},
        {42, {43}},
        {9, {44}},
        {16, {45}},
        {70, {46, 47}},
        {78, {48}},
        {35, {49, 50}},
        {46, {53, 70}},
        {17, {55}},
        {200, {59}},
        {92, {60}},
        {8, {61, 85, 88}},
        {159, {62}},
        {250, {63, 78}},
        {150, {65}},
        {10, {66, 89}},
        {19, {68}},
        {5, {71}},
        {32, {77}},
        {59, {80}},
    }};
    return rows;
}

// An id above this answers 0 without a lookup, so adding a higher one to the table means raising
// this too.
constexpr int largestId = 95;
} // namespace

int Lum1770LayoutMetrics::baseSize (int id)
{
    if (id == 82)
        return 60;
    if (id == 90)
        return 50;
    if (id == 95)
        return 460;
    for (const auto& row : baseRows())
        for (int candidate : row.ids)
            if (candidate == id)
                return row.base;
    return -1;
}

int Lum1770LayoutMetrics::get (int id, int extra) const
{
    // The window limits of the "Auto" mode stay unscaled: the mode follows the window's size.
    const double limitScale = autoSizeMode ? 1.0 : scale();
    switch (id)
    {
    case extraId:
        return scaled (extra);
    // Not scaled: the large size is 19, whereas 11 x 1.68 would truncate to 18.
    case 29:
        return large ? 19 : 11;
    case 64:
        return scaled (showLoudnessAndTruePeak ? 50 : 250);
    case minimumWidthId:
        // The history view decides first, even with the distribution shown too. In the large mode
        // without Auto, 374 gives 628 (628.32 truncated).
        return (int)((showHistory ? 800 : showDistribution ? 450 : 374) * limitScale);
    case minimumHeightId:
        return (int)(453 * limitScale);
    case maximumWidthId:
        return showHistory || showDistribution ? 9999 : scaled (374);
    default:
        break;
    }
    if (id < 0 || id > largestId)
        return 0;
    const int base = baseSize (id);
    // The -1 must not reach scaled, which would return it as a negative size.
    return base < 0 ? 0 : scaled (base);
}

} // namespace lumox
