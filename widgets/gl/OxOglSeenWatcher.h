#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lumox
{

/**
    Tells whether a component can be seen on screen, and reports each change. A component is
    seen when it has a size, it and every parent are visible, it sits on a native window, and the
    X server shows that window: a window that is unmapped, minimised, or inside a host window
    that was hidden or closed is not seen (hosts often keep the plug-in's window and hide one of
    its parents, which the plug-in's framework never learns). The watcher asks every
    checkIntervalMs and whenever check is called.

    Threads: message thread throughout.
*/
class OxOglSeenWatcher : private juce::Timer
{
public:
    static constexpr int checkIntervalMs = 40;

    /** Starts watching; the first report comes with the first check that finds the component
        seen. */
    OxOglSeenWatcher (juce::Component& component, std::function<void (bool seen)> seenChanged);
    ~OxOglSeenWatcher() override;

    /** Asks now and reports a change. */
    void check();

    /** Stops watching for good; the last report stands. */
    void stop();

    /** The state of the last check. */
    bool isSeen() const { return m_seen; }

    /** Whether the component can be seen now (see the class notes). */
    static bool isSeenNow (juce::Component& component);

private:
    void timerCallback() override { check(); }

    juce::Component& m_component;
    const std::function<void (bool)> m_seenChanged;
    bool m_seen = false;
    bool m_stopped = false;
};

} // namespace lumox
