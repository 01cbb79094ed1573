#pragma once

#include "processor/stores/OxHistoryData.h"

#include <vector>

namespace lumox
{

/**
    The history stores one observer watches, each registered once however many of the
    observer's series use it: the first observe of a store adds the observer to it, the last
    forget removes it (and waits for a callback running on another thread, see
    OxHistoryData::removeObserver). Holds a counted reference to every store it watches. The
    history graph and the macro graph watch their sources through one each. Message thread.
*/
class HistoryObservation
{
public:
    explicit HistoryObservation (OxHistoryData::Observer& observer) : m_observer (observer) {}
    /** Forgets every store. */
    ~HistoryObservation() { forgetAll(); }

    /** One more use of the store; null is ignored. */
    void observe (OxHistoryData* store);

    /** One use fewer; the last one removes the observer. Null and unknown stores are ignored. */
    void forget (OxHistoryData* store);

    /** Removes the observer from every store. */
    void forgetAll();

private:
    struct Use
    {
        OxHistoryData::Ptr store;
        int count;
    };

    OxHistoryData::Observer& m_observer;
    std::vector<Use> m_uses;

    JUCE_DECLARE_NON_COPYABLE (HistoryObservation)
};

} // namespace lumox
