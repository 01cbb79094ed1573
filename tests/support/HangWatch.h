#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace lumox::testing
{

/**
    Ends the test program with a message when the steps in its scope have not returned within
    the bound: a hang fails at once and says what was awaited, instead of a run that never ends.
*/
class HangWatch
{
public:
    HangWatch (std::string awaited, std::chrono::milliseconds bound)
        : m_awaited (std::move (awaited)), m_thread ([this, bound] { watch (bound); })
    {
    }

    ~HangWatch()
    {
        {
            const std::lock_guard<std::mutex> lock (m_lock);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    HangWatch (const HangWatch&) = delete;
    HangWatch& operator= (const HangWatch&) = delete;

private:
    void watch (std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> lock (m_lock);
        if (m_wake.wait_for (lock, bound, [this] { return m_done; }))
            return;
        std::fprintf (stderr, "Hung: %s did not happen within %lld ms\n", m_awaited.c_str(),
                      static_cast<long long> (bound.count()));
        std::fflush (stderr);
        std::abort();
    }

    const std::string m_awaited;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace lumox::testing
