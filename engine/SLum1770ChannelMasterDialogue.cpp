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

bool SLum1770ChannelMaster::isDialogueRate (float sampleRate)
{
    // Exact comparison works because float holds these three integers without rounding; a rate
    // even slightly off counts as unsupported.
    return sampleRate == 32000.0f || sampleRate == 44100.0f || sampleRate == 48000.0f;
}

bool SLum1770ChannelMaster::isDialogueRateSupported() const
{
    return isDialogueRate (m_sampleRate);
}

void SLum1770ChannelMaster::setDialogueGating (bool on)
{
    bool unprimed = false;
    {
        // The inner scope ends the claim before the log line is written.
        const ScopedConfiguration claim (*this);
        unprimed = applyDialogueGating (on);
    }
    if (unprimed)
        logUnprimedDetectors();
}

bool SLum1770ChannelMaster::applyDialogueGating (bool on)
{
    if (on == m_dialogueGating)
        return false;
    m_dialogueGating = on;
    doResetMeasurement();
    // Turning off short-circuits here, so the detectors are touched only when gating goes on.
    return on && !ensureDialogueDetectorsRestored();
}

void SLum1770ChannelMaster::logUnprimedDetectors()
{
    juce::Logger::writeToLog (
        "Attempt to memcpy dialog data from an uninitialized silence buffer!");
}

bool SLum1770ChannelMaster::ensureDialogueDetectorsRestored()
{
    if (m_detectorsInUse)
        return true;
    const bool primed = m_detectors != nullptr && m_detectors[0].snapshot != nullptr;
    // Must be set before the call below, which returns at once while the flag is false.
    m_detectorsInUse = true;
    resetDialogueDetectors();
    return primed;
}

bool SLum1770ChannelMaster::detectorsPrimedFor (float sampleRate) const
{
    if (m_detectors == nullptr || m_detectorRate.load() != sampleRate)
        return false;
    // One slot without buffers fails the whole set, because installDialogueDetectors copies all
    // three without checking for null.
    for (int k = 0; k < numDialogueRoles; ++k)
        if (m_detectors[k].state == nullptr || m_detectors[k].snapshot == nullptr)
            return false;
    return true;
}

std::unique_ptr<SLum1770ChannelMaster::DialogueDetectorSlot[]>
SLum1770ChannelMaster::primeDialogueDetectors (float sampleRate)
{
    const int rate = (int)sampleRate;
    const size_t size = DialogueDetector::stateSize (rate);
    auto detectors = std::make_unique<DialogueDetectorSlot[]> (numDialogueRoles);
    const float zeros[primingFrameLength] = {};
    // Three seconds of silence, rounded to whole frames: at 48000 Hz 144000 / 1024 = 140.6 gives
    // 141 frames, at 44100 Hz 129.
    const int primingFrames = (int)(sampleRate * 3.0f / (float)primingFrameLength + 0.5f);

    for (int k = 0; k < numDialogueRoles; ++k)
    {
        auto& slot = detectors[k];
        // The nothrow form turns a failed allocation into a null slot, so the other detectors can
        // still be primed.
        slot.state.reset (new (std::nothrow) char[size]);
        slot.snapshot.reset (new (std::nothrow) char[size]);
        if (slot.state == nullptr || slot.snapshot == nullptr ||
            DialogueDetector::init (slot.state.get(), size, rate) != 0)
        {
            slot = {}; // this detector stays out of use
            continue;
        }
        slot.size = size;
        for (int f = 0; f < primingFrames; ++f)
            DialogueDetector::process (slot.state.get(), zeros, primingFrameLength);
        std::memcpy (slot.snapshot.get(), slot.state.get(), size);
    }
    return detectors;
}

void SLum1770ChannelMaster::installDialogueDetectors (Preparation& prepared)
{
    if (!isDialogueRateSupported())
        return;
    if (prepared.detectors != nullptr && prepared.detectorRate == m_sampleRate)
    {
        // The swap hands the old detectors to the caller's Preparation, so nothing is freed here
        // while the engine is held.
        std::swap (m_detectors, prepared.detectors);
        m_detectorRate = m_sampleRate.load();
        return;
    }
    // Primed for this rate before: a primed detector is its snapshot.
    if (!detectorsPrimedFor (m_sampleRate))
        return;
    for (int k = 0; k < numDialogueRoles; ++k)
        std::memcpy (m_detectors[k].state.get(), m_detectors[k].snapshot.get(),
                     m_detectors[k].size);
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
    // 2548 / 100 in integer division gives 25 steps, during which dialogueStep includes nothing.
    m_delayFillSteps = dialogueDelaySteps;
}

void SLum1770ChannelMaster::feedDialogueDetectors (const float* const* channels, int numCounted,
                                                   int numSamples)
{
    if (!m_dialogueGating || numCounted < 1)
        return;

    const bool runnable = isDialogueRateSupported() && m_detectors != nullptr;
    if (!runnable)
    {
        // Clears old verdicts, so dialogueStep includes nothing while the detectors cannot run.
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

    // Overrides the caller's choice: under dialogue gating the verdicts alone decide.
    include = false;
    // What the delay lines answer before the audio reaches their end is their fill, no audio.
    const bool fill = m_delayFillSteps > 0;
    if (fill)
        --m_delayFillSteps;
    if (numCounted < 3)
    {
        // Here the line carries loudness in LUFS; with three or more channels the same lines carry
        // energies.
        loudness = m_delayLines[0]->process (loudness);
        include = m_decisions[0] && !fill;
        return;
    }

    float sum = 0.0f;
    for (int i = 0; i < numCounted; ++i)
    {
        const int role = channelRoleOf (m_routingOption, i);
        if (role < 0 || role >= numDialogueRoles)
            continue;
        // Runs whatever the verdict, so that every line advances in step with its channel. The
        // fill of -100 would be a negative energy here, but the check below keeps it out of the
        // sum.
        const float delayed =
            m_delayLines[role]->process ((float)m_roleAverages[role]->getAverage());
        if (m_decisions[role] && !fill)
        {
            include = true;
            // The energies were weighted before they were averaged, so they simply add up: 0.02
            // for L and 0.03 for C with R rejected give 0.05.
            sum += delayed;
        }
    }
    loudness = energyToLufs (sum);
}

} // namespace lumox
