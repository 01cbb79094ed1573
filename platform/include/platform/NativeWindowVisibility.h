#pragma once

namespace lumox::platform
{

/**
    What the X server shows of a native window. The handle is the window's id as JUCE's peer gives
    it. Message thread.
*/
namespace NativeWindowVisibility
{
/** Whether the window can be seen now: it and every window above it up to the root are mapped.
    A window that is unmapped, minimised (the window manager unmaps it), or inside a host window
    that was hidden or closed is not viewable. A null handle is not; without a display to ask,
    every window counts as viewable, so that nothing stops drawing on a guess. */
bool isViewable (void* nativeWindow);
} // namespace NativeWindowVisibility

} // namespace lumox::platform
