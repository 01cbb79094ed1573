#pragma once

#include "widgets/gl/OxOglChildComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace lumox
{

class OxJuceEditorBase;

/**
    An interactive widget: holds one normalised value (0..1), may be bound to one parameter id of
    the editor's processor, and reports what the user does to it as gesture begin, value changed
    and gesture end to its listeners. A user action is always bracketed begin, change(s), end;
    values pushed from the processor use setValue without notification.

    Everything runs on the message thread except the drawing, which JUCE's render thread does.
    The render thread reads the value and the disabled flag, which are atomic for that.
*/
class OxJuceControl : public OxOglChildComponent
{
public:
    static constexpr int unboundId = 9999;
    static constexpr float disabledAlpha = 0.5f;
    static constexpr float normalAlpha = 1.0f;

    /** What the editor (and controls built from child controls) learn of a control. Each call
        runs on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void controlValueChanged (OxJuceControl* control) = 0;
        virtual void controlGestureBegin (OxJuceControl* control) = 0;
        virtual void controlGestureEnd (OxJuceControl* control) = 0;
    };

    /** Choice-like values hold an option index i as i / 1000: the nearest integer to
        value x 1000, at most 1000 (negative values give 0), and back, the index capped at 1000.
        Any thread. */
    static int choiceIndexOf (float value);
    static float choiceValueOf (int index);

    /** The widget and the component get the name; the component takes no keyboard focus.
        Message thread. */
    explicit OxJuceControl (const juce::String& name);

    /** A running gesture ends, then a bound control leaves the editor's registry. Message
        thread. */
    ~OxJuceControl() override;

    /** Stores the id and the editor; with an editor, the editor listens and files (or, for
        9999, drops) the control in its registry; for a real id with a processor, the control
        takes the parameter's value without notification and its default (both flipped when
        inverted). 9999 unbinds; the editor stays a listener. Message thread. */
    void bindToParameter (int id, OxJuceEditorBase* editor);

    /** Appends a listener; nothing for null or one already added. Listeners are called last
        added first. Message thread. */
    void addListener (Listener* listener);

    /** Clamps to 0..1 and, when the value changes, stores it, runs valueChanged, notifies the
        listeners when asked and repaints (unless a listener deleted the control). A value that
        is not a number changes nothing. Message thread. */
    virtual void setValue (float value, bool notify);

    /** The current value. Any thread. */
    float getValue() const { return m_value.load (std::memory_order_relaxed); }

    /** Opens or closes the user's gesture and tells the listeners. Message thread. */
    virtual void beginGesture();
    virtual void endGesture();

    /** Hook after every change of the value. Message thread. */
    virtual void valueChanged() {}

    /** A disabled control takes no mouse input; disabling ends a running gesture first.
        Message thread. */
    virtual void setDisabled (bool disabled);
    bool isDisabled() const { return m_disabled.load (std::memory_order_relaxed); }

    /** Hook: the control chooses its look from its value and state. Message thread. */
    virtual void refreshAppearance() {}

    /** Calls every listener, last added first, stopping when a listener deletes the control.
        Message thread. */
    virtual void sendValueChanged();
    virtual void sendGestureBegin();
    virtual void sendGestureEnd();

    /** With the reset key held (Alt in Pro Tools, Ctrl elsewhere) the default value is set with
        notification; callers bracket it with their gesture. Message thread. */
    virtual void handleResetClick (const juce::MouseEvent& event);

    /** The start of a mouse press: begins the gesture of an enabled control. False when the
        control is disabled or a listener deleted it during the begin; the caller then stops
        (and touches no member). Message thread. */
    bool beginPressGesture();

    /** 0.1 while the fine-adjust key is held (Ctrl in Pro Tools, Shift elsewhere), else 1.
        Message thread. */
    virtual float getDragSensitivity (const juce::MouseEvent& event);

    /** Ends a running gesture; nothing otherwise. Message thread. */
    virtual void cancelGesture();

    /** Hook after the disabled flag changed. Message thread. */
    virtual void disabledChanged() {}

    /** The opacity the drawing uses: 0.5 while disabled (unless dimming is off), else 1. Any
        thread. */
    virtual float getAlpha() const;

    /** Changes the visibility (under the tree lock) and refreshes the look, only when it
        changes. Message thread. */
    void setVisible (bool shouldBeVisible) override;

    /** Shows the bound parameter's name and value text in the editor. Message thread. */
    void mouseEnter (const juce::MouseEvent& event) override;

    /** Settings and state. Message thread (getters: any thread). */
    int getParameterId() const { return m_parameterId; }
    float getDefaultValue() const { return m_defaultValue; }
    bool isGestureActive() const { return m_gestureActive; }
    void setInverted (bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    void setDimWhenDisabled (bool dim) { m_dimWhenDisabled.store (dim); }
    void setShowTextOnHover (bool show) { m_showTextOnHover = show; }

protected:
    /** Whether the editor's processor follows Pro Tools' keys; false without one. */
    bool isInProTools() const;

private:
    template <typename Notify> void notifyListeners (Notify&& notify);

    juce::Array<Listener*> m_listeners;
    int m_parameterId = unboundId;
    std::atomic<float> m_value{0.0f};
    float m_defaultValue = 0.0f;
    std::atomic<bool> m_disabled{false};
    bool m_gestureActive = false;
    std::atomic<bool> m_dimWhenDisabled{true};
    bool m_inverted = false;
    bool m_showTextOnHover = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceControl)
};

} // namespace lumox
