/*
 * Turns mouse movement or typed text into a value and shows it as a film-strip frame or as
 * parameter text. Both inputs go through setValue, which limits or wraps the request, inside a
 * gesture. On the message thread, value and gesture changes lead to refreshAppearance, which picks
 * a strip and puts the matching frame into the main texture; the render thread draws what it finds
 * there. Notifications may delete the control, which is why the input handlers check that it still
 * exists before going on.
 */
#include "widgets/controls/OxJuceDragControl.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxJuceSystemFont.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglImages.h"

#include <cmath>

using namespace juce::gl;

namespace lumox
{

OxJuceDragControl::OxJuceDragControl (const juce::String& name) : OxJuceControlWithHelpers (name) {}

void OxJuceDragControl::setDragSensitivity (float s)
{
    m_sensitivity = s * baseSensitivity;
}

bool OxJuceDragControl::isDragActive() const
{
    return isGestureActive() && getStateImage (1).isValid();
}

juce::String OxJuceDragControl::getValueText() const
{
    // Without a text of its own, typed entry starts from what the control shows.
    if (m_valueText.isNotEmpty() || !m_textMode.load())
        return m_valueText;
    return shownParameterText();
}

juce::String OxJuceDragControl::shownParameterText() const
{
    auto* processor = getProcessor();
    if (getParameterId() == unboundId || processor == nullptr)
        return {};
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    return processor->getParameterText (getParameterId());
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void OxJuceDragControl::setConvertStringToParam (ConvertStringToParam converter)
{
    m_fnpConvertStringToParam = converter;
}

float OxJuceDragControl::getMaximumValue() const
{
    if (m_continuous.load())
        return 1.0f;
    return OxJuceControl::choiceValueOf (juce::jmax (0, m_frameCount.load() - 1));
}

float OxJuceDragControl::limitValue (float value) const
{
    const float maximum = getMaximumValue();
    // With 5 frames the maximum is 0.004. A request for 0.005 gives 0.004, or 0 with wrap; -0.001
    // gives 0, or 0.004 with wrap. The overshoot is dropped, so a wrapping continuous control goes
    // from 1.02 to 0, not to 0.02.
    if (value > maximum)
        value = m_wrap ? 0.0f : maximum;
    else if (m_wrap && value < 0.0f)
        value = maximum;
    return juce::jlimit (0.0f, 1.0f, value);
}

void OxJuceDragControl::setValue (float value, bool notify)
{
    // NaN fails the comparisons in limitValue and would pass through it, so it is stopped here.
    if (std::isnan (value))
        return;
    OxJuceControlWithHelpers::setValue (limitValue (value), notify);
}

void OxJuceDragControl::valueChanged()
{
    refreshAppearance();
}

void OxJuceDragControl::beginGesture()
{
    OxJuceControlWithHelpers::beginGesture();
    // Must follow the base call, because isDragActive reads the gesture state which that call
    // changes.
    refreshAppearance();
}

void OxJuceDragControl::endGesture()
{
    OxJuceControlWithHelpers::endGesture();
    refreshAppearance();
}

void OxJuceDragControl::refreshAppearance()
{
    const bool dragging = isDragActive();
    m_dragShown = dragging;
    selectImage (dragging ? 1 : 0);
}

int OxJuceDragControl::frameForValue() const
{
    const int count = m_frameCount.load();
    // With 64 frames, a continuous 0.5 gives frame 32, and 1.0 gives 64, which the final limit
    // turns into 63, the last one.
    const int frame = m_continuous.load()
                          ? (int)((float)count * getValue())
                          : juce::jmin (OxJuceControl::choiceIndexOf (getValue()), 1000);
    return juce::jlimit (0, juce::jmax (0, count - 1), frame);
}

void OxJuceDragControl::selectImage (int state)
{
    if (state < 0 || state >= numStates)
        return;
    juce::Image strip = getStateImage (state);
    if (!strip.isValid())
    {
        strip = getStateImage (0);
        if (!strip.isValid())
            return;
        // Storing the copy runs refreshAppearance, which comes back here for state 0, or for state
        // 1 if that has an image. The inner call therefore finds a valid strip and goes no deeper,
        // and the frame chosen below then replaces its result.
        setImage (strip, state);
    }
    const juce::Image frame = getFilmstripFrame (strip, frameForValue(), m_frameCount.load());
    const juce::ScopedLock sl (getWidgetLock());
    getMainTexture().setImage (frame);
}

void OxJuceDragControl::modalTextEditorFinished (const juce::String& text)
{
    const juce::Component::BailOutChecker checker (this);
    applyTypedText (text);
    if (!checker.shouldBailOut())
        focusGained (focusChangedDirectly);
}

void OxJuceDragControl::applyTypedText (const juce::String& text)
{
    if (m_fnpConvertStringToParam == nullptr || text.isEmpty())
        return;
    const float value = m_fnpConvertStringToParam (text);
    // An infinity would reach the parameter clamped to an end of its range.
    if (!std::isfinite (value) || limitValue (value) == getValue())
        return;
    // A typed value is a user action of its own: bracketed, it becomes one undo step and
    // does not join the transaction of the gesture before it.
    const juce::Component::BailOutChecker checker (this);
    beginGesture();
    if (checker.shouldBailOut())
        return;
    setValue (value, true);
    if (!checker.shouldBailOut())
        endGesture();
}

void OxJuceDragControl::mouseDown (const juce::MouseEvent& event)
{
    if (!beginPressGesture())
        return;
    const juce::Component::BailOutChecker checker (this);
    // A reset may change the value, so it comes before the drag's starting value is read;
    // otherwise the first movement would bring the old value back.
    handleResetClick (event);
    if (checker.shouldBailOut())
        return;
    m_dragStartValue = getValue();
    m_dragStart = event.getPosition();
    if (m_dragEnabled)
        setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
}

void OxJuceDragControl::mouseDrag (const juce::MouseEvent& event)
{
    if (isDisabled() || !m_dragEnabled)
        return;
    const juce::Point<int> moved = event.getPosition() - m_dragStart;
    // Ties go to the horizontal movement. Screen y grows downward, so it is negated: a move of (3,
    // -10) gives 10, which at the default sensitivity without fine adjustment raises a continuous
    // value by 0.05.
    const int d = std::abs (moved.y) > std::abs (moved.x) ? -moved.y : moved.x;
    const float step = m_continuous.load() ? 1.0f : stepSize;
    const float value =
        getDragSensitivity (event) * ((float)d * m_sensitivity) * step + m_dragStartValue;
    const juce::Component::BailOutChecker checker (this);
    setValue (value, true);
    if (checker.shouldBailOut())
        return;
    // The next event measures from here. After a stop at the maximum, moving back therefore lowers
    // the value at once, and pressing the fine-adjust key during a drag causes no jump.
    m_dragStartValue = getValue();
    m_dragStart = event.getPosition();
}

void OxJuceDragControl::mouseUp (const juce::MouseEvent&)
{
    // Also when the control was disabled during the drag: the drag's cursor ends with it.
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (isDisabled())
        return;
    // A press made while disabled began nothing: the host would get an end without a begin.
    if (isGestureActive())
        endGesture();
}

void OxJuceDragControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (isDisabled() || m_noTypedEntry)
        return;
    if (m_fnpConvertStringToParam == nullptr)
    {
        juce::Logger::writeToLog ("OxJuceDragControl::mouseDoubleClick warning: ignored as "
                                  "m_fnpConvertStringToParam not set");
        return;
    }
    // The control's own font comes first, then the owner's text font, then the fixed height. A
    // font 12 px high gives an entry text height of 14.
    OxJuceOglFont* font = getFont();
    if (font == nullptr)
        if (auto* owner = getOwner())
            font = owner->getTextFont (14);
    const float height =
        font != nullptr ? (float)(font->getHeight() + 2) : (float)noFontEntryHeight;
    auto& entry = getModalTextEditor();
    entry.setBounds (getScreenBounds().reduced (isBorderDrawn() ? 1 : 0));
    entry.setColour (juce::TextEditor::textColourId, getFontColour());
    entry.setColour (juce::TextEditor::backgroundColourId, m_entryBackgroundColour);
    entry.setFont (systemTextFont (height));
    showModalTextEditor (false, getValueText());
}

void OxJuceDragControl::render (int)
{
    if (getOwner() == nullptr)
        return;
    if (m_textMode.load())
        renderText();
    else
        renderFilmstrip();
    renderBorder();
}

void OxJuceDragControl::renderFilmstrip()
{
    auto* owner = getOwner();
    OxOglComponentTexture& texture = getMainTexture();
    if (texture.getImage().isValid())
    {
        bindTexture (texture);
        const juce::Colour colour = m_customTint ? m_tintColour : juce::Colours::white;
        owner->getRequestedState().colour = colour.withAlpha (getAlpha());
        texture.draw (getLocalBounds().toFloat());
    }
    // Runs without a valid strip too, so the hover fade keeps moving. Texture 1 goes with the
    // resting look and texture 2 with the dragging look.
    renderHighlight (!m_dragShown.load());
}

void OxJuceDragControl::renderText()
{
    auto* owner = getOwner();
    auto& requested = owner->getRequestedState();
    requested.textureEnabled = false;
    requested.colour = getFillColour();
    // glRecti is a direct GL call, so the requested state has to be applied before it.
    owner->applyGlState();
    glRecti (0, 0, getWidth(), getHeight());
    const juce::String text = shownParameterText();
    if (text.isNotEmpty())
        drawText (text, nullptr);
    // Dims a disabled control.
    requested.textureEnabled = false;
    // Full alpha gives a transparent cover; an alpha of 0.4 lays black at 0.6 opacity over the
    // fill and text.
    requested.colour = juce::Colours::black.withAlpha (1.0f - getAlpha());
    owner->applyGlState();
    glRecti (0, 0, getWidth(), getHeight());
}

void OxJuceDragControl::setFrameCount (int frameCount)
{
    m_frameCount = juce::jmax (1, frameCount);
    refreshAppearance();
}

void OxJuceDragControl::setContinuous (bool continuous)
{
    m_continuous = continuous;
    refreshAppearance();
}

void OxJuceDragControl::setTextMode (bool textMode)
{
    m_textMode = textMode;
}

void OxJuceDragControl::setTintColour (juce::Colour colour)
{
    // One lock covers the flag and the colour, so a frame cannot use the tint before its colour is
    // set.
    const juce::ScopedLock sl (getWidgetLock());
    m_customTint = true;
    m_tintColour = colour;
}

} // namespace lumox
