#pragma once

// Private to the engine's implementation files.

#include "engine/SLum1770ChannelMaster.h"

#include <memory>

namespace lumox
{

/** Holds the engine for configuration: waits until no block is being processed, then keeps
    `process` out until it ends. Re-entrant on the thread that holds it. */
class SLum1770ChannelMaster::ScopedConfiguration
{
public:
    explicit ScopedConfiguration (SLum1770ChannelMaster& master) : m_master (master)
    {
        const auto self = std::this_thread::get_id();
        if (m_master.m_claimOwner.load() == self)
        {
            ++m_master.m_claimDepth;
            return;
        }
        for (;;)
        {
            int expected = idle;
            if (m_master.m_state.compare_exchange_weak (expected, configuring,
                                                        std::memory_order_acquire))
                break;
            std::this_thread::yield();
        }
        m_master.m_claimOwner.store (self);
        m_master.m_claimDepth = 1;
    }

    ~ScopedConfiguration()
    {
        if (--m_master.m_claimDepth > 0)
            return;
        m_master.m_claimOwner.store (std::thread::id());
        m_master.m_state.store (idle, std::memory_order_release);
    }

private:
    SLum1770ChannelMaster& m_master;
    JUCE_DECLARE_NON_COPYABLE (ScopedConfiguration)
};

/** One dialogue detector's working state and its snapshot taken right after priming. */
struct SLum1770ChannelMaster::DialogueDetectorSlot
{
    std::unique_ptr<char[]> state;
    std::unique_ptr<char[]> snapshot;
    size_t size = 0;
};

} // namespace lumox
