#pragma once

// A new, empty folder under the system's temporary folder whose name no other process can take:
// the tests run in parallel processes, and names derived from a clock or a counter collide.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace lumox::testing
{

inline juce::File makeUniqueTempFolder (const juce::String& prefix)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    std::string pattern = base.getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();
    if (mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (pattern);
}

} // namespace lumox::testing
