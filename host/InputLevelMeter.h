#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{

/**
    The level of the device's inputs beside the input device box, drawn by the look-and-feel's
    level meter and read from the device manager 20 times a second while it is shown.
*/
class InputLevelMeter : public juce::Component, private juce::Timer
{
public:
    /** Message thread. */
    explicit InputLevelMeter (juce::AudioDeviceManager& manager);

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    juce::AudioDeviceManager::LevelMeter::Ptr m_levels;
    float m_shown = 0.0f;
};

} // namespace lumox::host
