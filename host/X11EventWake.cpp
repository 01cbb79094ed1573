/*
 * Calls wakeForQueuedEvents on each vertical-blank tick; window is captured by reference.
 */
#include "host/X11EventWake.h"

#include "widgets/gl/QueuedEventWake.h"

namespace lumox::host
{

X11EventWake::X11EventWake (juce::Component& window)
    : m_tick (&window, [&window] { wakeForQueuedEvents (window); })
{
}

} // namespace lumox::host
