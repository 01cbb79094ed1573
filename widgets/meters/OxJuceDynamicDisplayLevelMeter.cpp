/*
 * Carries settings and reset requests from other threads to the frames that draw a level meter.
 * Settings change under the widget lock, while resets travel as bits in an atomic, so asking for
 * one needs no lock. A frame should call takeResetRequests before pollSource, or the new level
 * would be wiped with the old peak.
 */
#include "widgets/meters/OxJuceDynamicDisplayLevelMeter.h"

#include "engine/OxJuceObserverLevelMeter.h"

namespace lumox
{

namespace
{
int requestBit (int which)
{
    // Hold A becomes bit value 1 and hold B becomes 2, so both together make 3.
    return 1 << which;
}
} // namespace

OxJuceDynamicDisplayLevelMeter::OxJuceDynamicDisplayLevelMeter (const juce::String& name)
    : OxJuceDynamicDisplay (name)
{
    m_peakHoldB.setHoldTime (0.1f);
}

void OxJuceDynamicDisplayLevelMeter::resetPeaks()
{
    // Or-ing the bits in keeps a request that no frame has taken yet.
    m_resetRequests.fetch_or (requestBit (peakHoldA) | requestBit (peakHoldB));
    requestFrame();
}

void OxJuceDynamicDisplayLevelMeter::resetPeak (int which)
{
    // Other indices are dropped here, whereas getPeakHold would treat them as hold A.
    if (which == peakHoldA || which == peakHoldB)
    {
        m_resetRequests.fetch_or (requestBit (which));
        requestFrame();
    }
}

void OxJuceDynamicDisplayLevelMeter::takeResetRequests (juce::Time now)
{
    // Reading and clearing in one step means a request that arrives meanwhile stays for the next
    // frame; a separate load and store could lose it.
    const int requests = m_resetRequests.exchange (0);
    for (int which : {peakHoldA, peakHoldB})
        if ((requests & requestBit (which)) != 0)
            getPeakHold (which).reset (now);
}

float OxJuceDynamicDisplayLevelMeter::getMinimum()
{
    return m_minimum;
}

void OxJuceDynamicDisplayLevelMeter::setMaximum (float decibels)
{
    setUnderLock (m_maximum, decibels);
}

void OxJuceDynamicDisplayLevelMeter::setMinimum (float decibels)
{
    setUnderLock (m_minimum, decibels);
}

void OxJuceDynamicDisplayLevelMeter::setSegmentSize (float decibels)
{
    setUnderLock (m_segmentSize, decibels);
}

void OxJuceDynamicDisplayLevelMeter::setOrientation (int orientation)
{
    setUnderLock (m_orientation, orientation);
}

void OxJuceDynamicDisplayLevelMeter::setSegmentGap (int pixels)
{
    setUnderLock (m_segmentGap, pixels);
}

std::optional<float> OxJuceDynamicDisplayLevelMeter::pollSource (juce::Time now)
{
    // A null source and one of another type both end as null here, and the holds then receive no
    // level.
    auto* holder = dynamic_cast<OxJuceObserverLevelMeter*> (source.load());
    if (holder == nullptr)
        return std::nullopt;
    const float level = holder->getLevelDb();
    // Both holds are fed whether or not they are shown, so one that is switched on later already
    // has a current peak.
    m_peakHoldA.push (level, now);
    m_peakHoldB.push (level, now);
    return level;
}

void OxJuceDynamicDisplayLevelMeter::setHoldTime (int which, float seconds)
{
    // This goes to the hold directly and not through setUnderLock, so it asks for no frame itself.
    const juce::ScopedLock sl (getWidgetLock());
    getPeakHold (which).setHoldTime (seconds);
}

float OxJuceDynamicDisplayLevelMeter::getHoldTime (int which) const
{
    const juce::ScopedLock sl (getWidgetLock());
    // Repeats the choice made by getPeakHold, which is not const and cannot be called here.
    return (which == peakHoldB ? m_peakHoldB : m_peakHoldA).getHoldTime();
}

void OxJuceDynamicDisplayLevelMeter::setFallTime (int which, float seconds)
{
    const juce::ScopedLock sl (getWidgetLock());
    getPeakHold (which).setFallTime (seconds);
}

void OxJuceDynamicDisplayLevelMeter::setShowPeakA (bool show)
{
    setUnderLock (m_showPeakA, show);
}

void OxJuceDynamicDisplayLevelMeter::setShowPeakB (bool show)
{
    setUnderLock (m_showPeakB, show);
}

bool OxJuceDynamicDisplayLevelMeter::isShowingPeakB() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_showPeakB;
}

void OxJuceDynamicDisplayLevelMeter::setPinPeaks (bool pin)
{
    setUnderLock (m_pinPeaks, pin);
}

void OxJuceDynamicDisplayLevelMeter::setBlinkOverload (bool blink)
{
    setUnderLock (m_blinkOverload, blink);
}

void OxJuceDynamicDisplayLevelMeter::setZones (const LevelColourZones& zones)
{
    setUnderLock (m_zones, zones);
}

void OxJuceDynamicDisplayLevelMeter::setPeakColour (juce::Colour colour)
{
    setUnderLock (m_peakColour, colour);
}

void OxJuceDynamicDisplayLevelMeter::setAlphas (juce::uint8 lit, juce::uint8 unlit)
{
    // One lock covers both alphas, so a frame holding it cannot see one new and one old value.
    const juce::ScopedLock sl (getWidgetLock());
    m_litAlpha = lit;
    m_unlitAlpha = unlit;
}

void OxJuceDynamicDisplayLevelMeter::mouseDown (const juce::MouseEvent&)
{
    // The call is virtual, so a derived meter's own resetPeaks runs on a click.
    if (m_clickResetsPeaks)
        resetPeaks();
}

} // namespace lumox
