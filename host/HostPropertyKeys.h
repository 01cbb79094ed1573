#pragma once

namespace lumox::host
{

/** The keys of the host's properties file, in one place. */
namespace HostPropertyKeys
{
/** JUCE's window-state text of the main window. */
inline constexpr const char* mainWindowPos = "mainWindowPos";
/** JUCE's window-state text of the channel routing window. */
inline constexpr const char* inputMatrixWindowPos = "InputMatrixWindowPos";
} // namespace HostPropertyKeys

} // namespace lumox::host
