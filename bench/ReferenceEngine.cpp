// Compiled with the earlier commit's engine headers first on the include path and its namespace
// renamed (see bench/CMakeLists.txt): "engine/..." here is the old engine.

#include "ReferenceEngine.h"

#include "engine/DialogueDetector.h"
#include "engine/SLum1770ChannelMaster.h"

namespace lumox_bench
{

// Defined only here, so that code including ReferenceEngine.h never sees the engine headers used
// by this source.
struct ReferenceEngine::Engine
{
    lumox::SLum1770ChannelMaster::Ptr master{new lumox::SLum1770ChannelMaster()};
};

ReferenceEngine::ReferenceEngine() : m_engine (std::make_unique<Engine>()) {}

// Defaulted here, where Engine is a complete type: unique_ptr cannot delete an incomplete one.
ReferenceEngine::~ReferenceEngine() = default;

// The bench calls this first, then sets gating mode, layout and measuring, and only then processes
// blocks.
void ReferenceEngine::configure (float sampleRate, float momentarySeconds, float shortTermSeconds,
                                 float blockMs)
{
    m_engine->master->configure (sampleRate, momentarySeconds, shortTermSeconds, blockMs);
}

void ReferenceEngine::setGatingMode (int mode)
{
    m_engine->master->setGatingMode (mode);
}

void ReferenceEngine::setChannelLayout (int routingOption)
{
    m_engine->master->setChannelLayout (routingOption);
}

void ReferenceEngine::setMeasuring (bool measuring)
{
    m_engine->master->setMeasuring (measuring);
}

// The bench passes eight channel pointers and one 10 ms block per call, 480 samples at 48 kHz.
void ReferenceEngine::process (const float* const* channels, int numSamples)
{
    m_engine->master->process (channels, numSamples);
}

float ReferenceEngine::getMomentaryLoudness()
{
    return m_engine->master->getMomentaryLoudness();
}

float ReferenceEngine::getShortTermLoudness()
{
    return m_engine->master->getShortTermLoudness();
}

float ReferenceEngine::getIntegratedLoudness() const
{
    return m_engine->master->getIntegratedLoudness();
}

float ReferenceEngine::getLoudnessRange() const
{
    return m_engine->master->getLoudnessRange();
}

float ReferenceEngine::getTruePeakLevel()
{
    return m_engine->master->getTruePeakLevel();
}

// Static, as the detector works in memory the caller owns and needs no ReferenceEngine object. The
// bench allocates at least this many bytes.
std::size_t ReferenceEngine::dialogueStateSize (int rate)
{
    return lumox::DialogueDetector::stateSize (rate);
}

// Prepares the caller's block for the given rate; run it before processDialogue, with the same
// rate as dialogueStateSize.
int ReferenceEngine::initDialogue (void* state, std::size_t size, int rate)
{
    return lumox::DialogueDetector::init (state, size, rate);
}

int ReferenceEngine::processDialogue (void* state, const float* samples, unsigned count)
{
    return lumox::DialogueDetector::process (state, samples, count);
}

} // namespace lumox_bench
