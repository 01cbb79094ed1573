#include "platform/NativeWindowVisibility.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lumox::platform::NativeWindowVisibility
{

namespace
{
/** One connection for the module's questions (JUCE's own stays private to JUCE), closed when
    the module is unloaded: a host that loads and unloads the plug-in keeps no X connections.
    XCB hands the server's error for a window that went away back with the answer; Xlib would
    give it to the process's one error handler, which other threads (JUCE's among them) set and
    reset, and whose default ends the program. */
struct Connection
{
    Connection() : xcb (xcb_connect (nullptr, nullptr)) {}
    ~Connection() { xcb_disconnect (xcb); }
    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

    bool usable() const { return xcb_connection_has_error (xcb) == 0; }

    xcb_connection_t* const xcb;
    std::mutex lock;                        // one question at a time
    std::map<int, xcb_atom_t> managerAtoms; // per screen, asked once; under lock
};

Connection& connection()
{
    static Connection c;
    return c;
}

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype (&std::free)>;

/** The server's answer, or none when it answered with an error (which is freed). */
template <typename Reply> Owned<Reply> owned (Reply* reply, xcb_generic_error_t* error)
{
    std::free (error);
    return Owned<Reply> (reply, &std::free);
}

Owned<xcb_get_geometry_reply_t> reply (xcb_connection_t* c, xcb_get_geometry_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    auto* answer = xcb_get_geometry_reply (c, cookie, &error);
    return owned (answer, error);
}

Owned<xcb_get_window_attributes_reply_t> reply (xcb_connection_t* c,
                                                xcb_get_window_attributes_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    auto* answer = xcb_get_window_attributes_reply (c, cookie, &error);
    return owned (answer, error);
}

Owned<xcb_translate_coordinates_reply_t> reply (xcb_connection_t* c,
                                                xcb_translate_coordinates_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    auto* answer = xcb_translate_coordinates_reply (c, cookie, &error);
    return owned (answer, error);
}

Owned<xcb_query_tree_reply_t> treeOf (xcb_connection_t* c, xcb_window_t window)
{
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb_query_tree_reply (c, xcb_query_tree (c, window), &error);
    return owned (reply, error);
}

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

/** Where a window lies on the root: its geometry, with its origin translated there; asked at
    once, so that the two answers take one round trip. False when the server no longer knows
    the window. */
bool areaOnRoot (xcb_connection_t* c, xcb_window_t window, xcb_window_t root, Area& area)
{
    const auto geometryCookie = xcb_get_geometry (c, window);
    const auto originCookie = xcb_translate_coordinates (c, window, root, 0, 0);
    const auto geometry = reply (c, geometryCookie);
    const auto origin = reply (c, originCookie);
    if (geometry == nullptr || origin == nullptr)
        return false;
    area = {origin->dst_x, origin->dst_y, origin->dst_x + geometry->width,
            origin->dst_y + geometry->height};
    return true;
}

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

Area outerArea (const xcb_get_geometry_reply_t& g)
{
    return {g.x, g.y, g.x + g.width + 2 * g.border_width, g.y + g.height + 2 * g.border_width};
}

int screenNumberOf (xcb_connection_t* c, xcb_window_t root)
{
    int number = 0;
    for (auto it = xcb_setup_roots_iterator (xcb_get_setup (c)); it.rem > 0;
         xcb_screen_next (&it), ++number)
        if (it.data->root == root)
            return number;
    return 0;
}

xcb_atom_t managerAtomOf (Connection& connection, xcb_window_t root)
{
    const int screen = screenNumberOf (connection.xcb, root);
    const auto known = connection.managerAtoms.find (screen);
    if (known != connection.managerAtoms.end())
        return known->second;
    const auto name = "_NET_WM_CM_S" + std::to_string (screen);
    xcb_generic_error_t* error = nullptr;
    const auto atom =
        owned (xcb_intern_atom_reply (connection.xcb,
                                      xcb_intern_atom (connection.xcb, 0,
                                                       static_cast<std::uint16_t> (name.size()),
                                                       name.c_str()),
                                      &error),
               error);
    if (atom == nullptr)
        return XCB_ATOM_NONE;
    return connection.managerAtoms[screen] = atom->atom;
}

bool compositingManagerRuns (Connection& connection, xcb_window_t root)
{
    const auto atom = managerAtomOf (connection, root);
    if (atom == XCB_ATOM_NONE)
        return false;
    auto* c = connection.xcb;
    xcb_generic_error_t* error = nullptr;
    const auto owner =
        owned (xcb_get_selection_owner_reply (c, xcb_get_selection_owner (c, atom), &error), error);
    return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
}

/** The window's area on the root, cut to every window it sits in, and its top-level window (the
    child of the root it lies in); false when the server no longer knows one of them. */
bool visibleArea (xcb_connection_t* c, xcb_window_t window, xcb_window_t root, Area& area,
                  xcb_window_t& topLevel)
{
    if (!areaOnRoot (c, window, root, area))
        return false;
    topLevel = window;
    for (;;)
    {
        const auto tree = treeOf (c, topLevel);
        if (tree == nullptr)
            return false;
        const auto parent = tree->parent;
        Area parentArea;
        if (!areaOnRoot (c, parent, root, parentArea))
            return false;
        area = area.intersection (parentArea);
        if (parent == root)
            return true;
        topLevel = parent;
    }
}

/** Whether the windows stacked above the top-level window leave some of the area. */
bool leftUncovered (xcb_connection_t* c, xcb_window_t root, xcb_window_t topLevel, const Area& area)
{
    const auto tree = treeOf (c, root);
    if (tree == nullptr)
        return true;
    const auto* children = xcb_query_tree_children (tree.get());
    const int count = xcb_query_tree_children_length (tree.get());
    const auto first = std::find (children, children + count, topLevel);
    if (first == children + count)
        return true;
    // Asked all at once, answered in order: one round trip rather than two per window.
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    for (const auto* w = first + 1; w < children + count; ++w)
    {
        attributes.push_back (xcb_get_window_attributes (c, *w));
        geometries.push_back (xcb_get_geometry (c, *w));
    }
    std::vector<Area> left{area};
    for (size_t i = 0; i < attributes.size(); ++i)
    {
        const auto a = reply (c, attributes[i]);
        const auto g = reply (c, geometries[i]);
        if (a == nullptr || g == nullptr || left.empty())
            continue;
        if (a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT)
            left = uncovered (left, outerArea (*g));
    }
    return !left.empty();
}

xcb_window_t windowOf (void* nativeWindow)
{
    return static_cast<xcb_window_t> (reinterpret_cast<std::uintptr_t> (nativeWindow));
}
} // namespace

bool isOnScreen (void* nativeWindow)
{
    if (nativeWindow == nullptr)
        return false;
    auto& connectionToServer = connection();
    if (!connectionToServer.usable())
        return true;
    const std::lock_guard<std::mutex> lock (connectionToServer.lock);
    auto* c = connectionToServer.xcb;
    const auto window = windowOf (nativeWindow);
    const auto attributesCookie = xcb_get_window_attributes (c, window);
    const auto geometryCookie = xcb_get_geometry (c, window);
    const auto attributes = reply (c, attributesCookie);
    const auto geometry = reply (c, geometryCookie);
    // Gone: a window the host destroyed (with its parent) shows nothing.
    if (attributes == nullptr || geometry == nullptr)
        return false;
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    const auto root = geometry->root;
    Area area;
    xcb_window_t topLevel = 0;
    // A parent that went away mid-question is a window being reparented: asked again shortly.
    if (!visibleArea (c, window, root, area, topLevel))
        return true;
    if (area.isEmpty())
        return false;
    if (compositingManagerRuns (connectionToServer, root))
        return true;
    return leftUncovered (c, root, topLevel, area);
}

} // namespace lumox::platform::NativeWindowVisibility
