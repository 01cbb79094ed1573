#pragma once

// Stands in for the host behind JUCE's processor listeners (the VST2 and AAX wrappers and the VST3
// controller listen this way): records every value and gesture it is told of, and whether any
// call came from another thread than the message thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace lumox::testing
{

class RecordingProcessorListener : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        noteThread();
        changes.emplace_back (index, value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        noteThread();
        gestureBegins.push_back (index);
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        noteThread();
        gestureEnds.push_back (index);
    }

    /** How many values of id the host was told. */
    int countOf (int id) const
    {
        int n = 0;
        for (const auto& change : changes)
            n += change.first == id ? 1 : 0;
        return n;
    }

    /** The last value of id the host was told; -1 when none. */
    float lastOf (int id) const
    {
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            if (it->first == id)
                return it->second;
        return -1.0f;
    }

    /** Where the change was first told; -1 when never. */
    int indexOf (int id, float value) const
    {
        for (size_t i = 0; i < changes.size(); ++i)
            if (changes[i] == std::make_pair (id, value))
                return (int)i;
        return -1;
    }

    std::vector<std::pair<int, float>> changes;
    std::vector<int> gestureBegins;
    std::vector<int> gestureEnds;
    bool calledOffTheMessageThread = false;

private:
    void noteThread()
    {
        if (!juce::MessageManager::existsAndIsCurrentThread())
            calledOffTheMessageThread = true;
    }
};

} // namespace lumox::testing
