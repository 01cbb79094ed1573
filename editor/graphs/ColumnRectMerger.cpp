/*
 * Keeps two lists of runs, those of the previous column and those of the current one, and emits a
 * run once a column fails to continue it. Calls go begin, add by column, then end, which flushes
 * both lists.
 */
#include "editor/graphs/ColumnRectMerger.h"

namespace lumox
{

ColumnRectMerger::ColumnRectMerger (Emit emit) : m_emit (std::move (emit)) {}

void ColumnRectMerger::begin()
{
    m_open.clear();
    m_next.clear();
    m_column = 0;
}

void ColumnRectMerger::add (int x, int top, int bottom, juce::Colour colour)
{
    if (bottom <= top)
        return;
    if (x != m_column)
        moveTo (x);
    for (auto& run : m_open)
        if (!run.taken && run.top == top && run.bottom == bottom && run.colour == colour)
        {
            run.taken = true;
            // The continuation keeps the old x0, so equal rows in columns 4, 5 and 6 come out as
            // one rectangle 3 wide.
            m_next.push_back ({run.x0, x + 1, top, bottom, colour, false});
            return;
        }
    m_next.push_back ({x, x + 1, top, bottom, colour, false});
}

void ColumnRectMerger::end()
{
    emitUntaken (m_open);
    emitUntaken (m_next);
    begin();
}

void ColumnRectMerger::moveTo (int x)
{
    // Runs of the column before that this column did not continue end there.
    emitUntaken (m_open);
    // The column just finished becomes the one to continue.
    m_open.swap (m_next);
    m_next.clear();
    if (x != m_column + 1)
    {
        // Columns were skipped: nothing can continue.
        emitUntaken (m_open);
        m_open.clear();
    }
    m_column = x;
}

void ColumnRectMerger::emitUntaken (const std::vector<Run>& runs) const
{
    for (const auto& run : runs)
        if (!run.taken)
            m_emit ({run.x0, run.top, run.x1 - run.x0, run.bottom - run.top}, run.colour);
}

} // namespace lumox
