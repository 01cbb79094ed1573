/*
 * Converts between a slider's value, the pointer and the thumb's pixel position. The setters
 * derive the bounds and the track from each other by half a thumb, and the track then serves as
 * the scale both for drawing and for dragging. A press stores its position, which later drag steps
 * measure from, and a release closes the gesture. The track and colours are guarded by the widget
 * lock, while orientation and hover are atomics.
 */
#include "widgets/controls/OxJuceSlider.h"

#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTree.h"

using namespace juce::gl;

namespace lumox
{

OxJuceSlider::OxJuceSlider (const juce::String& name) : OxJuceControlWithHelpers (name) {}

juce::Point<int> OxJuceSlider::thumbSize() const
{
    // Without a valid image the size is 0 by 0, so the bounds and the track coincide.
    const juce::Image thumb = getStateImage (0);
    return thumb.isValid() ? juce::Point<int> (thumb.getWidth(), thumb.getHeight())
                           : juce::Point<int>();
}

void OxJuceSlider::setBoundsWithOrientation (int x, int y, int width, int height,
                                             bool chooseOrientation)
{
    setBoundsAroundTrack ({x, y, width, height}, chooseOrientation);
}

void OxJuceSlider::setBoundsAroundTrack (juce::Rectangle<int> track, bool chooseOrientation)
{
    // A square counts as vertical. Without chooseOrientation the earlier orientation stays.
    if (chooseOrientation)
        m_vertical = track.getWidth() <= track.getHeight();
    // Trimming by a negative amount lengthens the rectangle. For a vertical track at y 20, height
    // 100, and a thumb 21 high, half is 10, so the bounds start at y 10 with height 120.
    // setTrackBounds then takes 10 off each end and arrives at the same track.
    const auto half = thumbSize() / 2;
    if (m_vertical)
        setTrackBounds (track.withTrimmedTop (-half.y).withTrimmedBottom (-half.y));
    else
        setTrackBounds (track.withTrimmedLeft (-half.x).withTrimmedRight (-half.x));
}

void OxJuceSlider::setTrackBoundsXYWH (int x, int y, int width, int height)
{
    setTrackBounds ({x, y, width, height});
}

void OxJuceSlider::setTrackBounds (juce::Rectangle<int> bounds)
{
    {
        // The tree lock covers only the bounds change and is released before the widget lock is
        // taken below.
        const OxOglTree::ScopedLock tree (*this);
        setBounds (bounds);
    }
    const auto half = thumbSize() / 2;
    juce::Rectangle<int> track = bounds;
    if (m_vertical)
        track = {bounds.getX(), bounds.getY() + half.y, bounds.getWidth(),
                 juce::jmax (0, bounds.getHeight() - 2 * half.y)};
    else
        track = {bounds.getX() + half.x, bounds.getY(),
                 juce::jmax (0, bounds.getWidth() - 2 * half.x), bounds.getHeight()};
    const juce::ScopedLock sl (getWidgetLock());
    m_track = track;
}

juce::Rectangle<int> OxJuceSlider::getTrack() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_track;
}

juce::Point<int> OxJuceSlider::thumbPositionFor (float value) const
{
    // The track starts half a thumb inside the bounds, so a thumb whose corner is at 0 has its
    // centre on the track's start. Vertically the value is inverted: 0.25 on a track 100 high
    // gives y 75.
    const auto track = getTrack();
    if (m_vertical)
        return {0, (int)((1.0f - value) * (float)track.getHeight())};
    return {(int)((float)track.getWidth() * value), 0};
}

void OxJuceSlider::setThumbColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    assignShown (m_thumbColour, colour);
}

juce::Colour OxJuceSlider::getThumbColour() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_thumbColour;
}

void OxJuceSlider::setTrackColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_trackColour = colour;
}

void OxJuceSlider::refreshAppearance()
{
    selectImage (0);
}

void OxJuceSlider::mouseEnter (const juce::MouseEvent&)
{
    // Atomic because render reads it on the render thread.
    m_hovered = true;
}

void OxJuceSlider::mouseExit (const juce::MouseEvent&)
{
    m_hovered = false;
}

void OxJuceSlider::dragStep (const juce::MouseEvent& event)
{
    // Shift scales the distance from the press, not the position itself. With the press at 50 and
    // the pointer at 70, p is 20 * 0.4 + 50 = 58. On a vertical track of 100 with a thumb 21 high,
    // the value becomes 1 - (58 - 10) / 100 = 0.52.
    const float f = event.mods.isShiftDown() ? shiftFactor : 1.0f;
    const auto thumb = thumbSize();
    const auto track = getTrack();
    // A track shorter than the thumb has no place for a value: the division would give
    // infinity or NaN.
    if (m_vertical)
    {
        if (track.getHeight() <= 0)
            return;
        const float p = (float)(event.y - m_press.y) * f + (float)m_press.y;
        setValue (1.0f - (p - (float)(thumb.y / 2)) / (float)track.getHeight(), true);
    }
    else
    {
        if (track.getWidth() <= 0)
            return;
        const float p = (float)(event.x - m_press.x) * f + (float)m_press.x;
        setValue ((p - (float)(thumb.x / 2)) / (float)track.getWidth(), true);
    }
}

void OxJuceSlider::mouseDown (const juce::MouseEvent& event)
{
    if (!beginPressGesture())
        return;
    // setValue notifies listeners, which may delete this slider, so the checker is asked before
    // any member is used again.
    const juce::Component::BailOutChecker checker (this);
    // Must be set before dragStep: the distance is then 0, and the press puts the thumb under the
    // pointer even with Shift held.
    m_press = event.getPosition();
    dragStep (event);
    if (!checker.shouldBailOut())
        handleResetClick (event);
}

void OxJuceSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (!isDisabled())
        dragStep (event);
}

void OxJuceSlider::mouseUp (const juce::MouseEvent&)
{
    if (!isDisabled() && isGestureActive())
        endGesture();
}

void OxJuceSlider::render (int)
{
    auto* owner = getOwner();
    auto& requested = owner->getRequestedState();
    if (!m_trackColour.isTransparent())
    {
        requested.colour = m_trackColour;
        owner->applyGlState();
        glRecti (0, 0, getWidth(), getHeight());
    }
    OxOglComponentTexture& thumb = getMainTexture();
    const juce::Image image = thumb.getImage();
    // Without an image only the track colour is drawn.
    if (!image.isValid())
        return;
    bindTexture (thumb);
    m_thumbAlpha = (m_hovered || isDisabled()) ? activeAlpha : restAlpha;
    // withAlpha replaces the thumb colour's own alpha, so opacity comes only from the component's
    // alpha and the hover state: 0.8 at rest gives 0.4.
    requested.colour = m_thumbColour.withAlpha (getAlpha() * m_thumbAlpha);
    const auto at = thumbPositionFor (getValue());
    thumb.draw (juce::Rectangle<int> (at.x, at.y, image.getWidth(), image.getHeight()).toFloat());
}

} // namespace lumox
