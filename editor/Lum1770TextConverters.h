#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    The converters that turn a number typed into a drag control of the meter window into the
    control's normalised value. Each reads a decimal number, which a unit ("dB", "s") may follow,
    and answers a value in 0..1; text that is no number ("abc", "-") answers NaN, which the
    control refuses, keeping its value. Any thread.
*/
struct Lum1770TextConverters
{
    /** Seconds as the logarithmic interval of the CSV log: ln (seconds x 10) / ln (36000), so
        0.1 s gives 0 and 3600 s gives 1; shorter, zero or negative intervals give 0 and longer
        ones 1. */
    static float logFrequencyFromText (const juce::String& text);

    /** A level in dB, truncated toward zero: (dB + 70) / 190, clamped. */
    static float scaleDbFromText (const juce::String& text);

    /** Hours, truncated toward zero, over 23, clamped. */
    static float hoursFromText (const juce::String& text);

    /** Minutes or seconds, truncated toward zero, over 59, clamped. */
    static float minutesFromText (const juce::String& text);
};

} // namespace lumox
