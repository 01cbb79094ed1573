#pragma once

namespace lumox::platform
{

/**
    Keeps a toolkit's X events moving. Xlib reads every event that arrives while any thread waits
    for the answer to a request on the connection and queues it; the socket is then empty, and a
    loop that waits on the socket (JUCE's) leaves those events queued until something else
    arrives. A rendering thread that shares the connection does that at every frame.
*/
namespace X11EventQueue
{
/** When events wait in the connection's queue, sends a message of no type to the window, which
    arrives through the socket and wakes the loop. The caller holds the connection's lock.
    Any thread. */
void wakeIfEventsQueued (void* display, void* window);

/** Whether events wait for the toolkit: queued, or on the socket and not read yet. The caller
    holds the connection's lock. Any thread. */
bool hasEventsWaiting (void* display);
} // namespace X11EventQueue

} // namespace lumox::platform
