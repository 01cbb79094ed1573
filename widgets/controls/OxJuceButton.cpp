/*
 * Turns one normalised value into a button's look, and mouse presses into value changes. getState
 * reduces the value to 0 or 1, and that index picks the fill, tint, text, overlay and offsets from
 * per-state arrays. The setters write those arrays under the widget lock; render reads them on the
 * render thread and paints fill or image first, then the border, then overlay or text. A press
 * runs beginGesture and then setValue, whose valueChanged hook selects the images anew. The
 * release runs endGesture, which also returns a momentary button to 0 while the gesture is still
 * open.
 */
#include "widgets/controls/OxJuceButton.h"

#include "resources/EmbeddedResources.h"
#include "widgets/OxJuceDesktopHandlers.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/ScopedRenderLock.h"

using namespace juce::gl;

namespace lumox
{

OxJuceButton::OxJuceButton (const juce::String& name) : OxJuceControlWithHelpers (name)
{
    setDefaultColours();
}

int OxJuceButton::getState() const
{
    // A radio value of -1 means the button is in no group. With radio value 3, a value of 0.003
    // gives state 1 and 0.004 gives state 0.
    if (m_radioValue != -1)
        return isSelectedRadio() ? 1 : 0;
    return getValue() != 0.0f ? 1 : 0;
}

bool OxJuceButton::isSelectedRadio() const
{
    // Indices are compared instead of floats, so a value that is slightly off i / 1000 still
    // matches its option.
    return choiceIndexOf (getValue()) == m_radioValue;
}

void OxJuceButton::setDefaultColours()
{
    const juce::Colour clear (0x00000000);
    const juce::Colour white (juce::Colours::white);
    // getState yields only 0 and 1 here, so render reaches the clear states 2 and 3 only through
    // an override.
    const juce::Colour fills[numStates] = {juce::Colour (50, 50, 50), colourFill, clear, clear};
    const juce::Colour shown[numStates] = {white, white, clear, clear};
    const juce::ScopedLock sl (getWidgetLock());
    for (int s = 0; s < numStates; ++s)
    {
        m_fillColours[s] = fills[s];
        m_imageTints[s] = shown[s];
        m_textColours[s] = shown[s];
        m_overlayColours[s] = white;
    }
}

void OxJuceButton::setFlag (juce::uint8 flag, bool on)
{
    // The flags share one byte, so changing one is a read and a write that must not interleave
    // with another change. Callers such as setButtonColour already hold this lock; a
    // juce::CriticalSection lets the same thread enter again.
    const juce::ScopedLock sl (getWidgetLock());
    assignShown (m_flags, (juce::uint8) (on ? (m_flags | flag) : (m_flags & ~flag)));
}

bool OxJuceButton::hasFlag (juce::uint8 flag) const
{
    const juce::ScopedLock sl (getWidgetLock());
    return (m_flags & flag) != 0;
}

void OxJuceButton::setMomentary (bool momentary)
{
    setFlag (momentaryFlag, momentary);
}

bool OxJuceButton::isMomentary() const
{
    return hasFlag (momentaryFlag);
}

bool OxJuceButton::isFillMode() const
{
    return hasFlag (fillModeFlag);
}

bool OxJuceButton::isTinted() const
{
    return hasFlag (tintFlag);
}

void OxJuceButton::setTinted()
{
    setFlag (tintFlag, true);
}

void OxJuceButton::setRadioValue (int radioValue)
{
    {
        const juce::ScopedLock sl (getWidgetLock());
        assignShown (m_radioValue, radioValue);
    }
    // The same value can mean another state under the new radio value, so the images are chosen
    // again, after the inner scope has released the lock.
    refreshAppearance();
}

int OxJuceButton::getRadioValue() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_radioValue;
}

void OxJuceButton::setButtonColour (juce::Colour colour, int state)
{
    {
        const juce::ScopedLock sl (getWidgetLock());
        // Fill mode makes render skip renderImageMode, so the main image is no longer drawn. A
        // later setText switches back when state 0 has an image.
        setFlag (fillModeFlag, true);
        setForStates (m_fillColours, state, colour);
    }
    refreshAppearance();
}

void OxJuceButton::setImageColour (juce::Colour colour, int state)
{
    {
        const juce::ScopedLock sl (getWidgetLock());
        setTinted();
        setForStates (m_imageTints, state, colour);
    }
    refreshAppearance();
}

void OxJuceButton::setTextColour (juce::Colour colour, int state)
{
    {
        const juce::ScopedLock sl (getWidgetLock());
        setForStates (m_textColours, state, colour);
    }
    refreshAppearance();
}

juce::Colour OxJuceButton::getTextColour (int state) const
{
    const juce::ScopedLock sl (getWidgetLock());
    // Out-of-range states are clamped here, while the setters ignore them: -1 reads state 0, and
    // allStates (4) reads state 3.
    return m_textColours[juce::jlimit (0, numStates - 1, state)];
}

void OxJuceButton::setText (const juce::String& text, int state)
{
    setTextInMode (text, state, false);
}

void OxJuceButton::setTextAndFillMode (const juce::String& text, int state)
{
    setTextInMode (text, state, true);
}

void OxJuceButton::setTextInMode (const juce::String& text, int state, bool fillEvenWithImage)
{
    {
        // The frame draws under this lock: it never sees a text half replaced, nor the mode
        // between two settings (a readout with an image would blink, and ask for two frames
        // on every same text).
        const juce::ScopedLock sl (getWidgetLock());
        // Image 0 decides the mode for the whole button, even when the text is meant for another
        // state.
        setFlag (fillModeFlag, fillEvenWithImage || !getStateImage (0).isValid());
        setForStates (m_texts, state, text);
    }
    refreshAppearance();
}

template <typename Measure>
juce::String OxJuceButton::shortenInTheMiddle (juce::String text, int limit, Measure&& widthOf)
{
    // Each round the middle character gives way to ".. "; when that is still too wide, the
    // character is dropped and the next round tries again, until nothing is left.
    while (text.isNotEmpty())
    {
        // "abcdef" has its middle at index 3 and is tried as "abc.. ef". If that is too wide it
        // becomes "abcef", which is tried as "ab.. ef". Each failed round removes one character,
        // so the loop ends.
        const int middle = text.length() / 2;
        const juce::String shortened = text.replaceSection (middle, 1, ".. ");
        if (widthOf (shortened) < limit)
            return shortened;
        text = text.replaceSection (middle, 1, {});
    }
    return text;
}

void OxJuceButton::setFittedText (const juce::String& text)
{
    auto* font = getFont();
    if (font == nullptr && getOwner() != nullptr)
        font = getOwner()->getTextFont (14);
    // Without a font every width is 0: the text then stays whole on a button wider than 10 px and
    // becomes empty on a narrower one.
    const auto widthOf = [font] (const juce::String& s)
    { return font != nullptr ? font->getStringWidth (s) : 0; };

    // The comparison is strict: at a width of 100 the limit is 90, so a text of 89 px stays whole
    // and one of 90 px is shortened. The width is read only now, so the button must have its size
    // first, and a later resize needs another call with the full text.
    const int limit = getWidth() - 10;
    setTextAndFillMode (widthOf (text) < limit ? text : shortenInTheMiddle (text, limit, widthOf),
                        allStates);
}

juce::String OxJuceButton::getText() const
{
    const juce::ScopedLock sl (getWidgetLock());
    // After setFittedText this is the shortened text, as the full one is not kept.
    return m_texts[0];
}

juce::Rectangle<int> OxJuceButton::getImageBounds() const
{
    for (int s = 0; s < numStates; ++s)
    {
        const juce::Image image = getStateImage (s);
        if (image.isValid())
            return {0, 0, image.getWidth(), image.getHeight()};
    }
    return {};
}

void OxJuceButton::setOverlayImage (const juce::Image& image, int state)
{
    const juce::ScopedLock sl (getWidgetLock());
    forStates (state,
               [&] (int s)
               {
                   if (!image.isValid())
                       m_overlayTextures[s].deleteTexture();
                   m_overlayTextures[s].setImage (image);
                   // Kept per state so that render can choose between overlay and text by index;
                   // one state may show an overlay while another shows its text.
                   m_overlayShown[s] = image.isValid();
               });
}

void OxJuceButton::setOverlayImageFromResource (const juce::String& resourceName, int state)
{
    int size = 0;
    const unsigned char* data = findEmbeddedResource (resourceName.toRawUTF8(), size);
    // A missing resource, or one that does not decode, leaves the present overlay in place,
    // whereas passing an invalid image to setOverlayImage removes it.
    if (data == nullptr)
        return;
    const juce::Image image = juce::ImageFileFormat::loadFrom (data, (size_t)size);
    if (image.isValid())
        setOverlayImage (image, state);
}

void OxJuceButton::setOverlayColour (juce::Colour colour, int state)
{
    const juce::ScopedLock sl (getWidgetLock());
    setForStates (m_overlayColours, state, colour);
}

void OxJuceButton::setOverlayOffset (juce::Point<int> offset, int state)
{
    const juce::ScopedLock sl (getWidgetLock());
    setForStates (m_overlayOffsets, state, offset);
}

void OxJuceButton::setImageOffset (juce::Point<int> offset, int state)
{
    const juce::ScopedLock sl (getWidgetLock());
    forStates (state, [&] (int s) { m_imageOffsets[s] = offset; });
}

void OxJuceButton::setOverlayJustification (int justification, int state)
{
    const juce::ScopedLock sl (getWidgetLock());
    forStates (state, [&] (int s) { m_overlayJustifications[s] = justification; });
}

void OxJuceButton::refreshAppearance()
{
    // Read once, so that the image and the highlight are chosen for the same state.
    const int state = getState();
    selectImage (state);
    selectHighlightImages (state);
}

//==============================================================================
void OxJuceButton::render (int)
{
    // The render helpers below use the owner without testing it again, so they depend on this
    // check.
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    const ScopedRenderLock lock (owner->getRenderLock(), RenderLock::shared,
                                 ScopedRenderLock::tryOnce);
    if (!lock.isAcquired() || getWidth() == 0 || getHeight() == 0)
        return;
    const int state = getState();
    if (isFillMode())
        renderFill (state);
    else
        renderImageMode (state);
    // Drawn after the fill or image, which would otherwise cover it, and before the overlay or
    // text, which lies on top.
    renderBorder();
    if (m_overlayShown[state])
        renderOverlayImage();
    else
    {
        // Multiplying keeps the colour's own opacity: alpha 200 on a dimmed button becomes 100,
        // and a clear colour stays clear.
        const juce::Colour text = m_textColours[state].withMultipliedAlpha (getAlpha());
        drawText (m_texts[state], &text);
    }
}

void OxJuceButton::renderFill (int state)
{
    auto* owner = getOwner();
    const juce::Colour fill = m_fillColours[state];
    // The product is truncated: an opaque fill at half opacity gives 127, which is below 255 and
    // therefore turns blending on.
    const juce::Colour colour = fill.withAlpha ((juce::uint8) (fill.getAlpha() * getAlpha()));
    auto& requested = owner->getRequestedState();
    if (colour.getAlpha() < 255)
        requested.blendEnabled = true;
    requested.colour = colour;
    // Asked only once colour and blending are in the requested state, and before that state is
    // applied and the rectangle drawn with it.
    if (owner->requestedDrawsNothing())
        return;
    owner->applyGlState();
    glRecti (0, 0, getWidth(), getHeight());
}

void OxJuceButton::renderImageMode (int state)
{
    auto* owner = getOwner();
    OxOglComponentTexture& texture = getMainTexture();
    if (texture.getImage().isValid())
    {
        bindTexture (texture);
        const juce::Colour tint = isTinted() ? m_imageTints[state] : juce::Colours::white;
        owner->getRequestedState().colour = tint.withAlpha (getAlpha());
        renderImage();
    }
    renderHighlight (getState() == 0);
}

void OxJuceButton::renderImage()
{
    // The offset moves the rectangle without shrinking it, so a shifted image reaches past the
    // component's edge by that amount.
    const juce::Point<int> offset = m_imageOffsets[getState()];
    getMainTexture().draw (
        juce::Rectangle<int> (offset.x, offset.y, getWidth(), getHeight()).toFloat());
}

void OxJuceButton::renderOverlayImage()
{
    const int state = getState();
    OxOglComponentTexture& overlay = m_overlayTextures[state];
    const juce::Image image = overlay.getImage();
    const int w = image.getWidth();
    const int h = image.getHeight();
    const int justification = m_overlayJustifications[state];
    // Centred for no bits, at the far edge for exactly the far bit, otherwise at the near edge.
    const auto place = [] (int bits, int room, int size, int farBit)
    {
        if (bits == 0)
            return (room - size) / 2;
        return bits == farBit ? room - size : 0;
    };
    // With room 100 and size 20, no bits give 40, overlayRight gives 80, and overlayLeft or both
    // bits give 0. An overlay of 120 centres at -10 and overhangs both sides equally. The vertical
    // bits stay unshifted, hence the comparison with overlayBottom itself.
    const int x = place (justification & 3, getWidth(), w, overlayRight);
    const int y = place (justification & 12, getHeight(), h, overlayBottom);
    const juce::Point<int> offset = m_overlayOffsets[state];
    getOwner()->getRequestedState().colour = m_overlayColours[state];
    bindTexture (overlay);
    overlay.draw (juce::Rectangle<int> (x + offset.x, y + offset.y, w, h).toFloat());
}

//==============================================================================
float OxJuceButton::valueAfterPress() const
{
    const float toggled = getValue() == 0.0f ? 1.0f : 0.0f;
    const int radioValue = getRadioValue();
    // Radio value 3 gives 0.003. Pressing it again gives 0 with radio toggles; without them it
    // gives the same value, which setValue ignores.
    if (radioValue == -1 || (m_radioToggles && isSelectedRadio()))
        return toggled;
    return choiceValueOf (radioValue);
}

void OxJuceButton::mouseDown (const juce::MouseEvent&)
{
    if (isDisabled())
        return;
    // Listeners run inside beginGesture and may delete the button, so the checker is made first
    // and asked before any member is used again.
    const juce::Component::BailOutChecker checker (this);
    beginGesture();
    if (!checker.shouldBailOut())
        setValue (valueAfterPress(), true);
}

void OxJuceButton::mouseUp (const juce::MouseEvent& event)
{
    // Nothing is left open here: disabling a control during a press has already ended its gesture.
    if (isDisabled())
        return;
    const juce::Component::BailOutChecker checker (this);
    // A press made while the button was disabled began nothing, so there is nothing to end:
    // the host would get an end without a begin.
    if (isGestureActive())
        endGesture();
    // The deletion test must stay first, because m_url is a member and endGesture may have run a
    // listener that deleted the button.
    if (checker.shouldBailOut() || m_url.isEmpty() || event.mouseWasDraggedSinceMouseDown())
        return;
    if (auto* editor = getEditor())
        editor->getDesktopHandlers().openUrl (m_url);
    else
        OxJuceDesktopHandlers().openUrl (m_url);
}

void OxJuceButton::endGesture()
{
    const juce::Component::BailOutChecker checker (this);
    // Sent before the base class closes the gesture, so listeners receive the return to 0 between
    // begin and end.
    if (isMomentary())
        setValue (0.0f, true);
    // A listener of that change may disable the button. setDisabled then ends the gesture itself
    // through a nested call, and the disabled test keeps this outer call from sending a second
    // end.
    if (!checker.shouldBailOut() && !isDisabled())
        OxJuceControlWithHelpers::endGesture();
}

} // namespace lumox
