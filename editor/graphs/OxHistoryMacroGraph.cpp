/*
 * Passes state between the message thread, the threads that write history data and the update
 * thread; no column is computed or drawn here. Setters and data callbacks only record what became
 * stale, as a widened range, a rebuild flag or a drop. The update thread takes its input with
 * takePassInput and hands the result back through publish, which refuses it if a drop came in
 * between. Mouse handling goes the other way and turns a strip position into a scroll of the
 * linked history graph.
 */
#include "editor/graphs/OxHistoryMacroGraph.h"

#include "editor/graphs/OxHistoryGraph.h"
#include "editor/graphs/OxHistoryMacroGraphUpdateThread.h"

namespace lumox
{

OxHistoryMacroGraph::OxHistoryMacroGraph (const juce::String& name)
    : OxOglChildComponent (name), m_updateThread (std::make_unique<UpdateThread> (*this))
{
    // Started in the body, when every member the thread can reach through its reference is
    // constructed.
    m_updateThread->startThread();
}

OxHistoryMacroGraph::~OxHistoryMacroGraph()
{
    // Callbacks running on the audio thread finish first, then the thread stops.
    m_observation.forgetAll();
    m_updateThread->stopThread (5000);
}

//==============================================================================
void OxHistoryMacroGraph::setHistoryGraph (OxHistoryGraph* graph)
{
    // The pointer is atomic so that moveWindowTo can load it without this lock; the lock makes the
    // change wait for a frame that is still reading the former graph.
    const juce::ScopedLock sl (getWidgetLock());
    m_historyGraph.store (graph);
}

bool OxHistoryMacroGraph::replaceSource (OxHistoryData::Ptr& slot, OxHistoryData* source)
{
    {
        const juce::SpinLock::ScopedLockType lock (m_columnLock);
        if (slot.get() == source)
            return false;
    }
    // The new store is observed before the old one is given up, so that one used by both
    // slots stays observed throughout; the old one is released outside the lock.
    m_observation.observe (source);
    // Takes its reference before the lock, so that only pointers are exchanged under it. After the
    // swap it holds the former store and gives that reference up on return.
    OxHistoryData::Ptr old (source);
    {
        const juce::SpinLock::ScopedLockType lock (m_columnLock);
        std::swap (slot, old);
    }
    m_observation.forget (old.get());
    return true;
}

void OxHistoryMacroGraph::setSource (OxHistoryData* source)
{
    // The published columns are not dropped here, so they remain until a pass replaces them.
    if (replaceSource (m_source, source))
        requestRebuild();
}

void OxHistoryMacroGraph::setOverSource (OxHistoryData* source)
{
    if (!replaceSource (m_overSource, source))
        return;
    // Must follow the swap: a pass that took the former series has an older drop count and cannot
    // publish. Dropping first would let a pass pick up the former series with the new count.
    dropColumns();
    m_updateThread->notify();
}

void OxHistoryMacroGraph::setRanges (float valueMin, float valueMax, float thresholdMin,
                                     float thresholdMax)
{
    {
        const juce::SpinLock::ScopedLockType lock (m_columnLock);
        m_valueMin = valueMin;
        // Kept as lower end and span: -100 to 100 is stored as -100 and 200. All four values
        // change under one lock, so a pass never takes a mixture.
        m_valueRange = valueMax - valueMin;
        m_thresholdMin = thresholdMin;
        m_thresholdRange = thresholdMax - thresholdMin;
    }
    requestRebuild();
}

void OxHistoryMacroGraph::setThreshold (float level)
{
    {
        const juce::SpinLock::ScopedLockType lock (m_columnLock);
        m_threshold = level;
    }
    requestRebuild();
}

void OxHistoryMacroGraph::addTimelineBand (RunLengthEncoding* timeline, juce::Colour colour,
                                           float secondsPerIndex, bool value)
{
    HistoryTimelineBand band{timeline, colour, secondsPerIndex, value};
    const juce::ScopedLock sl (getWidgetLock());
    m_timelineBands.push_back (std::move (band));
}

void OxHistoryMacroGraph::setMarkColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_markColour = colour;
}

void OxHistoryMacroGraph::setCurrentTimeColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_currentTimeColour = colour;
}

void OxHistoryMacroGraph::requestRebuild()
{
    // Set before the notify, so that the woken thread finds the flag.
    m_rebuildRequested.store (true);
    m_updateThread->notify();
}

void OxHistoryMacroGraph::dropColumns()
{
    // Neither frees nor allocates: the audio thread's clear lands here.
    const juce::SpinLock::ScopedLockType lock (m_columnLock);
    m_columnCount = 0;
    // Two counters with different readers: this one tells a running pass that its input is void,
    // while the version tells frames that the columns changed.
    ++m_dropCount;
    ++m_version;
}

//==============================================================================
std::vector<MacroColumn> OxHistoryMacroGraph::getColumns() const
{
    const juce::SpinLock::ScopedLockType lock (m_columnLock);
    return {m_columns.begin(), m_columns.begin() + m_columnCount};
}

juce::uint32 OxHistoryMacroGraph::getColumnVersion() const
{
    const juce::SpinLock::ScopedLockType lock (m_columnLock);
    return m_version;
}

juce::Rectangle<int> OxHistoryMacroGraph::getWindowBounds() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_window.bounds;
}

bool OxHistoryMacroGraph::isWindowHovered() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_window.hovered;
}

float OxHistoryMacroGraph::getWindowAlpha() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_window.getAlpha();
}

//==============================================================================
OxHistoryMacroGraph::PassInput
OxHistoryMacroGraph::takePassInput (std::vector<MacroColumn>& columns)
{
    PassInput input;
    const juce::SpinLock::ScopedLockType lock (m_columnLock);
    // The copied pointers keep both stores alive for the pass, even if a setter swaps them
    // meanwhile.
    input.sources = {m_source, m_overSource, m_valueMin, m_valueRange, m_threshold};
    input.columnCount = m_columnCount;
    input.dropCount = m_dropCount;
    // The count, not the buffer's size, says what is valid: a drop leaves the buffer as it is.
    columns.assign (m_columns.begin(), m_columns.begin() + m_columnCount);
    return input;
}

bool OxHistoryMacroGraph::publish (std::vector<MacroColumn>& columns, const PassInput& input)
{
    const juce::SpinLock::ScopedLockType lock (m_columnLock);
    // If a pass took its input at drop count 4 and a clear raised it to 5, the result is discarded
    // and the columns stay empty.
    if (m_dropCount != input.dropCount)
        return false;
    // The caller gets the former buffer back in exchange, so nothing is allocated or freed under
    // the lock.
    std::swap (m_columns, columns);
    m_columnCount = (int)m_columns.size();
    ++m_version;
    return true;
}

//==============================================================================
void OxHistoryMacroGraph::resized()
{
    // Gives the update thread the width without touching the component. Columns of the former
    // width stay published until a pass replaces them.
    m_stripWidth.store (getWidth());
    m_updateThread->notify();
}

void OxHistoryMacroGraph::mouseMove (const juce::MouseEvent& e)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_window.hovered = m_window.bounds.contains (e.getPosition());
}

void OxHistoryMacroGraph::mouseDown (const juce::MouseEvent& e)
{
    const juce::ScopedLock sl (getWidgetLock());
    // With the window's centre at 120 and a press at 110 the offset is 10, so a drag to 150
    // centres it on 160 and it does not jump. A press outside gives 0, which brings the centre to
    // the mouse.
    m_window.grabOffset = m_window.hovered ? m_window.bounds.getCentreX() - e.x : 0;
}

void OxHistoryMacroGraph::mouseDrag (const juce::MouseEvent& e)
{
    int grabOffset = 0;
    {
        // Released before moveWindowTo, so the history graph's setters are not called under this
        // component's lock.
        const juce::ScopedLock sl (getWidgetLock());
        grabOffset = m_window.grabOffset;
        m_window.hovered = true;
    }
    moveWindowTo (e.x + grabOffset, false);
}

void OxHistoryMacroGraph::mouseUp (const juce::MouseEvent& e)
{
    // The end of a drag is ignored, since mouseDrag has already placed the window. A plain click
    // centres it on the mouse without the grab offset, even when the click was inside the window.
    if (!e.mouseWasClicked())
        return;
    {
        const juce::ScopedLock sl (getWidgetLock());
        m_window.hovered = true;
    }
    moveWindowTo (e.x, true);
}

void OxHistoryMacroGraph::mouseExit (const juce::MouseEvent&)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_window.hovered = false;
}

void OxHistoryMacroGraph::moveWindowTo (int x, bool snap)
{
    auto* history = m_historyGraph.load();
    if (history == nullptr)
        return;
    // Based on the view last drawn, so the move fits what the user sees; no result leaves the
    // scrolling as it is.
    const auto move = MacroWindow::moveTo (x, getWidth(), history->getDrawnView(),
                                           history->getTimeSpanSeconds(), snap);
    if (!move.has_value())
        return;
    if (move->follow)
        history->setScrollMode (HistoryViewState::followCurrentTime);
    else
        history->setManualPosition (move->end, false);
}

//==============================================================================
void OxHistoryMacroGraph::historyDataChanged (OxHistoryData*, juce::int64 first, juce::int64 count)
{
    m_dirty.widen (first, count);
}

void OxHistoryMacroGraph::historyDataCleared (OxHistoryData*)
{
    dropColumns();
}

void OxHistoryMacroGraph::historyRateChanged (OxHistoryData*)
{
    dropColumns();
}

void OxHistoryMacroGraph::historyRangeChanged (OxHistoryData*)
{
    // Only sets the flag, without the notify that requestRebuild adds for the message thread.
    m_rebuildRequested.store (true);
}

} // namespace lumox
