#pragma once

#include "widgets/controls/ModalTextEditor.h"

namespace lumox
{

/**
    The owner of a typed entry: keeps the ModalTextEditor, opens it and receives the typed text.
    Message thread.
*/
class ModalTextEditorUser
{
public:
    ModalTextEditorUser() = default;

    /** The entry hands nothing more to this user. Message thread. */
    virtual ~ModalTextEditorUser();

    /** Shows the caret, puts the text in (with notification), sets read-only as asked and
        begins the entry. The caller has placed and styled the editor first. Message thread. */
    virtual void showModalTextEditor (bool readOnly, const juce::String& text);

    /** Receives the text the entry ended with. Message thread. */
    virtual void modalTextEditorFinished (const juce::String& text) = 0;

    /** The editor, to place and style before showModalTextEditor. Message thread. */
    ModalTextEditor& getModalTextEditor() { return m_modalTextEditor; }

private:
    ModalTextEditor m_modalTextEditor;

    JUCE_DECLARE_NON_COPYABLE (ModalTextEditorUser)
};

} // namespace lumox
