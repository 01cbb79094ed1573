// The X declarations of JUCE's window system come with its module header only when asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "host/X11EventWake.h"

#include "platform/X11EventQueue.h"

namespace lumox::host
{

namespace
{
// Often enough that a window shows complete at once, rarely enough to cost nothing.
constexpr int checkIntervalMs = 20;
} // namespace

X11EventWake::X11EventWake (juce::Component& window) : m_window (window)
{
    startTimer (checkIntervalMs);
}

X11EventWake::~X11EventWake()
{
    stopTimer();
}

void X11EventWake::timerCallback()
{
    auto* peer = m_window.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || windowSystem == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    platform::X11EventQueue::wakeIfEventsQueued (windowSystem->getDisplay(),
                                                 peer->getNativeHandle());
}

} // namespace lumox::host
