/*
 * Holds the children of a native window at one stored position, and resizes them on request, over
 * an X connection of its own. The constructor subscribes to events about the window's children;
 * when the descriptor turns readable, handlePendingEvents reads them and puts moved children back.
 * The public calls that query the server also end by draining the queue, because Xlib may read
 * events while it waits for an answer and leave the socket empty. With a null window or no
 * display, m_display stays null: the descriptor is -1, sizes are 0, and the other calls reach no
 * server.
 */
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

/** Calls visit (child, x, y, width, height) for the window's children until it answers false;
    answers whether the children could be listed. */
template <typename Visit> bool forEachChild (Display* d, Window window, Visit visit)
{
    if (d == nullptr)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, window, &root, &parent, &children, &count) == 0)
        return false;
    for (unsigned int i = 0; i < count; ++i)
    {
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        // A child whose geometry cannot be read is passed over without calling visit, and the
        // listing goes on.
        if (XGetGeometry (d, children[i], &root, &x, &y, &width, &height, &border, &depth) != 0 &&
            !visit (children[i], x, y, (int)width, (int)height))
            break;
    }
    // The list is Xlib's allocation, and null when the window has no children.
    if (children != nullptr)
        XFree (children);
    return true;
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
    // Reports changes to the window's children, not to the window itself. The flush sends the
    // request now, since no call that waits for an answer follows it.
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
    // Stored before placing, since later events put the children back at these values.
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
        // One pass over a burst: five ConfigureNotify events lead to a single placing.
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
    const bool listed = forEachChild (d, m_window,
                                      [&] (Window child, int x, int y, int, int)
                                      {
                                          // A child already in place gets no request, so the
                                          // ConfigureNotify that a move brings back finds nothing
                                          // to do and the exchange ends.
                                          if (x != m_x || y != m_y)
                                              XMoveWindow (d, child, m_x, m_y);
                                          return true;
                                      });
    if (listed)
        XFlush (d);
}

void ChildWindowPlacement::resizeChildren (int width, int height)
{
    auto* d = displayOf (m_display);
    // X refuses a size of zero, and a negative one would become huge in the unsigned casts below.
    if (width <= 0 || height <= 0)
        return;
    const bool listed =
        forEachChild (d, m_window,
                      [&] (Window child, int, int, int w, int h)
                      {
                          if (w != width || h != height)
                              XResizeWindow (d, child, (unsigned int)width, (unsigned int)height);
                          return true;
                      });
    if (listed)
        XFlush (d);
    handlePendingEvents();
}

// Stops at the first child listed, the lowest in stacking order; both sizes stay 0 when there is
// none.
void ChildWindowPlacement::getFirstChildSize (int& width, int& height)
{
    width = height = 0;
    forEachChild (displayOf (m_display), m_window,
                  [&] (Window, int, int, int w, int h)
                  {
                      width = w;
                      height = h;
                      return false;
                  });
    handlePendingEvents();
}

} // namespace lumox::platform
