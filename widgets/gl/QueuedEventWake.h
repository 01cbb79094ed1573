#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox
{

/** Wakes JUCE's event loop when X events wait in its connection's queue: any request on the
    shared connection (the render thread's, a window's own) queues the events that arrive
    meanwhile, and with frames drawn only when asked for, nothing else may come to wake the loop
    for them (a release left there for long makes a click a drag). The message goes to the
    component's native window. Message thread. */
void wakeForQueuedEvents (juce::Component& component);

/** Whether X events wait for JUCE's loop on its connection, read or not. Message thread. */
bool hasWaitingEvents();

} // namespace lumox
