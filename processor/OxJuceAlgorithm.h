#pragma once

#include "engine/OxJuceChannelUser.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lumox
{

/**
    An analysis algorithm driven by a processor: the processor hands it audio and tells it when to
    prepare. Owner is the processor type.
*/
template <typename Owner> class OxJuceAlgorithm : public OxJuceChannelUser
{
public:
    virtual ~OxJuceAlgorithm() = default;

    /** Analyses a buffer. Audio thread. */
    virtual void processBlock (juce::AudioSampleBuffer& buffer) = 0;

    /** Gets ready for processing; called when the owner is set. Message thread. */
    virtual void prepare() = 0;

    /** Stores the owning processor, then prepares. Message thread. */
    void setOwner (Owner* owner)
    {
        m_owner = owner;
        prepare();
    }

    Owner* getOwner() const { return m_owner; }

protected:
    Owner* m_owner = nullptr;
};

} // namespace lumox
