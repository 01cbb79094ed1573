#pragma once

// The parts of a plug-in that the host's player never asks for, so that a test's plug-in
// stand-in only says what it does with its blocks.

#include <juce_audio_processors/juce_audio_processors.h>

namespace lumox::testing
{

class StandInProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "stand-in"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

} // namespace lumox::testing
