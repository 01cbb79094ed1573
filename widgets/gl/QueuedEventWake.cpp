// The X declarations of JUCE's window system come with its module header only when asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "widgets/gl/QueuedEventWake.h"

#include "platform/X11EventQueue.h"

namespace lumox
{

void wakeForQueuedEvents (juce::Component& component)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* peer = component.getPeer();
    if (windowSystem == nullptr || peer == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    platform::X11EventQueue::wakeIfEventsQueued (windowSystem->getDisplay(),
                                                 peer->getNativeHandle());
}

bool hasWaitingEvents()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr)
        return false;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return platform::X11EventQueue::hasEventsWaiting (windowSystem->getDisplay());
}

} // namespace lumox
