#include "editor/graphs/OxHistoryMacroGraphUpdateThread.h"

namespace lumox
{

OxHistoryMacroGraph::UpdateThread::UpdateThread (OxHistoryMacroGraph& graph)
    : juce::Thread ("Macro Graph Update Thread"), m_graph (graph)
{
}

OxHistoryMacroGraph::UpdateThread::~UpdateThread()
{
    stopThread (5000);
}

void OxHistoryMacroGraph::UpdateThread::run()
{
    while (!threadShouldExit())
        wait (runPass() ? passIntervalMs : idleIntervalMs);
}

bool OxHistoryMacroGraph::UpdateThread::runPass()
{
    const auto input = m_graph.takePassInput (m_previous);
    if (input.sources.source == nullptr)
        return false;
    const int width = m_graph.getStripWidth();
    const bool requested = m_graph.m_rebuildRequested.exchange (false);
    if (requested || width != input.columnCount)
    {
        // Everything is read anew: changes recorded so far are part of it.
        m_graph.m_dirty.take();
        MacroColumnBuilder::rebuild (input.sources, width, m_work);
        m_graph.publish (m_work, input);
        return true;
    }
    const auto changed = m_graph.m_dirty.take();
    MacroColumnBuilder::markDirty (m_previous, changed);
    const double start = juce::Time::getMillisecondCounterHiRes();
    const bool computed = MacroColumnBuilder::update (
        input.sources, width, m_previous, m_work,
        [start] { return juce::Time::getMillisecondCounterHiRes() - start <= passBudgetMs; });
    // Published also when nothing was computed in time, so that the marks stay with the columns.
    if (computed || !changed.isEmpty())
        m_graph.publish (m_work, input);
    return true;
}

} // namespace lumox
