// Dialogue gating of the loudness engine: three detectors (L or the mono/stereo sum, R, C), their
// decisions, the per-role momentary energies and the delay that aligns loudness with the
// detectors' latency.

#include "engine/SLum1770ChannelMasterPrivate.h"

#include "engine/ChannelOrder.h"
#include "engine/DialogueDetector.h"
#include "engine/LoudnessConversions.h"

#include <cstring>

namespace lumox
{

namespace
{
constexpr float delayFillLufs = -100.0f;
constexpr int primingFrameLength = 1024;
} // namespace

bool SLum1770ChannelMaster::isDialogueRateSupported() const
{
    return m_sampleRate == 32000.0f || m_sampleRate == 44100.0f || m_sampleRate == 48000.0f;
}

void SLum1770ChannelMaster::setDialogueGating (bool on)
{
    const ScopedConfiguration claim (*this);
    if (on == m_dialogueGating)
        return;
    m_dialogueGating = on;
    doResetMeasurement();
    if (on && !m_detectorsInUse)
        ensureDialogueDetectorsRestored (true);
}

void SLum1770ChannelMaster::ensureDialogueDetectorsRestored (bool mayLog)
{
    if (m_detectorsInUse)
        return;
    const bool primed = m_detectors != nullptr && m_detectors[0].snapshot != nullptr;
    if (!primed && mayLog)
        juce::Logger::writeToLog (
            "Attempt to memcpy dialog data from an uninitialized silence buffer!");
    m_detectorsInUse = true;
    resetDialogueDetectors();
}

void SLum1770ChannelMaster::initDialogueDetectors()
{
    if (!isDialogueRateSupported())
        return;

    const int rate = (int)m_sampleRate;
    const size_t size = DialogueDetector::stateSize (rate);
    const bool rateChanged = m_sampleRate != m_detectorRate;
    m_detectorRate = m_sampleRate;
    if (m_detectors == nullptr)
        m_detectors = std::make_unique<DialogueDetectorSlot[]> (numDialogueRoles);

    const float zeros[primingFrameLength] = {};
    const int primingFrames = (int)(m_sampleRate * 3.0f / (float)primingFrameLength + 0.5f);

    for (int k = 0; k < numDialogueRoles; ++k)
    {
        auto& slot = m_detectors[k];
        if (rateChanged || slot.state == nullptr)
            slot.state.reset (new (std::nothrow) char[size]);
        if (rateChanged || slot.snapshot == nullptr)
            slot.snapshot.reset (new (std::nothrow) char[size]);
        if (slot.state == nullptr || slot.snapshot == nullptr)
            continue;
        slot.size = size;

        if (DialogueDetector::init (slot.state.get(), size, rate) != 0)
            return;
        for (int f = 0; f < primingFrames; ++f)
            DialogueDetector::process (slot.state.get(), zeros, primingFrameLength);
        std::memcpy (slot.snapshot.get(), slot.state.get(), size);
    }
}

void SLum1770ChannelMaster::resetDialogueDetectors()
{
    if (!m_detectorsInUse)
        return;
    if (isDialogueRateSupported() && m_detectors != nullptr)
        for (int k = 0; k < numDialogueRoles; ++k)
        {
            auto& slot = m_detectors[k];
            if (slot.state != nullptr && slot.snapshot != nullptr)
                std::memcpy (slot.state.get(), slot.snapshot.get(), slot.size);
        }
    // Refilled in place: a reset served on the audio thread must not allocate.
    for (auto& line : m_delayLines)
        line->fill (delayFillLufs);
}

void SLum1770ChannelMaster::feedDialogueDetectors (const float* const* channels, int numCounted,
                                                   int numSamples)
{
    if (!m_dialogueGating || numCounted < 1)
        return;

    const bool runnable = isDialogueRateSupported() && m_detectors != nullptr;
    if (!runnable)
    {
        for (auto& decision : m_decisions)
            decision = false;
        return;
    }

    auto run = [this, numSamples] (int detector, const float* samples)
    {
        auto& slot = m_detectors[detector];
        if (slot.state == nullptr)
            return;
        m_decisions[detector] =
            DialogueDetector::process (slot.state.get(), samples, (unsigned)numSamples) == 1;
    };

    if (numCounted == 1)
    {
        run (0, channels[0]);
        return;
    }
    if (numCounted == 2)
    {
        // The sum buffer holds a whole block: chunks never cross a block boundary.
        float* sum = m_sumBuffer.get();
        for (int i = 0; i < numSamples; ++i)
            sum[i] = channels[0][i] + channels[1][i];
        run (0, sum);
        return;
    }
    for (int i = 0; i < numCounted; ++i)
    {
        const int role = channelRoleOf (m_routingOption, i);
        if (role >= 0 && role < numDialogueRoles)
            run (role, channels[i]);
    }
}

void SLum1770ChannelMaster::pushRoleEnergy (int channel, float weightedEnergy)
{
    const int role = channelRoleOf (m_routingOption, channel);
    if (role >= 0 && role < numDialogueRoles)
        m_roleAverages[role]->push (weightedEnergy);
}

void SLum1770ChannelMaster::dialogueStep (int numCounted, bool& include, float& loudness)
{
    if (!m_dialogueGating)
        return;

    include = false;
    if (numCounted < 3)
    {
        loudness = m_delayLines[0]->process (loudness);
        include = m_decisions[0];
        return;
    }

    float sum = 0.0f;
    for (int i = 0; i < numCounted; ++i)
    {
        const int role = channelRoleOf (m_routingOption, i);
        if (role < 0 || role >= numDialogueRoles)
            continue;
        const float delayed =
            m_delayLines[role]->process ((float)m_roleAverages[role]->getAverage());
        if (m_decisions[role])
        {
            include = true;
            sum += delayed;
        }
    }
    loudness = energyToLufs (sum);
}

} // namespace lumox
