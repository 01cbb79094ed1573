#pragma once

namespace lumox::platform
{

/**
    What the X server shows of a native window. The handle is the window's id as JUCE's peer gives
    it. Any thread: the module asks over a connection of its own, one question at a time.
*/
namespace NativeWindowVisibility
{
/** Whether any pixel of the window can be seen now: it and every window above it up to the root
    are mapped (a window that is unmapped, minimised, or inside a host window that was hidden,
    closed or minimised is not), some of it lies on the screen inside every window it sits in,
    and the windows stacked above its top-level window leave some of that uncovered. A null
    handle is not seen. With a compositing manager running, windows below others may
    still be shown (previews, translucency), so there covering is not counted. A window the
    server no longer knows is not seen; one whose parents change while it is asked, and every
    window without a display to ask, counts as seen. */
bool isOnScreen (void* nativeWindow);
} // namespace NativeWindowVisibility

} // namespace lumox::platform
