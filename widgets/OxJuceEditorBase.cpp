#include "widgets/OxJuceEditorBase.h"

#include "processor/base/OxJuceProcessorBase.h"

namespace lumox
{

OxJuceEditorBase::OxJuceEditorBase (OxJuceProcessorBase& processor)
    : juce::AudioProcessorEditor (processor), m_processor (&processor)
{
    m_oglComponent.setName ("Base OpenGL Component");
    m_oglComponent.setBounds (getLocalBounds());
    addAndMakeVisible (m_oglComponent);
    m_oglComponent.setEditor (this);
}

OxJuceEditorBase::~OxJuceEditorBase()
{
    m_oglComponent.stopRenderThread();
    stopTimer();
}

void OxJuceEditorBase::startGuiTimer()
{
    m_guiTimerStarted.store (true);
    startTimer (guiTimerPeriodMs);
}

void OxJuceEditorBase::resized()
{
    // Local bounds: the editor's position in its host window is no concern of the drawing.
    m_oglComponent.setBounds (getLocalBounds());
    m_oglComponent.setViewportDirty();
}

} // namespace lumox
