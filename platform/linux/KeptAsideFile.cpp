#include "platform/KeptAsideFile.h"

#include <cstdio>

namespace lumox::platform
{

namespace
{
/** Kept-aside names tried before giving up on keeping an unreadable file. */
constexpr int maxKeptFiles = 1000;
} // namespace

std::optional<juce::File> keepFileAside (const juce::File& file)
{
    for (int n = 1; n <= maxKeptFiles; ++n)
    {
        const auto kept =
            file.getSiblingFile (file.getFileName() + ".unreadable-" + juce::String (n));
        if (kept.exists())
            continue;
        if (std::rename (file.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) ==
            0)
            return kept;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace lumox::platform
