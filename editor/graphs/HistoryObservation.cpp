/*
 * Counts uses in a plain list searched by store pointer, and touches a store's observers just when
 * its count starts or runs out.
 */
#include "editor/graphs/HistoryObservation.h"

#include <algorithm>

namespace lumox
{

void HistoryObservation::observe (OxHistoryData* store)
{
    if (store == nullptr)
        return;
    for (auto& use : m_uses)
        if (use.store.get() == store)
        {
            ++use.count;
            return;
        }
    m_uses.push_back ({store, 1});
    store->addObserver (&m_observer);
}

void HistoryObservation::forget (OxHistoryData* store)
{
    const auto use = std::find_if (m_uses.begin(), m_uses.end(),
                                   [store] (const Use& u) { return u.store.get() == store; });
    if (store == nullptr || use == m_uses.end() || --use->count > 0)
        return;
    // Erasing the entry drops its reference, so this one keeps the store alive until the observer
    // is removed.
    const OxHistoryData::Ptr keep = use->store;
    m_uses.erase (use);
    keep->removeObserver (&m_observer);
}

void HistoryObservation::forgetAll()
{
    for (auto& use : m_uses)
        use.store->removeObserver (&m_observer);
    m_uses.clear();
}

} // namespace lumox
