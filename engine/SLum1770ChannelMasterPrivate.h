#pragma once

// Private to the engine's implementation files.

#include "engine/SLum1770ChannelMaster.h"

#include <memory>

namespace lumox
{

/** Holds the engine for configuration: waits until no block is being processed and no block
    is waiting to be, then keeps `process` out until it ends. `process` waits for it in turn, so
    nothing slow (allocation, logging, detector priming) may happen while it is held. Re-entrant
    on the thread that holds it. */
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
            // A waiting block goes first, so that a stream of settings cannot hold it up.
            int expected = idle;
            if (!m_master.m_blockWaiting.load (std::memory_order_acquire) &&
                m_master.m_state.compare_exchange_weak (expected, configuring))
                break;
            std::this_thread::yield();
        }
        m_master.m_claimOwner.store (self);
        m_master.m_claimDepth = 1;
        // Readers that came in before are let finish; later ones wait for this configuration.
        while (m_master.m_readers.load() > 0)
            std::this_thread::yield();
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

/** Holds the engine for one block on the audio thread: waits out a configuration in progress
    (a few short steps) instead of leaving the block unmeasured. */
class SLum1770ChannelMaster::ScopedBlock
{
public:
    explicit ScopedBlock (SLum1770ChannelMaster& master) : m_master (master)
    {
        int expected = idle;
        if (m_master.m_state.compare_exchange_strong (expected, processing,
                                                      std::memory_order_acquire))
            return;
        m_master.m_blockWaiting.store (true);
        for (;;)
        {
            expected = idle;
            if (m_master.m_state.compare_exchange_weak (expected, processing,
                                                        std::memory_order_acquire))
                break;
            std::this_thread::yield();
        }
        m_master.m_blockWaiting.store (false, std::memory_order_relaxed);
    }

    ~ScopedBlock() { m_master.m_state.store (idle, std::memory_order_release); }

private:
    SLum1770ChannelMaster& m_master;
    JUCE_DECLARE_NON_COPYABLE (ScopedBlock)
};

/** Holds the engine for a reader of the windows: waits out a configuration in progress and
    keeps new ones out while it reads; blocks go on meanwhile. Nothing for the thread that holds
    a configuration, which reads its own work. */
class SLum1770ChannelMaster::ScopedRead
{
public:
    explicit ScopedRead (const SLum1770ChannelMaster& master) : m_master (master)
    {
        if (m_master.m_claimOwner.load() == std::this_thread::get_id())
            return;
        for (;;)
        {
            // Counted first, then the state looked at; a configuration takes the state first,
            // then looks at the count: one of the two always sees the other.
            m_master.m_readers.fetch_add (1);
            if (m_master.m_state.load() != configuring)
                break;
            m_master.m_readers.fetch_sub (1);
            while (m_master.m_state.load() == configuring)
                std::this_thread::yield();
        }
        m_counted = true;
    }

    ~ScopedRead()
    {
        if (m_counted)
            m_master.m_readers.fetch_sub (1);
    }

private:
    const SLum1770ChannelMaster& m_master;
    bool m_counted = false;
    JUCE_DECLARE_NON_COPYABLE (ScopedRead)
};

/** One dialogue detector's working state and its snapshot taken right after priming. */
struct SLum1770ChannelMaster::DialogueDetectorSlot
{
    std::unique_ptr<char[]> state;
    std::unique_ptr<char[]> snapshot;
    size_t size = 0;
};

/** What `configure` builds before it holds the engine; after installation it holds what was
    replaced, freed once the engine is free again. Null members are not needed. */
struct SLum1770ChannelMaster::Preparation
{
    std::unique_ptr<CRunningAverage> momentaryAverage;
    std::unique_ptr<CRunningAverage> roleAverages[numDialogueRoles];
    std::unique_ptr<CRunningAverage> shortTermAverage;
    std::unique_ptr<CRunningAverage> shortTermMomentaryMeans;
    std::unique_ptr<float[]> sumBuffer;
    int sumBufferCapacity = 0;
    std::unique_ptr<DialogueDetectorSlot[]> detectors;
    float detectorRate = 0.0f;
};

} // namespace lumox
