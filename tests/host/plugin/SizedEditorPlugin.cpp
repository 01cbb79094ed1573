// A stand-in plug-in copy for the host's window tests: a VST2 effect of six channels whose
// editor takes the size written in "$HOME/editor-size" ("width height"), polled on its timer,
// and which answers the private commands as the meter does. It notes the commands that are not
// sent on every tick in "$HOME/commands.log", answers 214 from the presence of
// "$HOME/always-on-top" and 215 with the number in "$HOME/answer-215" (0 without it). Its state
// is the bytes it was last given, its program name the name it was last given.

#include "processor/base/StandaloneWrapperProtocol.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
namespace Protocol = lumox::StandaloneWrapperProtocol;

juce::File homeFile (const char* name)
{
    return juce::File ("~").getChildFile (name);
}

class SizedEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit SizedEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        followFile();
        startTimer (20);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0, 160, 0));
        g.setColour (juce::Colours::white);
        g.drawRect (getLocalBounds(), 2);
    }

private:
    void timerCallback() override { followFile(); }

    void followFile()
    {
        juce::StringArray tokens;
        tokens.addTokens (homeFile ("editor-size").loadFileAsString(), " \n", {});
        tokens.removeEmptyStrings();
        if (tokens.size() < 2)
            return;
        const int w = tokens[0].getIntValue(), h = tokens[1].getIntValue();
        if (w >= 0 && h >= 0 && (w != getWidth() || h != getHeight()))
            setSize (w, h);
    }
};

class SizedEditorPlugin : public juce::AudioProcessor, public juce::VSTCallbackHandler
{
public:
    SizedEditorPlugin()
        : juce::AudioProcessor (
              BusesProperties()
                  .withInput ("Input", juce::AudioChannelSet::create5point1(), true)
                  .withOutput ("Output", juce::AudioChannelSet::create5point1(), true))
    {
    }

    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index,
                                                           juce::pointer_sized_int value, void*,
                                                           float opt) override
    {
        if (index != Protocol::marker)
            return 0;
        switch (value)
        {
        case Protocol::hostCmdQueryEditorWidth:
            return getActiveEditor() != nullptr ? getActiveEditor()->getWidth() : 0;
        case Protocol::hostCmdQueryEditorHeight:
            return getActiveEditor() != nullptr ? getActiveEditor()->getHeight() : 0;
        case Protocol::hostCmdSetFullScreen:
            if ((opt > 0.0f) != m_fullScreen)
                note ("fullscreen " + juce::String (opt > 0.0f ? 1 : 0));
            m_fullScreen = opt > 0.0f;
            return m_fullScreen ? 1 : 0;
        case Protocol::hostCmdQueryAlwaysOnTop:
            return homeFile ("always-on-top").exists() ? 1 : 0;
        case Protocol::hostCmdHostIsStandalone:
            note ("215");
            return homeFile ("answer-215").loadFileAsString().trim().getIntValue();
        default:
            note (juce::String ((int)value));
            return 0;
        }
    }

    const juce::String getName() const override { return "Sized Editor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return new SizedEditor (*this); }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return m_programName; }
    void changeProgramName (int, const juce::String& name) override { m_programName = name; }
    void getStateInformation (juce::MemoryBlock& dest) override { dest = m_state; }
    void setStateInformation (const void* data, int size) override
    {
        m_state = juce::MemoryBlock (data, (size_t)size);
    }

private:
    static void note (const juce::String& line)
    {
        homeFile ("commands.log").appendText (line + "\n");
    }

    bool m_fullScreen = false;
    juce::MemoryBlock m_state;
    juce::String m_programName;
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new SizedEditorPlugin();
}
