#include "platform/NativeWindowVisibility.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace lumox::platform::NativeWindowVisibility
{

namespace
{
/** One connection for the process's questions; JUCE's own stays private to JUCE. */
Display* display()
{
    static Display* const connection = XOpenDisplay (nullptr);
    return connection;
}
} // namespace

bool isViewable (void* nativeWindow)
{
    if (nativeWindow == nullptr)
        return false;
    auto* d = display();
    if (d == nullptr)
        return true;
    XWindowAttributes attributes{};
    const auto window = (Window) reinterpret_cast<std::uintptr_t> (nativeWindow);
    if (XGetWindowAttributes (d, window, &attributes) == 0)
        return true;
    return attributes.map_state == IsViewable;
}

} // namespace lumox::platform::NativeWindowVisibility
