#pragma once

namespace lumox
{

/** How the engine-steering parameters' normalised values (0..1) map onto engine settings. */
namespace LoudnessParameterMapping
{
/** trunc(value x scale + 0.5) limited to 0..cap, the rounding of every stepped parameter; a value
    that is not a number gives 0. */
int roundedIndex (float value, float scale, int cap);

/** "S Window": 1 to 60 s in whole seconds. */
int shortTermWindowSeconds (float value);

/** "dBTP Clip": whole dBTP from -20 to 0. */
float truePeakClipLevel (float value);

/** "Mode": the gating mode index, at most 4 (dialogue). */
int gatingMode (float value);

/** "SRWeight": 0 to 3 dB in 0.5 dB steps. */
float rearSurroundWeightDb (float value);

/** A switch is on for any non-zero value; a value that is not a number counts as non-zero. */
inline bool isOn (float value)
{
    return value != 0.0f;
}
} // namespace LoudnessParameterMapping

} // namespace lumox
