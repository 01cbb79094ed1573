#pragma once

// Audio blocks played on a thread of their own while a window test runs.

#include "processor/Lum1770Processor.h"
#include "support/ProcessorDriver.h"

#include <atomic>
#include <thread>

namespace lumox::testing
{

/** Prepares the processor for two channels and plays a -20 dBFS sine until destroyed. */
class AudioThread
{
public:
    explicit AudioThread (Lum1770Processor& processor) : m_driver (processor, 2)
    {
        m_driver.prepare();
        m_thread = std::thread (
            [this]
            {
                const auto sine = sineSource (-20.0);
                while (!m_stop.load())
                {
                    m_driver.processBlock (sine);
                    ++blocks;
                }
            });
    }

    ~AudioThread()
    {
        m_stop = true;
        m_thread.join();
    }

    std::atomic<int> blocks{0};

private:
    ProcessorDriver m_driver;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace lumox::testing
