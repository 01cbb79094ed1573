#include "editor/Lum1770TextConverters.h"

#include <cmath>

namespace lumox
{

namespace
{
constexpr double shortestLogSeconds = 0.1;
constexpr double longestLogSeconds = 3600.0;

float clamped (double value)
{
    return (float)juce::jlimit (0.0, 1.0, value);
}
} // namespace

float Lum1770TextConverters::logFrequencyFromText (const juce::String& text)
{
    // A logarithm of nothing (or less) has no value: the shortest interval stands for it.
    const double seconds = text.getFloatValue();
    if (!(seconds > shortestLogSeconds))
        return 0.0f;
    if (seconds >= longestLogSeconds)
        return 1.0f;
    return clamped (std::log (seconds * 1000.0 / 100.0) / std::log (36000.0));
}

float Lum1770TextConverters::scaleDbFromText (const juce::String& text)
{
    return clamped ((std::trunc ((double)text.getFloatValue()) + 70.0) / 190.0);
}

float Lum1770TextConverters::hoursFromText (const juce::String& text)
{
    return clamped (std::trunc ((double)text.getFloatValue()) / 23.0);
}

float Lum1770TextConverters::minutesFromText (const juce::String& text)
{
    return clamped (std::trunc ((double)text.getFloatValue()) / 59.0);
}

} // namespace lumox
