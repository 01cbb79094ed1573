#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    One watched measure: a minimum and a maximum check, each with its level, period and latched
    alert. A check that stays violated for its whole period raises its alert, which stays raised
    until the next global reset.

    Settings are written by the parameter reactions; the analysis step updates the record on the
    audio thread; the editor and the CSV tick read the flags without a lock.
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
    float maxLevel = 0.0f;
    float minLevel = 0.0f;
    int maxPeriodMs = 0;
    int minPeriodMs = 0;
    juce::int64 maxSince = 0;
    juce::int64 minSince = 0;
    bool maxAlert = false;
    bool minAlert = false;
    bool maxAutomationPending = false;
    bool minAutomationPending = false;
    bool maxActive = false;
    bool minActive = false;
};

} // namespace lumox
