#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace lumox
{

/**
    One watched measure: a minimum and a maximum check, each with its level, period and latched
    alert. A check that stays violated for its whole period raises its alert, which stays raised
    until the next global reset.
    Every field is an atomic value: the parameter reactions write the settings on whichever thread
    sets a parameter, the analysis step updates the record on the audio thread, the global reset
    clears it, and the editor and the CSV tick read the flags, all without a lock.
*/
struct AlertRecord
{
    explicit AlertRecord (const juce::String& alertName) : name (alertName) {}

    /** Checks one value at the wall-clock time nowMs; silence restarts both periods. Audio
        thread. */
    void update (float value, bool silent, juce::int64 nowMs);

    /** Clears both periods and the four flags. */
    void reset();

    /** The state the CSV log writes: either alert raised. */
    bool isRaised() const { return maxAlert || minAlert; }

    juce::String name;
    std::atomic<float> maxLevel{0.0f};
    std::atomic<float> minLevel{0.0f};
    std::atomic<int> maxPeriodMs{0};
    std::atomic<int> minPeriodMs{0};
    std::atomic<juce::int64> maxSince{0};
    std::atomic<juce::int64> minSince{0};
    std::atomic<bool> maxAlert{false};
    std::atomic<bool> minAlert{false};
    std::atomic<bool> maxAutomationPending{false};
    std::atomic<bool> minAutomationPending{false};
    std::atomic<bool> maxActive{false};
    std::atomic<bool> minActive{false};
};

} // namespace lumox
