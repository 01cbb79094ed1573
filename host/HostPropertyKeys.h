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
/** The index of the routing preset chosen for the 5.1 and the 7.1 plug-in copy. */
inline constexpr const char* routing51 = "Routing51";
inline constexpr const char* routing71 = "Routing71";
} // namespace HostPropertyKeys

} // namespace lumox::host
