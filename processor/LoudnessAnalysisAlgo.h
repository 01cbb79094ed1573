#pragma once

#include "engine/SLum1770ChannelMaster.h"
#include "processor/LoudnessParameterMapping.h"
#include "processor/OxJuceAlgorithm.h"

namespace lumox
{

/**
    Between the meter's processor and the loudness engine: turns preparation, sample-rate changes,
    parameter changes, audio and reset requests into engine calls.

    Owner must provide `float getParameterValue (int id)` (the current normalised value) and
    `int getChannelLayoutIndex()`. The adapter takes no lock of its own: the engine keeps its
    configuration off a running block itself.
*/
template <typename Owner>
class LoudnessAnalysisAlgo : public OxJuceAlgorithm<Owner>, public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<LoudnessAnalysisAlgo>;

    /** The ids of the parameters that steer the engine; the processor sets them. */
    struct ParameterIds
    {
        int gatingMode = 8;
        int routing = 0;
        int shortTermWindow = 65;
        int integrationPlay = 7;
        int globalReset = 9027;
        int integrationReset = 64;
        int leadingSilence = 9022;
        int trailingSilence = 9023;
        int rearSurround = 9031;
        int truePeakClip = 6;
    };

    explicit LoudnessAnalysisAlgo (SLum1770ChannelMaster::Ptr engine)
        : m_engine (std::move (engine))
    {
    }

    void setParameterIds (const ParameterIds& ids) { m_ids = ids; }
    const ParameterIds& getParameterIds() const { return m_ids; }
    SLum1770ChannelMaster* getEngine() const { return m_engine.get(); }

    /** Resets the engine, applies the owner's channel layout and starts measuring. Message
        thread. */
    void prepare() override
    {
        m_engine->resetAll();
        if (this->m_owner != nullptr)
            m_engine->setChannelLayout (this->m_owner->getChannelLayoutIndex());
        m_engine->setMeasuring (true);
    }

    /** Audio thread. */
    void processBlock (juce::AudioSampleBuffer& buffer) override
    {
        m_engine->processBuffer (buffer);
    }

    /** One analysis block. Audio thread. */
    virtual void processChannels (const float* const* channels, int numSamples)
    {
        m_engine->process (channels, numSamples);
    }

    /** Clears the measurement when a render or analysis pass starts. */
    virtual void reset() { m_engine->resetMeasurement(); }

    /** Configures the engine for the rate at every preparation. Thread of the host's prepare. */
    void configureWindows (double sampleRate)
    {
        try
        {
            m_engine->configure ((float)sampleRate, 0.4f, 3.0f, 10.0f);
        }
        catch (...)
        {
            return; // out of memory: the engine stays as it was
        }
        m_engine->setIncludeLeadingSilence (true);
    }

    /** Applies one parameter's current value to the engine. Thread of the change. */
    void applyChannelSettings (int id)
    {
        namespace map = LoudnessParameterMapping;
        const float v = valueOf (id);

        if (id == m_ids.integrationPlay)
            m_engine->setMeasuring (map::isOn (v));
        else if (id == m_ids.integrationReset && map::isOn (v))
            resetMeasurement (map::isOn (valueOf (m_ids.globalReset)));

        if (id == m_ids.truePeakClip)
            m_engine->setTruePeakClipLevel (map::truePeakClipLevel (v));

        if (id == m_ids.gatingMode)
            m_engine->setGatingMode (map::gatingMode (v));
        else if (id == m_ids.routing)
        {
            if (this->m_owner != nullptr)
                m_engine->setChannelLayout (this->m_owner->getChannelLayoutIndex());
        }
        else if (id == m_ids.shortTermWindow)
            m_engine->setShortTermWindow ((float)map::shortTermWindowSeconds (v));
        else if (id == m_ids.leadingSilence)
            m_engine->setIncludeLeadingSilence (map::isOn (v));
        else if (id == m_ids.trailingSilence)
            m_engine->setIncludeTrailingSilence (map::isOn (v));
        else if (id == m_ids.rearSurround)
            m_engine->setRearSurroundWeightDb (map::rearSurroundWeightDb (v));
    }

    /** A global reset clears everything, level holders and overload included; an internal one
        clears the integration, maxima and analysers. */
    void resetMeasurement (bool global)
    {
        if (global)
        {
            DBG ("Global reset");
            m_engine->resetAll();
            return;
        }
        DBG ("Internal reset");
        m_engine->resetInternal();
    }

    /** The same resets for the audio thread: the engine serves them before its next block. */
    void requestResetMeasurement (bool global)
    {
        if (global)
        {
            DBG ("Global reset");
            m_engine->requestResetAll();
            return;
        }
        DBG ("Internal reset");
        m_engine->requestInternalReset();
    }

private:
    float valueOf (int id) const
    {
        return this->m_owner != nullptr ? this->m_owner->getParameterValue (id) : 0.0f;
    }

    ParameterIds m_ids;
    SLum1770ChannelMaster::Ptr m_engine;
};

} // namespace lumox
