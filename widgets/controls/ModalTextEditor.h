#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox
{

class ModalTextEditorUser;

/**
    Typed entry for widgets drawn with OpenGL, which cannot host a native text field: a
    juce::TextEditor put on the desktop as a temporary, always-on-top window over the widget,
    made modal and torn down when the user presses Return or Escape, clicks elsewhere or the
    window loses focus. The text then goes back to its user; Escape hands back the text the
    entry opened with.

    The window appears at the first tick of a 1 ms timer that then polls whether the window
    still has the focus. A finish request in the first 500 ms (a focus change while the window
    comes up, say) only stops the poll and leaves the window open; the next Return, Escape,
    click elsewhere or focus loss ends the entry.

    Everything runs on the message thread.
*/
class ModalTextEditor : public juce::TextEditor,
                        private juce::TextEditor::Listener,
                        private juce::Timer
{
public:
    static constexpr int pollPeriodMs = 1;
    static constexpr int guardTimeMs = 500;

    /** Named "ModalTextEditor", opaque and always on top, with the entry colours. Message
        thread. */
    ModalTextEditor();
    ~ModalTextEditor() override;

    /** Remembers the user and the opening text and starts the timer that shows the window.
        The caller has placed and styled the editor. Message thread. */
    void beginEditing (ModalTextEditorUser* user);

    /** Ends the entry unless it opened less than 500 ms ago: leaves the modal state, takes the
        window off the desktop and hands the current text to the user, once. Message thread. */
    void finishEditing();

    /** Whether a finish request now would only end the polling (the entry opened less than
        500 ms ago). Message thread. */
    bool isGuarded() const;

    /** The user will receive nothing (it is going away). Message thread. */
    void forgetUser() { m_user = nullptr; }

    /** Whether the window has been put up and not yet ended or guarded. Message thread. */
    bool isShown() const { return m_shown; }

    /** The text the entry opened with. Message thread. */
    const juce::String& getOpeningText() const { return m_openingText; }

    /** Losing the focus ends the entry. Message thread. */
    void focusLost (FocusChangeType cause) override;

    /** A click outside the modal window ends the entry. Message thread. */
    void inputAttemptWhenModal() override;

private:
    void timerCallback() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void endFromUser();

    juce::Time m_startTime;
    ModalTextEditorUser* m_user = nullptr;
    bool m_shown = false;
    juce::String m_openingText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTextEditor)
};

} // namespace lumox
