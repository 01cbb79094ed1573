#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace lumox
{

/** The latest value of a measurement, shared between the analysis step (writer, audio thread)
    and the history graph (reader, render thread). */
class OxHistoryValue : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<OxHistoryValue>;

    void setValue (float value) { m_value.store (value, std::memory_order_relaxed); }
    float getValue() const { return m_value.load (std::memory_order_relaxed); }

private:
    std::atomic<float> m_value{0.0f};
};

} // namespace lumox
