#pragma once

#include "engine/OxJuceChannelUser.h"

namespace lumox
{

/** Base of everything that observes audio for display. */
class OxJuceObserver : public OxJuceChannelUser
{
public:
    virtual ~OxJuceObserver() = default;
};

/** An observer of time-domain audio. */
class OxJuceObserverTimeDomain : public OxJuceObserver
{
};

/** A time-domain observer reporting a level in dB, shifted by a level offset. */
class OxJuceObserverTimeDomainLevel : public OxJuceObserverTimeDomain
{
public:
    /** dB added to every level reported. Message thread. */
    void setLevelOffset (float offsetDb) { m_levelOffset = offsetDb; }
    float getLevelOffset() const { return m_levelOffset; }

protected:
    float m_levelOffset = 0.0f;
};

/** A level observer of one channel; channel -1 observes none. */
class OxJuceObserverTimeDomainLevelSingleChannel : public OxJuceObserverTimeDomainLevel
{
public:
    /** Stops observing any channel. Message thread. */
    void clearChannel() { m_channel = -1; }
    void setChannel (int channel) { m_channel = channel; }
    int getChannel() const { return m_channel; }

protected:
    int m_channel = -1;
};

} // namespace lumox
