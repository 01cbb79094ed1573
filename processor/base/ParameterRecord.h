#pragma once

#include "processor/base/ParameterChangeMark.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace lumox
{

/** The value and bookkeeping of one parameter. The audio, render and message threads read the
    values without a lock while the thread of a change writes them: single atomic values. */
struct ParameterRecord
{
    std::atomic<float> value{0.0f}; ///< normalised 0..1 after any change through the setter
    juce::String key;               ///< persistent key (registry value name of a global setting)
    float defaultValue = 0.0f;
    std::atomic<float> previous{-1.0f}; ///< the value before the last change
    ParameterChangeMark changed;        ///< changed since the editor last refreshed
    std::atomic<bool> inGesture{false}; ///< a control bound to it is being dragged
};

/** A named set of values for every automatable id: a user set (the host's program), a read-only
    factory set, or the alternate side of the A/B comparison. The values are single atomic values:
    a change on any thread writes the current set's value while others read or copy it. */
struct ParameterSet
{
    static constexpr int maxValues = 3000;

    juce::String name;
    std::atomic<float> values[maxValues] = {};
    juce::uint32 category = 0;

    /** Copies the name and the values; the category stays. */
    void assign (const ParameterSet& other)
    {
        name = other.name;
        for (int i = 0; i < maxValues; ++i)
            values[i].store (other.values[i].load());
    }
};

/** A factory preset: its name and (id, value) pairs ended by the id -1. */
struct FactoryPresetDefinition
{
    struct Pair
    {
        int id;
        float value;
    };
    const char* name;
    const Pair* pairs;
};

} // namespace lumox
