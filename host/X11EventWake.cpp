#include "host/X11EventWake.h"

#include "widgets/gl/QueuedEventWake.h"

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
    wakeForQueuedEvents (m_window);
}

} // namespace lumox::host
