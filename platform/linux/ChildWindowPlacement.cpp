#include "platform/ChildWindowPlacement.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace lumox::platform
{

namespace
{
Display* displayOf (void* d)
{
    return static_cast<Display*> (d);
}

/** Whether the event tells of a child of the window changing place, size or parent. */
bool concernsPlacement (const XEvent& event)
{
    return event.type == ConfigureNotify || event.type == MapNotify || event.type == ReparentNotify;
}
} // namespace

ChildWindowPlacement::ChildWindowPlacement (void* nativeWindow)
    : m_window ((unsigned long)reinterpret_cast<std::uintptr_t> (nativeWindow))
{
    if (m_window == 0)
        return;
    m_display = XOpenDisplay (nullptr);
    if (m_display == nullptr)
        return;
    XSelectInput (displayOf (m_display), m_window, SubstructureNotifyMask);
    XFlush (displayOf (m_display));
}

ChildWindowPlacement::~ChildWindowPlacement()
{
    if (m_display != nullptr)
        XCloseDisplay (displayOf (m_display));
}

int ChildWindowPlacement::getFileDescriptor() const
{
    return m_display != nullptr ? ConnectionNumber (displayOf (m_display)) : -1;
}

void ChildWindowPlacement::setPosition (int x, int y)
{
    m_x = x;
    m_y = y;
    placeChildren();
    handlePendingEvents();
}

void ChildWindowPlacement::handlePendingEvents()
{
    auto* d = displayOf (m_display);
    if (d == nullptr)
        return;
    // Placing asks the server and may queue more events meanwhile: read until none wait, so
    // the descriptor tells of the next one.
    while (XPending (d) > 0)
    {
        bool moved = false;
        while (XPending (d) > 0)
        {
            XEvent event;
            XNextEvent (d, &event);
            moved = moved || concernsPlacement (event);
        }
        if (moved)
            placeChildren();
    }
}

void ChildWindowPlacement::placeChildren()
{
    auto* d = displayOf (m_display);
    if (d == nullptr)
        return;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, m_window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
    {
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        if (XGetGeometry (d, children[i], &root, &x, &y, &width, &height, &border, &depth) != 0 &&
            (x != m_x || y != m_y))
            XMoveWindow (d, children[i], m_x, m_y);
    }
    if (children != nullptr)
        XFree (children);
    XFlush (d);
}

} // namespace lumox::platform
