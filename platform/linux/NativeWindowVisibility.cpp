#include "platform/NativeWindowVisibility.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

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
    std::mutex lock; // Xlib leaves a connection to one thread at a time
};

Connection& connection()
{
    static Connection c;
    return c;
}

/** A window that goes away while it is asked about makes the server answer with an error, which
    the process's error handler would see (some toolkits end the program on errors they did not
    expect): the questions run with a handler that only notes it. */
class ErrorTrap
{
public:
    ErrorTrap() : m_previous (XSetErrorHandler (&note)) {}
    ~ErrorTrap() { XSetErrorHandler (m_previous); }
    ErrorTrap (const ErrorTrap&) = delete;
    ErrorTrap& operator= (const ErrorTrap&) = delete;

private:
    static int note (Display*, XErrorEvent*) { return 0; }

    XErrorHandler m_previous;
};

struct Area
{
    int left = 0, top = 0, right = 0, bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }

    Area intersection (const Area& other) const
    {
        return {std::max (left, other.left), std::max (top, other.top),
                std::min (right, other.right), std::min (bottom, other.bottom)};
    }
};

/** The parts of the areas that the cover leaves. */
std::vector<Area> uncovered (const std::vector<Area>& areas, const Area& cover)
{
    std::vector<Area> left;
    for (const auto& a : areas)
    {
        const auto overlap = a.intersection (cover);
        if (overlap.isEmpty())
        {
            left.push_back (a);
            continue;
        }
        // Above, below, then left and right of the overlap.
        const Area parts[] = {{a.left, a.top, a.right, overlap.top},
                              {a.left, overlap.bottom, a.right, a.bottom},
                              {a.left, overlap.top, overlap.left, overlap.bottom},
                              {overlap.right, overlap.top, a.right, overlap.bottom}};
        for (const auto& p : parts)
            if (!p.isEmpty())
                left.push_back (p);
    }
    return left;
}

Area outerArea (const XWindowAttributes& a)
{
    return {a.x, a.y, a.x + a.width + 2 * a.border_width, a.y + a.height + 2 * a.border_width};
}

bool parentOf (Display* d, Window window, Window& parent)
{
    Window root = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, window, &root, &parent, &children, &count) == 0)
        return false;
    if (children != nullptr)
        XFree (children);
    return true;
}

bool compositingManagerRuns (Display* d, int screen)
{
    const auto name = "_NET_WM_CM_S" + std::to_string (screen);
    const Atom selection = XInternAtom (d, name.c_str(), False);
    return selection != None && XGetSelectionOwner (d, selection) != None;
}

/** The window's area on the root, cut to every window it sits in, and its top-level window (the
    child of the root it lies in); false when the server no longer knows one of them. */
bool visibleArea (Display* d, Window window, const XWindowAttributes& attributes, Area& area,
                  Window& topLevel)
{
    int x = 0, y = 0;
    Window child = 0;
    if (XTranslateCoordinates (d, window, attributes.root, 0, 0, &x, &y, &child) == 0)
        return false;
    area = {x, y, x + attributes.width, y + attributes.height};
    topLevel = window;
    for (;;)
    {
        Window parent = 0;
        if (!parentOf (d, topLevel, parent))
            return false;
        XWindowAttributes p{};
        if (XGetWindowAttributes (d, parent, &p) == 0)
            return false;
        int px = 0, py = 0;
        if (XTranslateCoordinates (d, parent, attributes.root, 0, 0, &px, &py, &child) == 0)
            return false;
        area = area.intersection ({px, py, px + p.width, py + p.height});
        if (parent == attributes.root)
            return true;
        topLevel = parent;
    }
}

/** Whether the windows stacked above the top-level window leave some of the area. */
bool leftUncovered (Display* d, Window root, Window topLevel, const Area& area)
{
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, root, &rootReturn, &parent, &children, &count) == 0)
        return true;
    std::vector<Area> left{area};
    bool above = false;
    for (unsigned int i = 0; i < count && !left.empty(); ++i)
    {
        if (children[i] == topLevel)
        {
            above = true;
            continue;
        }
        XWindowAttributes a{};
        if (!above || XGetWindowAttributes (d, children[i], &a) == 0)
            continue;
        if (a.map_state == IsViewable && a.c_class == InputOutput)
            left = uncovered (left, outerArea (a));
    }
    if (children != nullptr)
        XFree (children);
    return !left.empty();
}

Window windowOf (void* nativeWindow)
{
    return (Window) reinterpret_cast<std::uintptr_t> (nativeWindow);
}
} // namespace

bool isOnScreen (void* nativeWindow)
{
    if (nativeWindow == nullptr)
        return false;
    auto& c = connection();
    if (c.display == nullptr)
        return true;
    const std::lock_guard<std::mutex> lock (c.lock);
    const ErrorTrap trap;
    auto* d = c.display;
    const auto window = windowOf (nativeWindow);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes (d, window, &attributes) == 0)
        return true;
    if (attributes.map_state != IsViewable)
        return false;
    Area area;
    Window topLevel = 0;
    if (!visibleArea (d, window, attributes, area, topLevel))
        return true;
    if (area.isEmpty())
        return false;
    if (compositingManagerRuns (d, XScreenNumberOfScreen (attributes.screen)))
        return true;
    return leftUncovered (d, attributes.root, topLevel, area);
}

} // namespace lumox::platform::NativeWindowVisibility
