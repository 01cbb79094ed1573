#include "platform/X11EventQueue.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace lumox::platform::X11EventQueue
{

void wakeIfEventsQueued (void* display, void* window)
{
    auto* d = static_cast<Display*> (display);
    if (d == nullptr || window == nullptr || XEventsQueued (d, QueuedAlready) == 0)
        return;
    // A client message of no type: the toolkit ignores it, but it arrives through the socket.
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) reinterpret_cast<std::uintptr_t> (window);
    wake.xclient.format = 32;
    XSendEvent (d, wake.xclient.window, False, NoEventMask, &wake);
    XFlush (d);
}

bool hasEventsWaiting (void* display)
{
    auto* d = static_cast<Display*> (display);
    return d != nullptr && XEventsQueued (d, QueuedAfterReading) > 0;
}

} // namespace lumox::platform::X11EventQueue
