#pragma once

#include "host/ChannelRangeList.h"
#include "host/OrvexDeviceSettingsPanel.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{

/**
    The content of the "Audio Settings" dialog: the device type and the settings panel of that
    type. It knows the ranges of enabled-input counts that one plug-in copy serves and the count
    the program started with, so that its panel can tell when the program must restart.
*/
class OrvexAudioDeviceSelector : public juce::Component, private juce::ChangeListener
{
public:
    /** A selector for the manager allowing at most that many output and input channels.
        Message thread. */
    OrvexAudioDeviceSelector (juce::AudioDeviceManager& manager, int maxOutputs, int maxInputs);
    ~OrvexAudioDeviceSelector() override;

    /** Adds a range of counts that one copy serves; see ChannelRangeList. Message thread. */
    bool addChannelRange (int first, int last) { return m_ranges.addChannelRange (first, last); }

    /** The enabled-input count the program started with. Message thread. */
    void setStartInputCount (int count);

    /** The range holding that count. Message thread. */
    ChannelRangeList::Range findChannelRange (int count) const
    {
        return m_ranges.findChannelRange (count);
    }

    /** Whether the current panel's device calls for a restart. Message thread. */
    bool hasInputRangeChanged() const;

    const ChannelRangeList& getRanges() const { return m_ranges; }

    /** The current type's panel, null without a device type. Message thread. */
    OrvexDeviceSettingsPanel* getPanel() const { return m_panel.get(); }

    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void updatePanel();
    void typeChosen();

    juce::AudioDeviceManager& m_manager;
    const int m_maxOutputs, m_maxInputs;
    ChannelRangeList m_ranges;
    juce::ComboBox m_typeBox;
    juce::Label m_typeLabel{{}, "Audio device type:"};
    std::unique_ptr<OrvexDeviceSettingsPanel> m_panel;
    juce::TooltipWindow m_tooltips{this};
    juce::String m_panelType;
};

} // namespace lumox::host
