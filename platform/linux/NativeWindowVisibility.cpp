#include "platform/NativeWindowVisibility.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace lumox::platform::NativeWindowVisibility
{

namespace
{
/** One connection for the module's questions (JUCE's own stays private to JUCE), closed when
    the module is unloaded: a host that loads and unloads the plug-in keeps no X connections. */
struct Connection
{
    Connection() : display (XOpenDisplay (nullptr)) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

    Display* const display;
};

Display* display()
{
    static const Connection connection;
    return connection.display;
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
