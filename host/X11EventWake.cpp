// The X declarations of JUCE's window system come with its module header only when asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "host/X11EventWake.h"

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
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (peer == nullptr || display == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    if (XEventsQueued (display, QueuedAlready) == 0)
        return;
    // A client message of no type: JUCE ignores it, but it arrives through the socket.
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) reinterpret_cast<std::uintptr_t> (peer->getNativeHandle());
    wake.xclient.format = 32;
    XSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    XFlush (display);
}

} // namespace lumox::host
