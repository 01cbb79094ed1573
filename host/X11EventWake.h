#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{

/**
    Keeps the program's X events moving. Xlib reads every event that has arrived while it
    waits for the answer to a request and queues them; the socket is then empty, and JUCE's
    loop, which waits on the socket, leaves those events queued until something else arrives.
    A window opened by a key while the pointer rests would keep areas unpainted (its exposure
    events wait in the queue). While events wait, a no-op message to the window wakes the loop.

    It looks on the window's vertical-blank ticks, which JUCE's window runs anyway: a timer of
    its own would wake the program as often again. Message thread.
*/
class X11EventWake
{
public:
    /** Watches for waiting events from now on; the message goes to that window. */
    explicit X11EventWake (juce::Component& window);

private:
    juce::VBlankAttachment m_tick;
};

} // namespace lumox::host
