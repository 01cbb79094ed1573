#pragma once

// Moves the engine's long-run counters on, as days of measurement would, so that tests reach
// them without playing days of audio.

#include "engine/SLum1770ChannelMaster.h"

namespace lumox
{

struct EngineLongRunAccess
{
    /** The count of measured blocks since the measurement reset. */
    static void setBlocksMeasured (SLum1770ChannelMaster& engine, juce::int64 blocks)
    {
        engine.m_blocksMeasured = blocks;
    }

    /** Integration steps of digital silence held back as possibly trailing, as if that much
        silence had been measured. */
    static void holdSilentSteps (SLum1770ChannelMaster& engine, juce::int64 steps)
    {
        engine.m_heldSilentSteps += steps;
    }
};

} // namespace lumox
