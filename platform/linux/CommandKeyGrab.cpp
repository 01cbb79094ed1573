/*
 * Grabs key combinations on a native window over an X connection of its own and hands them out as
 * a list. Presses of the combinations given to add wait in the connection's queue until
 * takePressed empties it, while heldModifiers asks the server for the state at that moment.
 * Without a window or a display there is no connection: add does nothing, and the two queries
 * return empty results.
 */
#include "platform/CommandKeyGrab.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdint>

namespace lumox::platform
{

namespace
{
Display* displayOf (void* d)
{
    return static_cast<Display*> (d);
}

unsigned int maskOf (const CommandKeyGrab::Key& key)
{
    return (key.ctrl ? ControlMask : 0u) | (key.shift ? ShiftMask : 0u) | (key.alt ? Mod1Mask : 0u);
}
} // namespace

CommandKeyGrab::CommandKeyGrab (void* nativeWindow)
    : m_window ((unsigned long)reinterpret_cast<std::uintptr_t> (nativeWindow))
{
    if (m_window != 0)
        m_display = XOpenDisplay (nullptr);
}

CommandKeyGrab::~CommandKeyGrab()
{
    if (m_display != nullptr)
        XCloseDisplay (displayOf (m_display)); // ends this connection's grabs
}

// Letters are looked up in lower case, so 'S' and 's' both give XK_s, the symbol takePressed
// reports. Escape is handled apart because its X name is a word, not a single character.
unsigned long CommandKeyGrab::keySymbolOf (int character)
{
    if (character == 0x1b)
        return XK_Escape;
    const char text[2] = {
        (char)(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character), 0};
    return XStringToKeysym (text);
}

// X compares a grab's modifiers exactly, so one combination takes four grabs: Ctrl+S alone, with
// Lock, with Mod2 and with both. A symbol that no key of the keyboard produces is ignored.
void CommandKeyGrab::add (const Key& key)
{
    auto* d = displayOf (m_display);
    if (d == nullptr)
        return;
    const auto code = XKeysymToKeycode (d, key.keySymbol);
    if (code == 0)
        return;
    // Caps Lock (LockMask) and Num Lock (usually Mod2) must not hide the key.
    for (const unsigned int locks :
         {0u, (unsigned int)LockMask, (unsigned int)Mod2Mask, (unsigned int)(LockMask | Mod2Mask)})
        XGrabKey (d, code, maskOf (key) | locks, m_window, False, GrabModeAsync, GrabModeAsync);
    XSelectInput (d, m_window, KeyPressMask);
    XFlush (d);
}

std::vector<CommandKeyGrab::Key> CommandKeyGrab::takePressed()
{
    std::vector<Key> pressed;
    auto* d = displayOf (m_display);
    if (d == nullptr)
        return pressed;
    while (XPending (d) > 0)
    {
        XEvent event;
        XNextEvent (d, &event);
        // Other events, such as key releases, are read and dropped.
        if (event.type != KeyPress)
            continue;
        Key key;
        // Index 0 is the key's symbol without Shift: Ctrl+Shift+S gives XK_s with shift set, not
        // XK_S. The lock bits in the state are left out.
        key.keySymbol = XLookupKeysym (&event.xkey, 0);
        key.ctrl = (event.xkey.state & ControlMask) != 0;
        key.shift = (event.xkey.state & ShiftMask) != 0;
        key.alt = (event.xkey.state & Mod1Mask) != 0;
        pressed.push_back (key);
    }
    return pressed;
}

CommandKeyGrab::Key CommandKeyGrab::heldModifiers() const
{
    Key held;
    auto* d = displayOf (m_display);
    if (d == nullptr)
        return held;
    ::Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask = 0;
    // False when the pointer is on another screen; no modifier is then reported as held.
    if (!XQueryPointer (d, DefaultRootWindow (d), &root, &child, &rootX, &rootY, &x, &y, &mask))
        return held;
    held.ctrl = (mask & ControlMask) != 0;
    held.shift = (mask & ShiftMask) != 0;
    held.alt = (mask & Mod1Mask) != 0;
    return held;
}

} // namespace lumox::platform
