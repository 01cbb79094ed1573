/*
 * Runs a temporary, modal text entry in its own desktop window and hands the text to a user
 * object. beginEditing takes the current text as the opening text, so the text has to be set
 * before it; the first timer tick shows the window and later ticks watch for lost focus. Return,
 * Escape, a click elsewhere and lost focus all lead to finishEditing, which delivers the text at
 * most once for each beginEditing.
 */
#include "widgets/controls/ModalTextEditor.h"

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/controls/ModalTextEditorUser.h"

#include <utility>

namespace lumox
{

ModalTextEditor::ModalTextEditor() : juce::TextEditor ("ModalTextEditor", 0)
{
    // The editor listens to itself to receive its own Return and Escape callbacks.
    addListener (this);
    setOpaque (true);
    setAlwaysOnTop (true);
    setColour (juce::TextEditor::backgroundColourId, colourFill);
    setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::highlightColourId, juce::Colours::black);
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
}

ModalTextEditor::~ModalTextEditor()
{
    // Cleared first, so that leaving the modal state cannot report text to the user during
    // destruction.
    m_user = nullptr;
    stopTimer();
    if (isCurrentlyModal (false))
        exitModalState (0);
}

void ModalTextEditor::beginEditing (ModalTextEditorUser* user)
{
    m_user = user;
    m_shown = false;
    m_openingText = getText();
    m_startTime = juce::Time::getCurrentTime();
    startTimer (pollPeriodMs);
    juce::TextEditor::focusGained (focusChangedDirectly);
}

void ModalTextEditor::timerCallback()
{
    // Done once for each entry; m_shown keeps later ticks from opening the window again.
    if (!m_shown)
    {
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
        m_shown = true;
        enterModalState (true);
        toFront (true);
        repaint();
    }
    auto* peer = getPeer();
    // Switching to another window need not send a key or click here, so the focus is polled.
    if (peer != nullptr && !peer->isFocused())
        endFromUser();
}

bool ModalTextEditor::isGuarded() const
{
    return (juce::Time::getCurrentTime() - m_startTime).inMilliseconds() < guardTimeMs;
}

void ModalTextEditor::finishEditing()
{
    m_shown = false;
    stopTimer();
    // The window's own arrival moves the focus: such a request only ends the polling.
    if (isGuarded())
        return;
    if (isCurrentlyModal (false))
        exitModalState (0);
    if (isOnDesktop())
        removeFromDesktop();
    // The user may delete this editor while it takes the text: nothing follows the call.
    if (auto* user = std::exchange (m_user, nullptr))
        user->modalTextEditorFinished (getText());
}

void ModalTextEditor::focusLost (FocusChangeType cause)
{
    // The checker notices if finishEditing led to this editor's deletion, after which the base
    // must not be called.
    const juce::Component::BailOutChecker checker (this);
    finishEditing();
    if (!checker.shouldBailOut())
        juce::TextEditor::focusLost (cause);
}

void ModalTextEditor::endFromUser()
{
    // Giving the focus away may already end the entry, and the user may delete this editor.
    const juce::Component::BailOutChecker checker (this);
    giveAwayKeyboardFocus();
    if (checker.shouldBailOut())
        return;
    // Covers the case where there was no focus to give away; if the entry has already ended,
    // m_user is null and nothing is sent twice.
    focusLost (focusChangedDirectly);
    if (!checker.shouldBailOut())
        repaint();
}

void ModalTextEditor::inputAttemptWhenModal()
{
    endFromUser();
}

void ModalTextEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    endFromUser();
}

void ModalTextEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Restored before ending, because the user receives whatever text is present: Escape delivers
    // the opening text.
    setText (m_openingText, true);
    endFromUser();
}

} // namespace lumox
