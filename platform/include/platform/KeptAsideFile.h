#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace lumox::platform
{

/** Moves a settings file that cannot be read out of the way of a new one, beside it as
    "<name>.unreadable-N" (the first free N from 1), so that it is still there to look at or to
    put back. Answers the new name, or none when it could not be moved. Any thread. */
std::optional<juce::File> keepFileAside (const juce::File& file);

} // namespace lumox::platform
