#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::testing
{

/** A host's top-level window around a hosted plug-in's editor, at (30, 30) and the editor's size,
    as a DAW shows it. The peer style flags choose, e.g., a taskbar entry, which a window needs
    to be minimised. Message thread. */
class EditorHostWindow : public juce::Component
{
public:
    explicit EditorHostWindow (juce::Component& editor, int styleFlags = 0)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setBounds (30, 30, editor.getWidth(), editor.getHeight());
        addToDesktop (styleFlags);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkblue); }
};

} // namespace lumox::testing
