/*
 * Sorts levels into zones and matches a store to its source's dirty range. The atomic pointers let
 * callbacks compare stores without touching the counted references.
 */
#include "editor/graphs/HistoryTrace.h"

namespace lumox
{

void HistoryTrace::resetZones()
{
    zoneColours.fill (juce::Colours::white.withAlpha ((juce::uint8)100));
    zoneLevels.fill (100.0);
}

int HistoryTrace::zoneOf (double level) const
{
    // With boundaries 10, 20, 30 and 40, a level of 20 is not below 20 and lands in zone 2.
    for (int zone = 0; zone < numZones - 1; ++zone)
        if (level < zoneLevels[(size_t)zone])
            return zone;
    return numZones - 1;
}

void HistoryTrace::setSources (OxHistoryData* lower, OxHistoryData* upper)
{
    lowerSource = lower;
    upperSource = upper;
    observedLower = lower;
    observedUpper = upper;
    needsRebuild = true;
}

HistoryDirtyRange* HistoryTrace::dirtyRangeOf (const OxHistoryData* store)
{
    if (store == nullptr)
        return nullptr;
    if (observedLower.load() == store)
        return &lowerDirty;
    if (observedUpper.load() == store)
        return &upperDirty;
    return nullptr;
}

} // namespace lumox
