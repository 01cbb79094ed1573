#include "editor/Lum1770TextConverters.h"

#include <cmath>
#include <limits>
#include <optional>

namespace lumox
{

namespace
{
constexpr double shortestLogSeconds = 0.1;
constexpr double longestLogSeconds = 3600.0;
constexpr float refused = std::numeric_limits<float>::quiet_NaN();

float clamped (double value)
{
    return (float)juce::jlimit (0.0, 1.0, value);
}

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

/** Skips the digits from position i; answers how many there were. */
int skipDigits (const juce::String& text, int& i)
{
    const int start = i;
    while (i < text.length() && isDigit (text[i]))
        ++i;
    return i - start;
}

/** The number a user typed: a decimal number, optionally signed and with an exponent, that a
    unit such as "dB" or "s" may follow. Nothing for any other text ("abc", "-", "1:30"). */
std::optional<double> typedNumber (const juce::String& typed)
{
    const juce::String text = typed.trim();
    int i = 0;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
        ++i;
    int digits = skipDigits (text, i);
    if (i < text.length() && text[i] == '.')
    {
        ++i;
        digits += skipDigits (text, i);
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.length() && (text[i] == 'e' || text[i] == 'E'))
    {
        int e = i + 1;
        if (e < text.length() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (skipDigits (text, e) > 0)
            i = e;
    }
    const int end = i;
    const juce::String unit = text.substring (end).trim();
    if (!unit.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        return std::nullopt;
    return text.substring (0, end).getDoubleValue();
}
} // namespace

float Lum1770TextConverters::logFrequencyFromText (const juce::String& text)
{
    const auto seconds = typedNumber (text);
    if (!seconds.has_value())
        return refused;
    // A logarithm of nothing (or less) has no value: the shortest interval stands for it.
    if (!(*seconds > shortestLogSeconds))
        return 0.0f;
    if (*seconds >= longestLogSeconds)
        return 1.0f;
    return clamped (std::log (*seconds * 1000.0 / 100.0) / std::log (36000.0));
}

float Lum1770TextConverters::scaleDbFromText (const juce::String& text)
{
    const auto db = typedNumber (text);
    return db.has_value() ? clamped ((std::trunc (*db) + 70.0) / 190.0) : refused;
}

float Lum1770TextConverters::hoursFromText (const juce::String& text)
{
    const auto hours = typedNumber (text);
    return hours.has_value() ? clamped (std::trunc (*hours) / 23.0) : refused;
}

float Lum1770TextConverters::minutesFromText (const juce::String& text)
{
    const auto minutes = typedNumber (text);
    return minutes.has_value() ? clamped (std::trunc (*minutes) / 59.0) : refused;
}

} // namespace lumox
