#pragma once

#include "editor/graphs/HistoryColumnStore.h"
#include "editor/graphs/HistoryDirtyRange.h"
#include "processor/stores/OxHistoryData.h"
#include "processor/stores/OxHistoryValue.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>

namespace lumox
{

/**
    One series of the history graph: its sources, how it is drawn, and its per-column stores.

    Threads: the settings and sources are set on the message thread under the graph's widget
    lock and read by frames under it. The observed store pointers, the dirty ranges and
    needsRebuild are what the observer callbacks (audio thread) touch, without the widget lock.
    The column stores belong to the frames; the message thread reads them through getStore.
*/
struct HistoryTrace
{
    static constexpr int numZones = 5;
    static constexpr float emptyColumnValue = -100.0f;

    explicit HistoryTrace (const juce::String& traceName) : name (traceName) { resetZones(); }

    /** Zone colours white alpha 100 and every boundary at 100. Message thread. */
    void resetZones();

    /** The zone of a level: the first zone whose boundary lies above it, else the last. Any
        thread that holds the settings. */
    int zoneOf (double level) const;

    /** Replaces the sources; the observed pointers follow. Message thread, under the graph's
        widget lock. */
    void setSources (OxHistoryData* lower, OxHistoryData* upper);

    /** The dirty range of the source that the store is (lower first); null for neither. Any
        thread (observer callbacks). */
    HistoryDirtyRange* dirtyRangeOf (const OxHistoryData* store);

    /** True when the store is one of the sources. Any thread. */
    bool draws (const OxHistoryData* store) const
    {
        return store != nullptr && (observedLower.load() == store || observedUpper.load() == store);
    }

    juce::String name;
    bool visible = true;
    bool leftAxis = true;
    bool markAbove = false;
    bool markBelow = false;
    bool inReadout = true;
    double markAboveLevel = -100.0;
    double markBelowLevel = 0.0;
    OxHistoryData::Ptr lowerSource;
    OxHistoryData::Ptr upperSource;
    OxHistoryValue::Ptr valueHolder;
    std::array<juce::Colour, numZones> zoneColours;
    std::array<double, numZones - 1> zoneLevels;
    bool fillBand = false;
    float fillAlpha = 0.1f;
    int lineWidth = 2;

    std::atomic<OxHistoryData*> observedLower{nullptr};
    std::atomic<OxHistoryData*> observedUpper{nullptr};
    HistoryDirtyRange lowerDirty;
    HistoryDirtyRange upperDirty;
    std::atomic<bool> needsRebuild{false};

    HistoryColumnStore lowerColumns{OxHistoryData::minimumMode};
    HistoryColumnStore upperColumns{OxHistoryData::maximumMode};
    /** The zone boundaries as rows, recomputed by every frame. */
    std::array<int, numZones - 1> zoneRows{};

    JUCE_DECLARE_NON_COPYABLE (HistoryTrace)
};

} // namespace lumox
