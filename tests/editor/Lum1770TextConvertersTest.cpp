// Typed numbers into the window's drag controls: levels, timecode offsets and the CSV log
// interval, each clamped to the parameter range.

#include "editor/Lum1770TextConverters.h"

#include <gtest/gtest.h>

#include <cmath>

using lumox::Lum1770TextConverters;

namespace
{
// Holding the converter as a function pointer lets one table cover several of them.
struct Case
{
    float (*convert) (const juce::String&);
    const char* text;
    float expected;
};

TEST (Lum1770TextConverters, EveryConverterTruncatesAndClampsToTheParameterRange)
{
    // Levels map -70 to 120 onto 0 to 1: "12.7" becomes 12, then 82 / 190. "-3.9" must give -3,
    // which tells truncation toward zero from rounding down. Hours divide by 23 and minutes by 59,
    // the largest values allowed.
    const Case cases[] = {
        {&Lum1770TextConverters::scaleDbFromText, "12.7", (12.0f + 70.0f) / 190.0f},
        {&Lum1770TextConverters::scaleDbFromText, "-3.9", (-3.0f + 70.0f) / 190.0f},
        {&Lum1770TextConverters::scaleDbFromText, "-90", 0.0f},
        {&Lum1770TextConverters::scaleDbFromText, "200", 1.0f},
        {&Lum1770TextConverters::scaleDbFromText, " -23 dB", (-23.0f + 70.0f) / 190.0f},
        {&Lum1770TextConverters::scaleDbFromText, "+3", 73.0f / 190.0f},
        {&Lum1770TextConverters::hoursFromText, "30", 1.0f},
        {&Lum1770TextConverters::hoursFromText, "11.9", 11.0f / 23.0f},
        {&Lum1770TextConverters::hoursFromText, "-2", 0.0f},
        {&Lum1770TextConverters::minutesFromText, "59.9", 1.0f},
        {&Lum1770TextConverters::minutesFromText, "30", 30.0f / 59.0f},
        {&Lum1770TextConverters::minutesFromText, "75", 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (c.convert (c.text), c.expected) << c.text;
}

TEST (Lum1770TextConverters, LogIntervalIsClampedLikeTheOthers)
{
    // A logarithm of zero or of a negative interval has no value; longer than an hour is above 1.
    const std::pair<const char*, float> cases[] = {
        {"0", 0.0f},
        {"-5", 0.0f},
        {"0.05", 0.0f},
        {"0.1", 0.0f},
        {"3600", 1.0f},
        {"7200", 1.0f},
        {"1e30", 1.0f},
        {"1", (float)(std::log (10.0) / std::log (36000.0))},
        {"60", (float)(std::log (600.0) / std::log (36000.0))},
        {"2.5s", (float)(std::log (25.0) / std::log (36000.0))}};
    for (const auto& [text, expected] : cases)
    {
        const float value = Lum1770TextConverters::logFrequencyFromText (text);
        // Checked separately so that an infinite or missing value is reported as such, not just as
        // a wrong number.
        EXPECT_TRUE (std::isfinite (value)) << text;
        EXPECT_NEAR (value, expected, 1e-6f) << text;
    }
}

TEST (Lum1770TextConverters, TextThatIsNoNumberGivesNoValue)
{
    // NaN keeps unreadable text apart from a valid 0. A unit after the number is accepted
    // elsewhere, as in "-23 dB", but "1:30" and "12abc3" have further digits behind other
    // characters and must be refused by all four converters.
    float (*const converters[]) (const juce::String&) = {
        &Lum1770TextConverters::scaleDbFromText, &Lum1770TextConverters::hoursFromText,
        &Lum1770TextConverters::minutesFromText, &Lum1770TextConverters::logFrequencyFromText};
    for (auto* convert : converters)
        for (const char* text : {"abc", "-", "+", ".", "", "  ", "none", "1:30", "12abc3", "e5"})
            EXPECT_TRUE (std::isnan (convert (text))) << "\"" << text << "\"";
}
} // namespace
