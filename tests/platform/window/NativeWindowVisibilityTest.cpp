// What the X server shows of a window, asked as the meter's seen watcher asks it: windows of a
// connection of the test's own, placed outside the window manager's reach (override-redirect), so
// that each change is in place once the server has answered a round trip.

#include "platform/NativeWindowVisibility.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

using lumox::platform::NativeWindowVisibility::isOnScreen;

namespace
{
struct NativeWindowVisibilityTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_EQ (xcb_connection_has_error (c), 0)
            << "no X display to ask (outside cause: the X server did not start)";
        screen = xcb_setup_roots_iterator (xcb_get_setup (c)).data;
    }

    // Needed even if connecting failed, since xcb_connect then still returns an object to be
    // released.
    void TearDown() override { xcb_disconnect (c); }

    // The window starts unmapped and has no border, so its area is exactly the given size.
    xcb_window_t makeWindow (int x, int y, int width, int height)
    {
        const auto window = xcb_generate_id (c);
        const std::uint32_t values[] = {1}; // override-redirect
        xcb_create_window (c, XCB_COPY_FROM_PARENT, window, screen->root, (std::int16_t)x,
                           (std::int16_t)y, (std::uint16_t)width, (std::uint16_t)height, 0,
                           XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                           XCB_CW_OVERRIDE_REDIRECT, values);
        return window;
    }

    void moveTo (xcb_window_t window, int x, int y)
    {
        // The values must stand in the order of the mask bits, x before y. Negative positions
        // travel as their unsigned bit pattern.
        const std::uint32_t values[] = {(std::uint32_t)x, (std::uint32_t)y};
        xcb_configure_window (c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    }

    /** Whether the window is seen once the server has carried out every request sent before. */
    bool seen (xcb_window_t window)
    {
        // The focus does not matter. The server handles a connection's requests in order, so once
        // this reply arrives the earlier ones are done; without the wait, the question below could
        // overtake them. The reply is the caller's to free.
        std::free (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr));
        return isOnScreen (reinterpret_cast<void*> ((std::uintptr_t)window));
    }

    xcb_connection_t* c = xcb_connect (nullptr, nullptr);
    xcb_screen_t* screen = nullptr;
};
} // namespace

TEST_F (NativeWindowVisibilityTest, AWindowIsSeenWhileSomeOfItIsMappedOnTheScreenAndUncovered)
{
    EXPECT_FALSE (isOnScreen (nullptr));
    const auto window = makeWindow (100, 100, 200, 150);
    EXPECT_FALSE (seen (window)) << "never mapped";
    xcb_map_window (c, window);
    EXPECT_TRUE (seen (window)) << "mapped";

    // Covers 90 to 310 across and 90 to 260 down, more than the window's 100 to 300 and 100 to
    // 250. A new window is stacked on top of its siblings.
    const auto cover = makeWindow (90, 90, 220, 170);
    xcb_map_window (c, cover);
    EXPECT_FALSE (seen (window)) << "wholly covered by a window stacked above it";
    moveTo (cover, 200, 90);
    EXPECT_TRUE (seen (window)) << "half covered";
    xcb_unmap_window (c, cover);

    // The window now spans -400 to -200 across; at -100 below it reaches to 100, so half of it
    // shows.
    moveTo (window, -400, 100);
    EXPECT_FALSE (seen (window)) << "off the screen";
    moveTo (window, -100, 100);
    EXPECT_TRUE (seen (window)) << "partly on the screen";

    xcb_unmap_window (c, window);
    EXPECT_FALSE (seen (window)) << "unmapped";
}

TEST_F (NativeWindowVisibilityTest, AWindowInsideAnotherIsSeenOnlyThroughItAndNotOnceDestroyed)
{
    const auto parent = makeWindow (100, 100, 200, 150);
    const auto child = xcb_generate_id (c);
    // Override-redirect is not needed here, because window managers handle only children of the
    // root window.
    xcb_create_window (c, XCB_COPY_FROM_PARENT, child, parent, 0, 0, 100, 100, 0,
                       XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window (c, child);
    EXPECT_FALSE (seen (child)) << "its parent is not mapped";
    xcb_map_window (c, parent);
    EXPECT_TRUE (seen (child)) << "it and its parent are mapped";

    // Positions count from the parent, which is 200 wide: at 250 nothing is left inside it, at 150
    // a strip of 50 is.
    moveTo (child, 250, 0);
    EXPECT_FALSE (seen (child)) << "outside its parent's area";
    moveTo (child, 150, 0);
    EXPECT_TRUE (seen (child)) << "partly inside its parent";

    xcb_destroy_window (c, parent);
    // The server destroys children with their parent, so this asks about an id that no longer
    // names a window.
    EXPECT_FALSE (seen (child)) << "destroyed with its parent";
}
