#pragma once

// The meter's own CSV log as the host tests read it: the integrated loudness of each row the
// meter inside the host program has written, in the order written.

#include "processor/base/RegistrySettings.h"

#include <juce_core/juce_core.h>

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

/** The "I Loudness" value of every row of the folder's CSV logs, file by file. */
inline std::vector<float> integratedLoudnessRows (const juce::File& folder)
{
    std::vector<float> values;
    for (const auto& log : folder.findChildFiles (juce::File::findFiles, false, "*.csv"))
    {
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        lines.removeEmptyStrings();
        juce::StringArray header;
        header.addTokens (lines[0], ",", {});
        const int column = header.indexOf ("I Loudness");
        for (int i = 1; i < lines.size() && column >= 0; ++i)
        {
            juce::StringArray row;
            row.addTokens (lines[i], ",", {});
            if (column < row.size())
                values.push_back (row[column].getFloatValue());
        }
    }
    return values;
}

/** Whether one of the values from the index on reads that loudness, to 0.1 LU. */
inline bool readsLoudness (const std::vector<float>& values, size_t from, float loudness)
{
    for (size_t i = from; i < values.size(); ++i)
        if (std::abs (values[i] - loudness) < 0.1f)
            return true;
    return false;
}

} // namespace lumox::testing
