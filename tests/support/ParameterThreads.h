#pragma once

// A loaded plug-in's parameters set from several threads at once while the message thread runs
// and blocks are processed, as a validator's parameter tests drive it.

#include "support/ProcessorDriver.h"

#include <atomic>
#include <thread>
#include <vector>

namespace lumox::testing
{

/** Sets random values of every automatable parameter from setterThreads threads, rounds times
    each, while this (the message) thread processes blocks of the played source, pumps messages
    and takes and restores the state. True when every value read back lies in 0..1. */
inline bool setParametersFromThreads (juce::AudioPluginInstance& instance, int setterThreads,
                                      int rounds)
{
    ProcessorDriver host (instance, instance.getTotalNumInputChannels());
    host.prepare();
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (auto* parameter : instance.getParameters())
        if (parameter->isAutomatable())
            parameters.push_back (parameter);

    std::atomic<int> running{setterThreads};
    std::vector<std::thread> setters;
    for (int t = 0; t < setterThreads; ++t)
        setters.emplace_back (
            [&, t]
            {
                juce::Random random (t + 1);
                for (int round = 0; round < rounds; ++round)
                    for (auto* parameter : parameters)
                        parameter->setValue (random.nextFloat());
                --running;
            });
    const auto source = sineSource (-23.0);
    for (int block = 0; running > 0 || block < 10; ++block)
    {
        host.processBlock (source);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        if (block % 25 == 0)
        {
            juce::MemoryBlock state;
            instance.getStateInformation (state);
            instance.setStateInformation (state.getData(), (int)state.getSize());
        }
    }
    for (auto& setter : setters)
        setter.join();
    for (auto* parameter : parameters)
        if (!(parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f))
            return false;
    return true;
}

} // namespace lumox::testing
