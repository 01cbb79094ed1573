#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace lumox
{

/**
    Tells whether any pixel of a component can be seen on screen, and reports each change. A
    component is seen when it has a size, it and every parent are visible, it sits on a native
    window, and the X server shows some of that window: a window that is unmapped, minimised,
    inside a host window that was hidden, closed or minimised, moved off the screen, or covered
    by other windows is not seen (hosts often keep the plug-in's window and hide one of its
    parents, which the plug-in's framework never learns).

    The component's side is asked on the message thread whenever it or a parent is moved,
    resized, shown or hidden, or gets another native window; the X server's side on a thread of
    the watcher's own, every checkIntervalMs and at once after each message-thread check. The
    server is not asked from the message thread, as that thread may stand still while the window
    is away: a host drives the plug-in's events from its own window's idle calls, which many
    hosts, JUCE's among them, stop while their window is minimised.

    Threads: construction and stop on the message thread; the reports come on the
    watcher's thread.
*/
class OxOglSeenWatcher : private juce::ComponentMovementWatcher
{
public:
    static constexpr int checkIntervalMs = 40;

    /** Starts watching; the first report comes with the first check that finds the component
        seen. */
    OxOglSeenWatcher (juce::Component& component, std::function<void (bool seen)> seenChanged);
    ~OxOglSeenWatcher() override;

    /** Stops watching for good; once it returns no report runs or will run, and the last report
        stands. */
    void stop();

private:
    /** Asks the component's side now; a change is reported at once. */
    void check();

    using ComponentMovementWatcher::componentMovedOrResized;
    void componentMovedOrResized (bool, bool) override { check(); }
    void componentPeerChanged() override { check(); }
    void componentVisibilityChanged() override { check(); }
    // Every parent's change, also one that leaves the component as showing as before (a parent
    // hidden while the window is minimised).
    void componentVisibilityChanged (juce::Component& changed) override
    {
        ComponentMovementWatcher::componentVisibilityChanged (changed);
        check();
    }
    void run();

    const std::function<void (bool)> m_seenChanged;
    std::mutex m_lock;
    std::condition_variable m_wake;
    void* m_window = nullptr; // the native window while the component's side is seen; under m_lock
    bool m_checkDue = false;  // under m_lock
    bool m_stopped = false;   // under m_lock
    std::thread m_thread;
};

} // namespace lumox
