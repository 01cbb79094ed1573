/*
 * Turns timed readings into latched alerts: update() runs the maximum and minimum checks
 * independently, and each raises its flags once its violation has lasted its period.
 */
#include "processor/AlertRecord.h"

namespace lumox
{

namespace
{
/** One check: since marks when the violation began; returns true when it has lasted the period. */
bool violatedForPeriod (bool violated, std::atomic<juce::int64>& since, int periodMs,
                        juce::int64 nowMs)
{
    if (!violated)
    {
        since = 0;
        return false;
    }
    auto start = since.load();
    // Zero means no violation is running, so the period starts here. With a period of 3000 ms and
    // a start at 10000, a call at 12999 returns false and one at 13000 returns true.
    if (start == 0)
    {
        start = nowMs;
        since = start;
    }
    return nowMs - start >= periodMs;
}
} // namespace

void AlertRecord::update (float value, bool silent, juce::int64 nowMs)
{
    if (violatedForPeriod (maxActive && value >= maxLevel && !silent, maxSince, maxPeriodMs, nowMs))
        maxAlert = maxAutomationPending = true;
    if (violatedForPeriod (minActive && value <= minLevel && !silent, minSince, minPeriodMs, nowMs))
        minAlert = minAutomationPending = true;
}

void AlertRecord::reset()
{
    maxSince = 0;
    minSince = 0;
    maxAlert = minAlert = false;
    maxAutomationPending = minAutomationPending = false;
}

} // namespace lumox
