/*
 * Turns normalised parameter values into stepped engine settings through one shared rounding
 * helper, so out-of-range input lands on an end step.
 */
#include "processor/LoudnessParameterMapping.h"

#include <algorithm>
#include <cmath>

namespace lumox::LoudnessParameterMapping
{

int roundedIndex (float value, float scale, int cap)
{
    const float scaled = value * scale + 0.5f;
    if (!(scaled >= 0.0f))
        return 0;
    // The limit is tested before the cast, because converting a float that int cannot hold is
    // undefined.
    if (scaled >= (float)cap)
        return cap;
    return (int)scaled;
}

int shortTermWindowSeconds (float value)
{
    return roundedIndex (value, 59.0f, 59) + 1;
}

float truePeakClipLevel (float value)
{
    return (float)(roundedIndex (value, 20.0f, 20) - 20);
}

int gatingMode (float value)
{
    return roundedIndex (value, 1000.0f, 4);
}

float rearSurroundWeightDb (float value)
{
    return (float)roundedIndex (value, 6.0f, 6) * 0.5f;
}

} // namespace lumox::LoudnessParameterMapping
