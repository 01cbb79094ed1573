#pragma once

// A meter processor as a host holds it: stored settings in a private folder, prepared for stereo
// at 48 kHz, with a few seconds of a tone measured in "Time Code" mode, so that its session
// block holds every kind of store with content.

#include "processor/Lum1770Processor.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

namespace lumox::fuzzing
{

class GenuineSession
{
public:
    static constexpr double measuredSeconds = 4.0;

    GenuineSession() : m_processor (juce::AudioProcessor::wrapperType_VST), m_host (m_processor, 2)
    {
        m_processor.setParameterWithUndo (78, 2.0f / 1000.0f, true, false, false); // "Time Code"
        m_host.prepare();
        m_host.play (measuredSeconds, testing::sineSource (-20.0));
        m_processor.getStateInformation (m_state);
        m_endOfTone = m_host.head.position;
    }

    Lum1770Processor& processor() { return m_processor; }

    /** The session block of the measured tone. */
    const juce::MemoryBlock& genuineState() const { return m_state; }

    juce::MemoryBlock currentState()
    {
        juce::MemoryBlock block;
        m_processor.getStateInformation (block);
        return block;
    }

    /** Plays on from where the tone ended, as a host does after loading a session. */
    void playOn (double seconds)
    {
        m_host.head.position = m_endOfTone;
        m_host.play (seconds, testing::sineSource (-20.0));
    }

private:
    testing::TempSettingsRoot m_settings;
    juce::ScopedJuceInitialiser_GUI m_juce;
    Lum1770Processor m_processor;
    testing::ProcessorDriver m_host;
    juce::MemoryBlock m_state;
    juce::int64 m_endOfTone = 0;
};

} // namespace lumox::fuzzing
