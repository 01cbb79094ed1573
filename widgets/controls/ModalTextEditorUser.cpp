/*
 * Loads the owned editor before starting an entry, and withdraws the user on destruction.
 */
#include "widgets/controls/ModalTextEditorUser.h"

namespace lumox
{

ModalTextEditorUser::~ModalTextEditorUser()
{
    // The editor member outlives this body, so it must drop its pointer here.
    m_modalTextEditor.forgetUser();
}

void ModalTextEditorUser::showModalTextEditor (bool readOnly, const juce::String& text)
{
    m_modalTextEditor.setCaretVisible (true);
    m_modalTextEditor.setText (text, true);
    m_modalTextEditor.setReadOnly (readOnly);
    m_modalTextEditor.beginEditing (this);
}

} // namespace lumox
