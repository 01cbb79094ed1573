#include "processor/formats/aax/LumoxAaxGui.h"

#include "processor/formats/aax/LumoxAaxProcessor.h"

namespace lumox
{

using namespace aax;

LumoxAaxGui::~LumoxAaxGui()
{
    DeleteViewContents();
}

AaxObject* LumoxAaxGui::create()
{
    return new (std::nothrow) LumoxAaxGui();
}

AAX_Result LumoxAaxGui::CreateViewContents()
{
    auto* glue = dynamic_cast<LumoxAaxProcessor*> (GetEffectParameters());
    if (glue == nullptr || glue->getProcessor() == nullptr)
        return errorNoProcessor;
    if (m_editor == nullptr)
        m_editor.reset (glue->getProcessor()->createEditorIfNeeded());
    return AAX_SUCCESS;
}

AAX_Result LumoxAaxGui::DeleteViewContents()
{
    // The processor forgets its window before the window goes, so it never points at it.
    if (m_editor != nullptr)
        m_editor->processor.editorBeingDeleted (m_editor.get());
    m_editor.reset();
    return AAX_SUCCESS;
}

} // namespace lumox
