#pragma once

#include "host/DeviceChannelList.h"
#include "host/InputLevelMeter.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{
class OrvexAudioDeviceSelector;

/**
    The settings of one device type in the audio settings dialog: the output and input devices,
    their channel lists with "Set all" and "Clear all", the sample rate and buffer size behind
    the advanced-settings button, the device's own control panel, and the notice that the
    program will restart because the enabled inputs call for the other plug-in copy. Every
    change of the device manager updates it.
*/
class OrvexDeviceSettingsPanel : public juce::Component, private juce::ChangeListener
{
public:
    /** The name of the device whose sample rate the dialog must not change. */
    static inline const char* const fixedRateDeviceName = "SSL Soundscape ASIO";

    /** The inputs the input list keeps on at least: without one the meter hears nothing. */
    static constexpr int minInputs = 1;

    /** The notice shown while the enabled inputs lie in another range than at start. */
    static inline const char* const noticeText =
        "The number of input channels selected does not match the number supported by the "
        "currently loaded plugin. When this dialog is closed, the program will be restarted.";
    static inline const juce::Colour noticeColour{204, 102, 0};

    /** A panel of the selector for the manager's current device type, allowing at most that
        many output and input channels. Message thread. */
    OrvexDeviceSettingsPanel (OrvexAudioDeviceSelector& owner, juce::AudioDeviceManager& manager,
                              int maxOutputs, int maxInputs);
    ~OrvexDeviceSettingsPanel() override;

    /** The device's buffer sizes on the doubling chain from 128 (in the device's order), and the
        current size. Any thread. */
    static juce::Array<int> listedBufferSizes (const juce::Array<int>& deviceSizes, int current);

    /** Whether the current device's enabled inputs lie in another of the selector's ranges than
        the count the program started with. Message thread. */
    bool inputRangeChanged() const;

    /** Reads the device manager again into every control and lays them out. Message thread. */
    void updateAllControls();

    void resized() override;

    // The controls, for the dialog's tests. Message thread.
    juce::ComboBox& getBufferSizeBox() { return m_bufferSizeBox; }
    juce::ComboBox& getSampleRateBox() { return m_sampleRateBox; }
    juce::Label& getNotice() { return m_notice; }
    DeviceChannelList& getInputList() { return m_inputList; }
    DeviceChannelList& getOutputList() { return m_outputList; }
    juce::TextButton& getAdvancedButton() { return m_advancedButton; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void fillDeviceBoxes();
    void fillRateBox (juce::AudioIODevice& device);
    void fillBufferSizeBox (juce::AudioIODevice& device);
    void deviceChosen (bool isInput);
    void rateChosen();
    void bufferSizeChosen();
    void applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& setup);
    int layOutChannelRow (int y, juce::Label& label, DeviceChannelList& list,
                          juce::TextButton& setAll, juce::TextButton& clearAll);
    int layOutBoxRow (int y, juce::Label& label, juce::Component& box);
    int lowestBottom (const juce::Component* except) const;

    OrvexAudioDeviceSelector& m_owner;
    juce::AudioDeviceManager& m_manager;
    juce::ComboBox m_outputBox, m_inputBox, m_sampleRateBox, m_bufferSizeBox;
    juce::Label m_outputLabel, m_inputLabel, m_outputChannelsLabel, m_inputChannelsLabel;
    juce::Label m_sampleRateLabel, m_bufferSizeLabel;
    DeviceChannelList m_outputList, m_inputList;
    InputLevelMeter m_inputLevel;
    juce::TextButton m_setAllOutputs{"Set all"}, m_clearAllOutputs{"Clear all"};
    juce::TextButton m_setAllInputs{"Set all"}, m_clearAllInputs{"Clear all"};
    juce::TextButton m_advancedButton{"Show advanced settings..."};
    juce::TextButton m_controlPanelButton{"Control Panel"};
    juce::Label m_notice{"Channel count changed", noticeText};
    bool m_showAdvanced = false;
    bool m_sampleRateBoxEnabled = true;
    bool m_bufferSizeBoxEnabled = true;
};

} // namespace lumox::host
