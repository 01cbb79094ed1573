#pragma once

#include "widgets/meters/LevelColourZones.h"
#include "widgets/meters/OxJuceDynamicDisplay.h"
#include "widgets/meters/PeakHold.h"

#include <atomic>
#include <optional>

namespace lumox
{

/**
    The base of the segmented level meters: a range in dB cut into segments, two peak holds
    (A: long hold, drawn by default; B: short hold) fed with the source's level every frame, and
    the colour zones of the segments. The source is an OxJuceObserverLevelMeter; any other
    source counts as none.

    Setters run on the message thread and hold the widget lock, which the frame holds while it
    draws; frames alone touch the peak holds, so a reset is a request that the next frame
    carries out before it pushes the new level.
*/
class OxJuceDynamicDisplayLevelMeter : public OxJuceDynamicDisplay
{
public:
    static constexpr int horizontal = 0;
    static constexpr int vertical = 1;
    static constexpr int peakHoldA = 0;
    static constexpr int peakHoldB = 1;

    /** Range -60..0 dB in 1 dB segments, vertical, 1 px gaps, hold A 2 s, hold B 0.1 s, both
        falling 20 dB in 1.5 s. Message thread. */
    explicit OxJuceDynamicDisplayLevelMeter (const juce::String& name);

    /** Asks the next frame to reset both peak holds. Any thread. */
    virtual void resetPeaks();
    /** Asks the next frame to reset one peak hold (peakHoldA or peakHoldB). Any thread. */
    void resetPeak (int which);

    /** Range and segments. Message thread for the setters; getters: any thread holding the
        widget lock, or the render thread. */
    virtual float getMinimum();
    virtual float getMaximum() const { return m_maximum; }
    virtual void setMaximum (float decibels);
    virtual void setMinimum (float decibels);
    virtual void setSegmentSize (float decibels);
    /** horizontal or vertical. */
    virtual void setOrientation (int orientation);
    virtual void setSegmentGap (int pixels);
    virtual float getUpperLimit() const { return m_maximum; }
    virtual float getLowerLimit() const { return m_minimum; }
    virtual float getSegmentSize() const { return m_segmentSize; }
    virtual int getOrientation() const { return m_orientation; }
    virtual int getSegmentGap() const { return m_segmentGap; }

    /** Reads the source's level in dB and pushes it into both holds; nothing without a level
        source. Render thread. */
    virtual std::optional<float> pollSource (juce::Time now);

    /** Fits the segment layout to the size; nothing in the base. Render thread, or any thread
        holding the widget lock. */
    virtual void updateScale() {}

    /** Hold time in seconds (-1 holds for ever) and fall time (20 dB) of one hold.
        Message thread. */
    void setHoldTime (int which, float seconds);
    void setFallTime (int which, float seconds);
    float getHoldTime (int which) const;

    /** What is drawn. Message thread. */
    void setShowPeakA (bool show);
    void setShowPeakB (bool show);
    bool isShowingPeakB() const;
    void setPinPeaks (bool pin);
    void setBlinkOverload (bool blink);
    void setZones (const LevelColourZones& zones);
    /** Transparent black: peak A takes its zone's colour. */
    void setPeakColour (juce::Colour colour);
    void setAlphas (juce::uint8 lit, juce::uint8 unlit);
    void setClickResetsPeaks (bool resets) { m_clickResetsPeaks = resets; }

    /** Resets the peaks when a click does so. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;

protected:
    /** Sets a field that frames read, under the widget lock, asking for a frame when that
        changed it. Message thread. */
    template <typename Field> void setUnderLock (Field& field, const Field& value)
    {
        const juce::ScopedLock sl (getWidgetLock());
        assignShown (field, value);
    }

    /** Carries out the reset requests. Render thread. */
    void takeResetRequests (juce::Time now);

    /** One of the holds. Render thread, or under the widget lock. */
    PeakHold& getPeakHold (int which) { return which == peakHoldB ? m_peakHoldB : m_peakHoldA; }

    bool m_showPeakA = true;
    bool m_showPeakB = false;
    bool m_pinPeaks = false;
    bool m_blinkOverload = true;
    LevelColourZones m_zones;
    juce::Colour m_peakColour;
    PeakHold m_peakHoldA;
    PeakHold m_peakHoldB;
    juce::uint8 m_litAlpha = 160;
    juce::uint8 m_unlitAlpha = 50;
    float m_pixelsPerDb = 0.0f;
    int m_scaleLength = 0;
    float m_maximum = 0.0f;
    float m_minimum = -60.0f;
    float m_segmentSize = 1.0f;
    int m_orientation = vertical;
    int m_segmentGap = 1;

private:
    bool m_clickResetsPeaks = false;
    std::atomic<int> m_resetRequests{0};
};

} // namespace lumox
