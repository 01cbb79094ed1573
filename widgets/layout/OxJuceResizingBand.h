#pragma once

#include "widgets/controls/OxJuceControlWithHelpers.h"

#include <juce_events/juce_events.h>

namespace lumox
{

/**
    The outline that follows the pointer while the window's corner handle is dragged: a window
    of its own on the desktop (a temporary window, in front of the plug-in window), painted by
    JUCE's software renderer as three 1-pixel frames. It never enters the OpenGL tree.

    A 10 ms timer puts it on the desktop at its first tick and keeps it in front after that; the
    band's lock keeps a tick and hideBand apart. Message thread.
*/
class OxJuceResizingBand : public OxJuceControlWithHelpers, public juce::Timer
{
public:
    static constexpr int tickMs = 10;

    /** Takes no mouse input: the drag stays with the handle. Message thread. */
    explicit OxJuceResizingBand (const juce::String& name);
    ~OxJuceResizingBand() override;

    /** Starts the timer and repaints; the band reaches the desktop at the next tick. Message
        thread. */
    void showBand();

    /** Under the lock: stops the timer and takes the band off the desktop. Message thread. */
    void hideBand();

    /** Whether a tick has put the band on the desktop since it was last hidden. Message
        thread. */
    bool isOnDesktopNow() const;

    /** First tick: onto the desktop as a temporary window, shown in front; later ticks: back to
        the front when another window came over it. Message thread, under the lock. */
    void timerCallback() override;

    /** The whole bounds in grey (128, 128, 128), inset by 1 in light grey (211, 211, 211), inset
        by 2 in grey again. Message thread (software painting). */
    void paint (juce::Graphics& g) override;

    /** Nothing: the band is not drawn by OpenGL. Render thread. */
    void render (int) override {}

private:
    bool isInFront() const;

    bool m_onDesktop = false;
    juce::CriticalSection m_lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceResizingBand)
};

} // namespace lumox
