/*
 * Splits the question between two threads that share a window handle under a mutex. The message
 * thread walks the component tree and stores the native window, or null when the component cannot
 * be seen; the worker asks the window system about that handle and calls back when the answer
 * differs from its last one.
 */
#include "widgets/gl/OxOglSeenWatcher.h"

#include "platform/NativeWindowVisibility.h"

#include <chrono>

namespace lumox
{

namespace
{
/** The component's native window when the component's side lets it be seen, else null. */
void* shownWindowOf (const juce::Component* component)
{
    if (component == nullptr || component->getWidth() <= 0 || component->getHeight() <= 0)
        return nullptr;
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return nullptr;
    auto* peer = component->getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}
} // namespace

OxOglSeenWatcher::OxOglSeenWatcher (juce::Component& component,
                                    std::function<void (bool seen)> seenChanged)
    : ComponentMovementWatcher (&component), m_seenChanged (std::move (seenChanged)),
      m_thread ([this] { run(); })
{
    // The worker may already have looked at the null window by now; that reports nothing, as it
    // starts from not seen.
    check();
}

OxOglSeenWatcher::~OxOglSeenWatcher()
{
    stop();
}

void OxOglSeenWatcher::check()
{
    void* window = shownWindowOf (getComponent());
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        if (m_stopped)
            return;
        m_window = window;
        m_checkDue = true;
    }
    m_wake.notify_all();
}

void OxOglSeenWatcher::stop()
{
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        m_stopped = true;
    }
    m_wake.notify_all();
    // After an explicit stop the destructor calls this again, and the thread is then no longer
    // joinable.
    if (m_thread.joinable())
        m_thread.join();
}

void OxOglSeenWatcher::run()
{
    juce::Thread::setCurrentThreadName ("OpenGL Seen Watcher");
    bool seen = false;
    std::unique_lock<std::mutex> lock (m_lock);
    while (!m_stopped)
    {
        void* window = m_window;
        // Cleared before the query, so a check arriving during it sets the flag again and the wait
        // below ends at once.
        m_checkDue = false;
        lock.unlock();
        const bool seenNow =
            window != nullptr && platform::NativeWindowVisibility::isOnScreen (window);
        if (seenNow != seen)
        {
            seen = seenNow;
            // Runs without the lock, but must not call stop, which would join the thread it is on.
            m_seenChanged (seen);
        }
        lock.lock();
        m_wake.wait_for (lock, std::chrono::milliseconds (checkIntervalMs),
                         [this] { return m_stopped || m_checkDue; });
    }
}

} // namespace lumox
