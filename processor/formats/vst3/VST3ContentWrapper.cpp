/*
 * Hosts the processor's editor inside the view's component and passes each size change of the
 * editor to the view.
 */
#include "processor/formats/vst3/VST3ContentWrapper.h"

#include "processor/formats/vst3/VST3Editor.h"

namespace lumox
{

VST3ContentWrapper::VST3ContentWrapper (VST3Editor& view, juce::AudioProcessorEditor* editor)
    : m_view (view), m_editor (editor)
{
    setOpaque (true);
    if (m_editor == nullptr)
        return;
    m_editor->setOpaque (true);
    m_editor->setTopLeftPosition (0, 0);
    addAndMakeVisible (*m_editor);
    setSize (m_editor->getWidth(), m_editor->getHeight());
    // Listening starts after the first sizing, so the constructor does not call resizeTo on a view
    // that has no wrapper yet.
    m_editor->addComponentListener (this);
}

VST3ContentWrapper::~VST3ContentWrapper()
{
    if (m_editor == nullptr)
        return;
    m_editor->removeComponentListener (this);
    // The processor must hear of this while the editor still exists.
    m_editor->processor.editorBeingDeleted (m_editor.get());
    m_editor.reset();
}

void VST3ContentWrapper::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (!wasResized)
        return;
    m_view.resizeTo (m_editor->getWidth(), m_editor->getHeight());
    setBounds (m_editor->getBounds().withPosition (getPosition()));
}

} // namespace lumox
