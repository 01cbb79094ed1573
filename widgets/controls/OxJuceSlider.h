#pragma once

#include "widgets/controls/OxJuceControlWithHelpers.h"

namespace lumox
{

/**
    A thumb image (state image 0) moved along a track. The component's bounds are the track
    lengthened by half the thumb at each end, so that the thumb's centre travels the whole
    track; the value is the thumb centre's place on the track (vertical: 1 at the top).

    A press or drag puts the value under the pointer; with Shift held the thumb follows 40 % of
    the pointer's movement from the press (Shift in every host). A track without length takes
    no value from the pointer.

    Settings and input: message thread; render: render thread, under the widget lock.
*/
class OxJuceSlider : public OxJuceControlWithHelpers
{
public:
    static constexpr float shiftFactor = 0.4f;
    /** The thumb's alpha while hovered or disabled, and otherwise. */
    static constexpr float activeAlpha = 1.0f;
    static constexpr float restAlpha = 0.5f;

    /** Vertical, a white thumb at half opacity at rest. Message thread. */
    explicit OxJuceSlider (const juce::String& name);

    /** The four-integer form of setBoundsAroundTrack. Message thread. */
    virtual void setBoundsWithOrientation (int x, int y, int width, int height,
                                           bool chooseOrientation);

    /** The rectangle is the track (vertical when chosen and not wider than high); the bounds
        become it lengthened by half the thumb at each end. Message thread. */
    virtual void setBoundsAroundTrack (juce::Rectangle<int> track, bool chooseOrientation);

    /** The four-integer form of setTrackBounds. Message thread. */
    virtual void setTrackBoundsXYWH (int x, int y, int width, int height);

    /** The rectangle becomes the bounds; the track is it shortened by half the thumb (halves
        truncated) at each end, never below 0. Message thread. */
    virtual void setTrackBounds (juce::Rectangle<int> bounds);

    /** Settings. Message thread (getters: any thread). */
    bool isVertical() const { return m_vertical; }
    void setThumbColour (juce::Colour colour);
    juce::Colour getThumbColour() const;
    void setTrackColour (juce::Colour colour);
    /** The thumb's travel in the parent's coordinates. */
    juce::Rectangle<int> getTrack() const;
    /** Where the thumb's top-left corner is drawn, in the slider, for the value: the same
        point for two values is the same picture. Any thread. */
    juce::Point<int> thumbPositionFor (float value) const;

    /** The thumb texture takes state image 0. Message thread. */
    void refreshAppearance() override;

    /** Message thread. */
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    /** Unless disabled: the gesture begins, the value goes under the pointer, and a reset
        click restores the default. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The track colour over the bounds (unless transparent), then the thumb at its own size
        where the value puts it. Render thread. */
    void render (int milliseconds) override;

private:
    juce::Point<int> thumbSize() const;
    void dragStep (const juce::MouseEvent& event);

    std::atomic<bool> m_vertical{true};
    float m_thumbAlpha = restAlpha;
    juce::Point<int> m_press;
    juce::Rectangle<int> m_track;
    juce::Colour m_trackColour{0x00000000};
    std::atomic<bool> m_hovered{false};
    juce::Colour m_thumbColour{juce::Colours::white};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceSlider)
};

} // namespace lumox
