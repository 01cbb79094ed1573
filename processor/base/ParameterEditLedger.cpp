/*
 * Numbers edits from one shared atomic counter and keeps the newest numbers per id.
 */
#include "processor/base/ParameterEditLedger.h"

namespace lumox
{

ParameterEditLedger::ParameterEditLedger() : m_entries (new Entry[(size_t)maxIds]) {}

void ParameterEditLedger::noteEdit (int id, bool offBlock)
{
    if (!fits (id))
        return;
    // fetch_add returns the count before it, so the first edit is 1 and 0 stays free for none.
    const auto number = m_clock.fetch_add (1) + 1;
    auto& entry = m_entries[(size_t)id];
    entry.lastEdit.store (number);
    if (offBlock)
        entry.lastOffBlockEdit.store (number);
}

std::uint64_t ParameterEditLedger::getLastEdit (int id) const
{
    return fits (id) ? m_entries[(size_t)id].lastEdit.load() : 0;
}

bool ParameterEditLedger::wasEditedOffBlockSince (int id, std::uint64_t clock) const
{
    // Strictly greater: edit 5 is not newer than a clock that read 5.
    return fits (id) && m_entries[(size_t)id].lastOffBlockEdit.load() > clock;
}

} // namespace lumox
