#pragma once

#include <cmath>

namespace lumox
{

/** The K-weighted mean square that reads 0 LUFS is 10^(0.691/10). */
constexpr float lufsOffset = 0.691f;

/** 10 log10(x) - 0.691, at least -100; a non-positive or non-finite x gives -100. */
inline float energyToLufs (float energy)
{
    if (!(energy > 0.0f) || !std::isfinite (energy))
        return -100.0f;
    const float lufs = 10.0f * std::log10 (energy) - lufsOffset;
    return lufs < -100.0f ? -100.0f : lufs;
}

/** The double form; its offset is the float 0.691 widened. */
inline double energyToLufs (double energy)
{
    if (!(energy > 0.0) || !std::isfinite (energy))
        return -100.0;
    const double lufs = 10.0 * std::log10 (energy) - (double)lufsOffset;
    return lufs < -100.0 ? -100.0 : lufs;
}

/** 10^((L + 0.691) / 10): the mean square that reads L LUFS. */
inline float lufsToEnergy (float lufs)
{
    return std::pow (10.0f, (lufs + lufsOffset) / 10.0f);
}

} // namespace lumox
