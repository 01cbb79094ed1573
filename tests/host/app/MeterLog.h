#pragma once

// The meter's own CSV log as the host tests read it: a column's value in each row the meter
// inside the host program has written, in the order written.

#include "processor/base/RegistrySettings.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumox::testing
{

/** Has the meter log a row every interval (seconds) into its default folder under the test's
    home; answers whether the settings were written. */
inline bool enableMeterLog (float intervalSeconds)
{
    // The setting is logarithmic: 36000^value / 10 seconds.
    return lumox::writeProductBinary ("CSVLogOnOff", 1.0f) &&
           lumox::writeProductBinary ("LogFrequency",
                                      std::log (intervalSeconds * 10.0f) / std::log (36000.0f));
}

/** The meter's log folder under that home. */
inline juce::File meterLogFolder (const juce::File& home)
{
    return home.getChildFile ("Documents/ORVEX Audio/Lumox");
}

/** That column's value in every row of the folder's CSV logs, file by file (the header lines
    left out). */
inline std::vector<float> loggedColumn (const juce::File& folder, const juce::String& name)
{
    std::vector<float> values;
    for (const auto& log : folder.findChildFiles (juce::File::findFiles, false, "*.csv"))
    {
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        lines.removeEmptyStrings();
        juce::StringArray header;
        header.addTokens (lines[0], ",", {});
        const int column = header.indexOf (name);
        for (int i = 1; i < lines.size() && column >= 0; ++i)
        {
            juce::StringArray row;
            row.addTokens (lines[i], ",", {});
            // Each run that writes to the day's file starts with the header again.
            const auto field = row[column].trim();
            if (field.isNotEmpty() && field.containsOnly ("+-.0123456789"))
                values.push_back (field.getFloatValue());
        }
    }
    return values;
}

/** The "I Loudness" value of every row of the folder's CSV logs. */
inline std::vector<float> integratedLoudnessRows (const juce::File& folder)
{
    return loggedColumn (folder, "I Loudness");
}

/** Whether one of the values from the index on reads that loudness, to 0.1 LU. */
inline bool readsLoudness (const std::vector<float>& values, size_t from, float loudness)
{
    for (size_t i = from; i < values.size(); ++i)
        if (std::abs (values[i] - loudness) < 0.1f)
            return true;
    return false;
}

/** The largest of the values from the index on; -1000 without one. */
inline float largestFrom (const std::vector<float>& values, size_t from)
{
    float largest = -1000.0f;
    for (size_t i = from; i < values.size(); ++i)
        largest = std::max (largest, values[i]);
    return largest;
}

} // namespace lumox::testing
