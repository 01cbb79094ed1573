#pragma once

#include "editor/graphs/OxHistoryMacroGraph.h"

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    "Macro Graph Update Thread": computes the overview strip's columns into buffers of its own
    and publishes them to the graph. Each pass takes the graph's sources, settings and columns
    under the graph's column lock, then either computes every column (when the strip's width
    changed, the columns were dropped or a rebuild was asked for) or applies the changes the
    observer callbacks recorded and updates the columns for at most the pass budget, and
    publishes the result by a swap under the lock. Passes run every 10 ms, every 100 ms while
    the graph has no source.
*/
class OxHistoryMacroGraph::UpdateThread : public juce::Thread
{
public:
    /** Does not start. Message thread. */
    explicit UpdateThread (OxHistoryMacroGraph& graph);
    /** Stops the thread, waiting up to 5 s. Message thread. */
    ~UpdateThread() override;

    /** Passes until asked to exit. Update thread. */
    void run() override;

private:
    /** One pass; false when the graph has no source. Update thread. */
    bool runPass();

    OxHistoryMacroGraph& m_graph;
    std::vector<MacroColumn> m_previous;
    std::vector<MacroColumn> m_work;

    JUCE_DECLARE_NON_COPYABLE (UpdateThread)
};

} // namespace lumox
