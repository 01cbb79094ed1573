#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    The private commands between the standalone host program and the plug-in copy it loads,
    carried by the VST2 vendor-specific call: the marker in the index argument, the command in
    the value argument, command data behind the pointer and a flag in the float argument.
*/
namespace StandaloneWrapperProtocol
{
/** The index argument of every private call ('OXSW'); any other index makes a call a no-op. */
constexpr juce::int32 marker = 0x4F585357;

enum Command : juce::int32
{
    hostCmdAnalysisPassStart = 101,
    hostCmdRenderPassStart = 102,
    hostCmdAnalysisPassEnd = 103,
    hostCmdRenderPassEnd = 104,
    hostCmdQueryRenderBypassed = 105,
    hostCmdRenderedFile = 201,
    hostCmdQueryMenuOpen = 202,
    hostCmdOpenMenu = 203,
    hostCmdFileDetails = 204,
    hostCmdQueryChannelOrder = 205,
    hostCmdSetEditorBounds = 210,
    hostCmdQueryEditorWidth = 211,
    hostCmdQueryEditorHeight = 212,
    hostCmdSetFullScreen = 213,
    hostCmdQueryAlwaysOnTop = 214,
    hostCmdHostIsStandalone = 215,
    hostCmdTransportStarted = 216,
    hostCmdTransportStopped = 217,
};
} // namespace StandaloneWrapperProtocol

} // namespace lumox
