/*
 * A worker thread sleeps on one condition variable and calls the request callback once the clock
 * runs, a frame is wanted and the interval has passed. The render thread answers through
 * beginFrame, which clears the wanted and waiting flags and sets the time the next interval counts
 * from. The state sits under one mutex and its changes notify that variable, so the worker judges
 * everything afresh after a wake-up.
 */
#include "widgets/gl/OxOglFrameClock.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace lumox
{

OxOglFrameClock::OxOglFrameClock (std::function<void()> requestFrame)
    : m_requestFrame (std::move (requestFrame)), m_thread ([this] { run(); })
{
}

OxOglFrameClock::~OxOglFrameClock()
{
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void OxOglFrameClock::start()
{
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        if (m_running)
            return;
        m_running = true;
        m_frameWanted = true;
        // A request still waiting from before a stop would otherwise hold back the first frame for
        // up to 250 ms.
        m_requestWaiting = false;
    }
    m_changed.notify_all();
}

void OxOglFrameClock::stop()
{
    std::unique_lock<std::mutex> lock (m_lock);
    m_running = false;
    m_changed.notify_all();
    // The callback runs without the lock, so this waits for one in progress; called from inside
    // the callback it would never return.
    m_changed.wait (lock, [this] { return !m_requesting; });
}

bool OxOglFrameClock::isRunning() const
{
    const std::lock_guard<std::mutex> lock (m_lock);
    return m_running;
}

void OxOglFrameClock::setInterval (Clock::duration interval)
{
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        m_interval = std::clamp (interval, shortestInterval, longestInterval);
    }
    m_changed.notify_all();
}

OxOglFrameClock::Clock::duration OxOglFrameClock::getInterval() const
{
    const std::lock_guard<std::mutex> lock (m_lock);
    return m_interval;
}

void OxOglFrameClock::requestFrame()
{
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        if (m_frameWanted)
            return;
        m_frameWanted = true;
    }
    m_changed.notify_all();
}

void OxOglFrameClock::beginFrame()
{
    std::unique_lock<std::mutex> lock (m_lock);
    const auto due = m_lastBegin + m_interval;
    // Requests and setters notify the same variable, so the predicate sends early wake-ups back to
    // waiting.
    m_changed.wait_until (lock, due, [this, due] { return m_quit || Clock::now() >= due; });
    m_lastBegin = Clock::now();
    // Cleared after the wait, so wishes made during it are met by this frame and later ones bring
    // another.
    m_frameWanted = false;
    m_requestWaiting = false;
    m_changed.notify_all();
}

void OxOglFrameClock::run()
{
    juce::Thread::setCurrentThreadName ("OpenGL Frame Clock");
    std::unique_lock<std::mutex> lock (m_lock);
    while (!m_quit)
    {
        if (!m_running)
        {
            m_changed.wait (lock);
            continue;
        }
        const auto now = Clock::now();
        if (m_requestWaiting && now < m_requestTime + requestTimeout)
        {
            m_changed.wait_until (lock, m_requestTime + requestTimeout);
            continue;
        }
        if (!m_frameWanted)
        {
            m_changed.wait (lock);
            continue;
        }
        const auto due = m_lastBegin + m_interval;
        if (now < due)
        {
            m_changed.wait_until (lock, due);
            continue;
        }
        m_requestWaiting = true;
        m_requestTime = now;
        m_requesting = true;
        // Released so that the callback can take other locks, or call requestFrame, without
        // blocking on this one.
        lock.unlock();
        m_requestFrame();
        lock.lock();
        m_requesting = false;
        m_changed.notify_all();
    }
}

} // namespace lumox
