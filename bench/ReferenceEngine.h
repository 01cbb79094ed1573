#pragma once

#include <cstddef>
#include <memory>

namespace lumox_bench
{

/**
    The loudness engine of an earlier commit (built by bench/CMakeLists.txt from the repository's
    history under its own namespace), with the operations engine_bench drives, so that the bench
    measures it beside the current engine in the same run.

    Not thread-safe; one thread at a time, like the bench.
*/
class ReferenceEngine
{
public:
    ReferenceEngine();
    ~ReferenceEngine();

    void configure (float sampleRate, float momentarySeconds, float shortTermSeconds,
                    float blockMs);
    void setGatingMode (int mode);
    void setChannelLayout (int routingOption);
    void setMeasuring (bool measuring);
    void process (const float* const* channels, int numSamples);
    float getMomentaryLoudness();
    float getShortTermLoudness();
    float getIntegratedLoudness() const;
    float getLoudnessRange() const;
    float getTruePeakLevel();

    /** The earlier commit's dialogue detector: DialogueDetector::stateSize, init and process. */
    static std::size_t dialogueStateSize (int rate);
    static int initDialogue (void* state, std::size_t size, int rate);
    static int processDialogue (void* state, const float* samples, unsigned count);

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};

} // namespace lumox_bench
