/*
 * Changes and reads window manager state for native windows over an X connection of its own.
 * Always-on-top, full screen and maximised go as requests through changeState() to the root
 * window, and the window manager decides whether to honour them. readStates() reads the state back
 * from the window's property, so a change may not show there straight after the request. The
 * maximise box works differently: setMaximiseBox() rewrites the window's Motif hints directly.
 */
#include "platform/WindowManagerHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstring>

namespace lumox::platform::WindowManagerHints
{

namespace
{
constexpr unsigned long motifFunctions = 1, motifDecorations = 2;
constexpr unsigned long motifFunctionMaximise = 0x10, motifDecorationMaximise = 0x40;
constexpr long netWmStateRemove = 0, netWmStateAdd = 1;

/** The hints as the window manager reads them: five 32-bit fields in longs. */
struct MotifHints
{
    unsigned long flags = 0, functions = 0, decorations = 0;
    long inputMode = 0;
    unsigned long status = 0;
};

/** One connection for the process's hint changes; JUCE's own stays private to JUCE. */
Display* display()
{
    // Opened on first use and never closed. If that fails, the null stays for the life of the
    // process, so the callers' null checks turn each later call into a no-op.
    static Display* const connection = XOpenDisplay (nullptr);
    return connection;
}

Window windowOf (void* nativeWindow)
{
    return (Window) reinterpret_cast<std::uintptr_t> (nativeWindow);
}

bool readMotifHints (Display* d, Window w, MotifHints& hints)
{
    const Atom atom = XInternAtom (d, "_MOTIF_WM_HINTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (d, w, atom, 0, 5, False, AnyPropertyType, &type, &format, &count,
                            &remaining, &data) != Success)
        return false;
    const bool found = data != nullptr && format == 32 && count >= 3;
    // Xlib hands out format 32 items as longs, eight bytes each on 64-bit Linux. A property of
    // three items copies 24 bytes there and leaves inputMode and status at zero.
    if (found)
        std::memcpy (&hints, data, sizeof (unsigned long) * (count < 5 ? count : 5));
    if (data != nullptr)
        XFree (data);
    return found;
}
/** A mapped window's state is changed by asking the window manager through the root window;
    one request changes one state or two. */
void changeState (void* nativeWindow, const char* stateName, bool on,
                  const char* secondStateName = nullptr)
{
    auto* d = display();
    if (d == nullptr || nativeWindow == nullptr)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowOf (nativeWindow);
    event.xclient.message_type = XInternAtom (d, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? netWmStateAdd : netWmStateRemove;
    // The state atoms go into l[1] and l[2]. Without a second name l[2] stays zero from the
    // initialiser, which means no second state.
    event.xclient.data.l[1] = (long)XInternAtom (d, stateName, False);
    if (secondStateName != nullptr)
        event.xclient.data.l[2] = (long)XInternAtom (d, secondStateName, False);
    event.xclient.data.l[3] = 1; // a normal application asks
    // The window manager listens on the root window with these masks; sent to the window itself,
    // the request would not reach it.
    XSendEvent (d, DefaultRootWindow (d), False, SubstructureRedirectMask | SubstructureNotifyMask,
                &event);
    // No event loop runs on this connection here, so the request could otherwise sit in Xlib's
    // output buffer.
    XFlush (d);
}

} // namespace

void setAlwaysOnTop (void* nativeWindow, bool onTop)
{
    changeState (nativeWindow, "_NET_WM_STATE_ABOVE", onTop);
}

void setFullScreen (void* nativeWindow, bool fullScreen)
{
    changeState (nativeWindow, "_NET_WM_STATE_FULLSCREEN", fullScreen);
}

void setMaximised (void* nativeWindow, bool maximised)
{
    changeState (nativeWindow, "_NET_WM_STATE_MAXIMIZED_HORZ", maximised,
                 "_NET_WM_STATE_MAXIMIZED_VERT");
}

States readStates (void* nativeWindow)
{
    States found;
    auto* d = display();
    if (d == nullptr || nativeWindow == nullptr)
        return found;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 atoms. A missing property, or one of another type, gives a count of zero
    // and so no states.
    if (XGetWindowProperty (d, windowOf (nativeWindow), XInternAtom (d, "_NET_WM_STATE", False), 0,
                            64, False, XA_ATOM, &type, &format, &count, &remaining,
                            &data) != Success)
        return found;
    const Atom fullScreen = XInternAtom (d, "_NET_WM_STATE_FULLSCREEN", False);
    const Atom horizontal = XInternAtom (d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    const Atom vertical = XInternAtom (d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    bool maximisedHorizontally = false, maximisedVertically = false;
    const auto* states = reinterpret_cast<const Atom*> (data);
    for (unsigned long i = 0; data != nullptr && format == 32 && i < count; ++i)
    {
        found.fullScreen = found.fullScreen || states[i] == fullScreen;
        maximisedHorizontally = maximisedHorizontally || states[i] == horizontal;
        maximisedVertically = maximisedVertically || states[i] == vertical;
    }
    // Maximised in one direction only does not count as maximised.
    found.maximised = maximisedHorizontally && maximisedVertically;
    if (data != nullptr)
        XFree (data);
    return found;
}

void setMaximiseBox (void* nativeWindow, bool enabled)
{
    auto* d = display();
    if (d == nullptr || nativeWindow == nullptr)
        return;
    const Window w = windowOf (nativeWindow);
    MotifHints hints;
    if (!readMotifHints (d, w, hints))
        return; // a window without hints has every box already
    // The flag bits mark which fields are valid; without them the window manager ignores the two
    // masks changed below.
    hints.flags |= motifFunctions | motifDecorations;
    if (enabled)
    {
        hints.functions |= motifFunctionMaximise;
        hints.decorations |= motifDecorationMaximise;
    }
    else
    {
        // Only the maximise bit goes: functions 0x3e becomes 0x2e, and decorations 0x7e becomes
        // 0x3e.
        hints.functions &= ~motifFunctionMaximise;
        hints.decorations &= ~motifDecorationMaximise;
    }
    const Atom atom = XInternAtom (d, "_MOTIF_WM_HINTS", False);
    XChangeProperty (d, w, atom, atom, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&hints), 5);
    XFlush (d);
}

} // namespace lumox::platform::WindowManagerHints
