#include "processor/LoudnessParameterMapping.h"

#include <algorithm>
#include <cmath>

namespace lumox::LoudnessParameterMapping
{

namespace
{
/** trunc(value * scale + 0.5) clamped to lo..hi; a value that is not a number gives lo. */
int roundedStep (float value, float scale, int lo, int hi)
{
    const float scaled = value * scale + 0.5f;
    if (!(scaled >= (float)lo))
        return lo;
    if (scaled >= (float)hi)
        return hi;
    return std::clamp ((int)scaled, lo, hi);
}
} // namespace

int shortTermWindowSeconds (float value)
{
    return roundedStep (value, 59.0f, 0, 59) + 1;
}

float truePeakClipLevel (float value)
{
    return (float)(roundedStep (value, 20.0f, 0, 20) - 20);
}

int gatingMode (float value)
{
    return roundedStep (value, 1000.0f, 0, 4);
}

float rearSurroundWeightDb (float value)
{
    return (float)roundedStep (value, 6.0f, 0, 6) * 0.5f;
}

} // namespace lumox::LoudnessParameterMapping
