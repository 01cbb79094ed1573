/*
 * Holds a control's value and carries it between a bound parameter and the listeners. Binding
 * files the control with the editor and takes the parameter's value in silently. User changes go
 * through setValue, which stores the value, runs the subclass hook and then notifies, bracketed by
 * the gesture calls. A listener may delete the control, so code that follows a notification must
 * check for that before it touches a member.
 */
#include "widgets/controls/OxJuceControl.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/OxJuceEditorBase.h"

#include <cmath>

namespace lumox
{

namespace
{
float clampToUnit (float value)
{
    return juce::jlimit (0.0f, 1.0f, value);
}
} // namespace

int OxJuceControl::choiceIndexOf (float value)
{
    // Adding a half before truncation rounds to nearest: 0.0034 becomes 3.9 and gives index 3.
    const float scaled = value * 1000.0f + 0.5f;
    // Written as a negation so that NaN also lands here; converting it to int would be undefined.
    if (!(scaled >= 0.0f))
        return 0;
    return juce::jmin (1000, (int)scaled);
}

float OxJuceControl::choiceValueOf (int index)
{
    return (float)juce::jmin (index, 1000) / 1000.0f;
}

OxJuceControl::OxJuceControl (const juce::String& name) : OxOglChildComponent (name)
{
    setWantsKeyboardFocus (false);
}

OxJuceControl::~OxJuceControl()
{
    // A gesture still running (the window closed under a pressed control) ends: the host would
    // keep the parameter touched.
    cancelGesture();
    if (m_parameterId != unboundId && getEditor() != nullptr)
        bindToParameter (unboundId, getEditor());
}

void OxJuceControl::bindToParameter (int id, OxJuceEditorBase* editor)
{
    // The id is stored before registerControl, which receives only the control and must find the
    // new id on it.
    m_parameterId = id;
    setEditor (editor);
    if (editor != nullptr)
    {
        addListener (editor);
        editor->registerControl (this);
    }
    auto* processor = getProcessor();
    if (id == unboundId || processor == nullptr)
        return;
    const ParameterRecord& record = processor->getParameterRecord (id);
    const float value = record.value;
    // Silent, because the value comes from the processor and is no user action. Inversion is
    // applied here, turning 0.2 into 0.8, so setInverted has to come before binding.
    setValue (m_inverted ? 1.0f - value : value, false);
    // Clamped by hand, as the default does not pass through setValue.
    m_defaultValue = clampToUnit (m_inverted ? 1.0f - record.defaultValue : record.defaultValue);
}

void OxJuceControl::addListener (Listener* listener)
{
    if (listener != nullptr)
        m_listeners.addIfNotAlreadyThere (listener);
}

void OxJuceControl::setValue (float value, bool notify)
{
    // A NaN would pass the clamp unchanged and reach the parameter.
    if (std::isnan (value))
        return;
    value = clampToUnit (value);
    if (value == getValue())
        return;
    // Stored before the hook and the listeners run, so both read the new value; the hook comes
    // first, so the look is already updated when listeners are told.
    m_value.store (value, std::memory_order_relaxed);
    valueChanged();
    if (notify)
    {
        // A listener may delete the control.
        const juce::Component::BailOutChecker checker (this);
        sendValueChanged();
        if (checker.shouldBailOut())
            return;
    }
    // Through the frame clock: a repaint would wake the render thread also while not seen.
    requestFrame();
}

void OxJuceControl::beginGesture()
{
    m_gestureActive = true;
    sendGestureBegin();
}

void OxJuceControl::endGesture()
{
    // Cleared before the listeners run: one that disables the control in response then finds no
    // open gesture, and no second end is sent.
    m_gestureActive = false;
    sendGestureEnd();
}

void OxJuceControl::cancelGesture()
{
    if (m_gestureActive)
        endGesture();
}

void OxJuceControl::setDisabled (bool disabled)
{
    if (disabled == isDisabled())
        return;
    // Must precede the flag: OxJuceButton::endGesture sends no end once the control is disabled.
    cancelGesture();
    m_disabled.store (disabled, std::memory_order_relaxed);
    disabledChanged();
    requestFrame();
}

template <typename Notify> void OxJuceControl::notifyListeners (Notify&& notify)
{
    // A listener may delete this control or shrink the list while it is called.
    const juce::Component::BailOutChecker checker (this);
    for (int i = m_listeners.size();;)
    {
        if (checker.shouldBailOut() || i <= 0)
            return;
        --i;
        // If three listeners shrink to one during the first call, the next index 1 is out of range
        // and is moved back to 0.
        if (i >= m_listeners.size())
        {
            i = m_listeners.size() - 1;
            if (i < 0)
                return;
        }
        notify (*m_listeners.getUnchecked (i));
    }
}

void OxJuceControl::sendValueChanged()
{
    notifyListeners ([this] (Listener& l) { l.controlValueChanged (this); });
}

void OxJuceControl::sendGestureBegin()
{
    notifyListeners ([this] (Listener& l) { l.controlGestureBegin (this); });
}

void OxJuceControl::sendGestureEnd()
{
    notifyListeners ([this] (Listener& l) { l.controlGestureEnd (this); });
}

bool OxJuceControl::isInProTools() const
{
    auto* processor = getProcessor();
    return processor != nullptr && processor->isProToolsHost();
}

void OxJuceControl::handleResetClick (const juce::MouseEvent& event)
{
    const bool resetKey = isInProTools() ? event.mods.isAltDown() : event.mods.isCtrlDown();
    if (resetKey)
        setValue (m_defaultValue, true);
}

bool OxJuceControl::beginPressGesture()
{
    if (isDisabled())
        return false;
    const juce::Component::BailOutChecker checker (this);
    beginGesture();
    // The answer comes from the local checker alone, since the control may be gone by now.
    return !checker.shouldBailOut();
}

float OxJuceControl::getDragSensitivity (const juce::MouseEvent& event)
{
    const bool fineKey = isInProTools() ? event.mods.isCtrlDown() : event.mods.isShiftDown();
    return fineKey ? 0.1f : 1.0f;
}

float OxJuceControl::getAlpha() const
{
    return isDisabled() && m_dimWhenDisabled.load() ? disabledAlpha : normalAlpha;
}

void OxJuceControl::setVisible (bool shouldBeVisible)
{
    if (shouldBeVisible == isVisible())
        return;
    OxOglChildComponent::setVisible (shouldBeVisible);
    // Runs after the change, so the hook sees the new visibility.
    refreshAppearance();
}

void OxJuceControl::mouseEnter (const juce::MouseEvent&)
{
    if (m_showTextOnHover)
        if (auto* editor = getEditor())
            editor->showParameterText (m_parameterId);
}

} // namespace lumox
