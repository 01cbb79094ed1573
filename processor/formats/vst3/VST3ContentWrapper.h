#pragma once

#include "processor/formats/vst3/SharedFilterHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace lumox
{
class VST3Editor;

/**
    The JUCE component inside the host's window: holds the processor's editor at (0, 0) and asks
    the host to follow the editor's size. Message thread.
*/
class VST3ContentWrapper : public juce::Component, private juce::ComponentListener
{
public:
    /** Takes ownership of the editor (which may be null while the processor has none). */
    VST3ContentWrapper (VST3Editor& view, juce::AudioProcessorEditor* editor);
    ~VST3ContentWrapper() override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    SharedJuceGui m_gui;
    VST3Editor& m_view;
    std::unique_ptr<juce::AudioProcessorEditor> m_editor;
};

} // namespace lumox
