#pragma once

namespace lumox
{

/**
    The pixel sizes of the meter window's layout, by metric id: a base size times the size
    mode's scale (1.68 in the large mode, 1 in the regular mode), truncated toward zero. A few
    metrics depend on the window's views and panels, given as the fields below. Any thread (a
    plain value).
*/
struct Lum1770LayoutMetrics
{
    static constexpr double largeScale = 1.68;
    /** The id whose size is the caller's extra value, scaled. */
    static constexpr int extraId = 27;
    static constexpr int minimumWidthId = 91;
    static constexpr int minimumHeightId = 92;
    static constexpr int maximumWidthId = 93;
    static constexpr int momentaryReadoutHeightId = 95;

    bool large = false;
    /** The size mode is "Auto": the window limits are not scaled. */
    bool autoSizeMode = false;
    bool showHistory = true;
    bool showDistribution = true;
    /** Both meter panels side by side ("Show LM and TP Meters"). */
    bool showLoudnessAndTruePeak = false;

    /** The size of the metric; 0 for an id that has none. */
    int get (int id, int extra = 0) const;

    /** The scale of the size mode. */
    double scale() const { return large ? largeScale : 1.0; }

    /** n pixels in the size mode, truncated toward zero. */
    int scaled (int n) const { return (int)(n * scale()); }

    /** The base size of an id that scales plainly; -1 for the ids with rules of their own. */
    static int baseSize (int id);
};

} // namespace lumox
