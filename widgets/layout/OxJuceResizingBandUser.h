#pragma once

#include "widgets/controls/OxJuceControlWithHelpers.h"
#include "widgets/layout/OxJuceResizingBand.h"
#include "widgets/layout/ResizerGlow.h"

namespace lumox
{

/**
    The window's corner handle: a triangle that glows while the pointer rests on it. While it is
    dragged only its band (an outline window on the desktop) follows the pointer; the window it
    resizes takes the new size once, at the release, so that the window lays itself out and
    resizes its OpenGL surface a single time.

    The new size follows the pointer's distance from the handle's far corner (the handle sits in
    the target's bottom-right corner), kept within the minimum and maximum size.

    Input: message thread; render: render thread.
*/
class OxJuceResizingBandUser : public OxJuceControlWithHelpers
{
public:
    static constexpr int defaultMinimum = 100;
    static constexpr int defaultMaximum = 9999;

    /** The band is named after the handle, followed by "'s band". Message thread. */
    explicit OxJuceResizingBandUser (const juce::String& name);

    /** The component the drag resizes (the window); nothing happens without one. Message
        thread. */
    void setComponentToResize (juce::Component* target) { m_target = target; }
    void setMinimumSize (int width, int height);
    void setMaximumSize (int width, int height);

    /** The size the drag has reached. Message thread. */
    juce::Point<int> getNewSize() const { return {m_newWidth, m_newHeight}; }
    OxJuceResizingBand& getBand() { return m_band; }

    /** Hover: the bottom-right corner resize cursor and the glow. Message thread. */
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** Press: the band appears over the target at the new size; drag: the band follows;
        release: the band goes and the target takes the size at (0, 0). Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The glow rises by 0.03 per 1/60 s towards 0.6 while hovered and falls by 0.02 per 1/60 s
        otherwise; one triangle from grey at the lower-left and upper-right corners to white at
        the lower-right. Render thread. */
    void render (int milliseconds) override;

    /** The glow the last frame drew. Any thread. */
    float getBrightness() const { return m_glow.getBrightness(); }

private:
    /** The new size from the pointer; false without a target. */
    bool followPointer (const juce::MouseEvent& event);
    juce::Rectangle<int> bandBounds() const;

    OxJuceResizingBand m_band;
    juce::Component* m_target = nullptr;
    int m_minimumWidth = defaultMinimum;
    int m_minimumHeight = defaultMinimum;
    int m_maximumWidth = defaultMaximum;
    int m_maximumHeight = defaultMaximum;
    int m_newWidth = defaultMinimum;
    int m_newHeight = defaultMinimum;
    std::atomic<bool> m_hovered{false};
    ResizerGlow m_glow{0.03f, 0.02f, 0.6f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceResizingBandUser)
};

} // namespace lumox
