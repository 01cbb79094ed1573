/*
 * Resizes a target component from a corner handle, showing the coming size as a band while the
 * mouse is down. Each press, drag and release computes the new size through followPointer, but
 * only the release applies it, so the target is laid out once per drag. Without a target the mouse
 * does nothing but hover.
 */
#include "widgets/layout/OxJuceResizingBandUser.h"

#include "widgets/gl/OxOglComponent.h"

using namespace juce::gl;

namespace lumox
{

OxJuceResizingBandUser::OxJuceResizingBandUser (const juce::String& name)
    : OxJuceControlWithHelpers (name), m_band (name + "'s band")
{
}

void OxJuceResizingBandUser::setMinimumSize (int width, int height)
{
    m_minimumWidth = width;
    m_minimumHeight = height;
}

void OxJuceResizingBandUser::setMaximumSize (int width, int height)
{
    m_maximumWidth = width;
    m_maximumHeight = height;
}

void OxJuceResizingBandUser::mouseEnter (const juce::MouseEvent& event)
{
    OxJuceControlWithHelpers::mouseEnter (event);
    m_hovered = true;
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
}

void OxJuceResizingBandUser::mouseExit (const juce::MouseEvent& event)
{
    OxJuceControlWithHelpers::mouseExit (event);
    m_hovered = false;
}

bool OxJuceResizingBandUser::followPointer (const juce::MouseEvent& event)
{
    if (m_target == nullptr)
        return false;
    // The pointer's distance from the handle's far edge, plus 2, is added to the target's size.
    // With a handle 16 wide and a target 800 wide, a pointer at 50 gives 50 - 16 + 800 + 2 = 836
    // before the limits. The maximum is applied last, so it wins over a larger minimum.
    const auto follow = [] (int pointer, int handle, int target, int minimum, int maximum)
    { return juce::jmin (maximum, juce::jmax (pointer - handle + target + 2, minimum)); };
    m_newWidth = follow (event.x, getWidth(), m_target->getWidth(), m_minimumWidth, m_maximumWidth);
    m_newHeight =
        follow (event.y, getHeight(), m_target->getHeight(), m_minimumHeight, m_maximumHeight);
    return true;
}

juce::Rectangle<int> OxJuceResizingBandUser::bandBounds() const
{
    return m_target->getScreenBounds().withSize (m_newWidth, m_newHeight);
}

void OxJuceResizingBandUser::mouseDown (const juce::MouseEvent& event)
{
    if (!followPointer (event))
        return;
    m_band.showBand();
    // The band reaches the desktop at a later timer tick, so it already has these bounds when it
    // appears.
    m_band.setBounds (bandBounds());
}

void OxJuceResizingBandUser::mouseDrag (const juce::MouseEvent& event)
{
    if (followPointer (event))
        m_band.setBounds (bandBounds());
}

void OxJuceResizingBandUser::mouseUp (const juce::MouseEvent& event)
{
    if (!followPointer (event))
        return;
    m_band.hideBand();
    m_target->setBounds (0, 0, m_newWidth, m_newHeight);
}

void OxJuceResizingBandUser::render (int)
{
    auto* owner = getOwner();
    const float grey = m_glow.step (m_hovered.load(), owner) + 0.1f;
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    auto& colour = owner->getRequestedState().colour;
    colour = juce::Colour::fromFloatRGBA (grey, grey, grey, 1.0f);
    owner->applyGlState();
    glBegin (GL_TRIANGLES);
    glVertex2f (0.0f, h);
    glVertex2f (w, 0.0f);
    // A vertex takes the colour current when it is issued, so the first two corners are grey and
    // this last one is white.
    colour = juce::Colours::white;
    owner->applyGlState();
    glVertex2f (w, h);
    glEnd();
}

} // namespace lumox
