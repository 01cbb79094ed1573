#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace lumox
{

/**
    The observers of one history store: called on the store's writing threads (the audio thread
    among them) while the message thread adds and removes them.

    Observers sit in a fixed set of cells; one atomic word lists the occupied cells in the order
    added. Calling never waits and never allocates: it takes a snapshot of that word and marks a
    cell in use around each call made through it. Removing empties the cell and then waits until
    no other thread is inside a call through it, so once remove returns the observer is never
    called again. A thread may remove observers (itself included) from inside a call; it does not
    wait for its own calls. A mutex serialises adding and removing and is never held while
    waiting.
*/
template <typename Observer> class HistoryObserverList
{
public:
    /** Observers the list can hold at once. */
    static constexpr int capacity = 15;

    HistoryObserverList() = default;

    /** Adds the observer after the others unless it is already there. False when it is null or
        the list is full. Any thread. */
    bool add (Observer* observer)
    {
        if (observer == nullptr)
            return false;
        const std::lock_guard<std::mutex> lock (m_writeLock);
        if (findCell (observer) >= 0)
            return true;
        const auto order = m_order.load();
        const int count = countOf (order);
        if (count == capacity)
            return false;
        const int cell = findCell (nullptr);
        m_cells[(size_t)cell].observer.store (observer);
        m_order.store ((order | ((std::uint64_t)cell << shiftOf (count))) + 1);
        return true;
    }

    /** Removes the observer and returns once no other thread is calling it. Nothing happens for
        an observer that is not in the list. Any thread, also from inside a call. */
    void remove (Observer* observer)
    {
        if (observer == nullptr)
            return;
        int cell = -1;
        {
            const std::lock_guard<std::mutex> lock (m_writeLock);
            cell = findCell (observer);
            if (cell < 0)
                return;
            m_cells[(size_t)cell].observer.store (nullptr);
            m_order.store (withoutCell (m_order.load(), cell));
        }
        while (m_cells[(size_t)cell].callers.load() > callsOnThisThread (cell))
            std::this_thread::yield();
    }

    /** True when the observer is in the list. Any thread. */
    bool contains (Observer* observer) const
    {
        return observer != nullptr && findCell (observer) >= 0;
    }

    /** Number of observers. Any thread. */
    int size() const { return countOf (m_order.load()); }

    /** Calls callback (observer) for every observer, the most recently added first. Observers
        added during the round may or may not be called; removed ones are skipped. Never waits,
        never allocates. Any thread. */
    template <typename Callback> void callNewestFirst (Callback&& callback)
    {
        const auto order = m_order.load();
        for (int position = countOf (order) - 1; position >= 0; --position)
            callThrough (cellAt (order, position), callback);
    }

private:
    struct Cell
    {
        std::atomic<Observer*> observer{nullptr};
        /** Calls currently made through the cell. */
        std::atomic<int> callers{0};
    };

    /** One call in progress on this thread, linked to the calls it is nested in. */
    struct CallFrame
    {
        const HistoryObserverList* list;
        int cell;
        const CallFrame* outer;
    };

    /** Marks a cell in use by this thread for the lifetime of the scope. */
    class CallScope
    {
    public:
        CallScope (HistoryObserverList& list, int cell)
            : m_cell (list.m_cells[(size_t)cell]), m_frame{&list, cell, innermostCall}
        {
            m_cell.callers.fetch_add (1);
            innermostCall = &m_frame;
        }

        ~CallScope()
        {
            innermostCall = m_frame.outer;
            m_cell.callers.fetch_sub (1);
        }

        CallScope (const CallScope&) = delete;
        CallScope& operator= (const CallScope&) = delete;

    private:
        Cell& m_cell;
        CallFrame m_frame;
    };

    // The order word: bits 0-3 hold the count, then 4 bits per position give the cell of each
    // observer, oldest first.
    static int countOf (std::uint64_t order) { return (int)(order & 15u); }
    static int shiftOf (int position) { return 4 + 4 * position; }
    static int cellAt (std::uint64_t order, int position)
    {
        return (int)((order >> shiftOf (position)) & 15u);
    }

    static std::uint64_t withoutCell (std::uint64_t order, int cell)
    {
        const int count = countOf (order);
        int position = 0;
        while (cellAt (order, position) != cell)
            ++position;
        const auto below = order & ((std::uint64_t{1} << shiftOf (position)) - 1);
        const auto above =
            position + 1 < count ? (order >> shiftOf (position + 1)) << shiftOf (position) : 0;
        return (below | above) - 1;
    }

    template <typename Callback> void callThrough (int cell, Callback& callback)
    {
        const CallScope scope (*this, cell);
        if (auto* observer = m_cells[(size_t)cell].observer.load())
            callback (*observer);
    }

    /** The cell holding the observer (null finds a free cell), or -1. */
    int findCell (const Observer* observer) const
    {
        for (int cell = 0; cell < capacity; ++cell)
            if (m_cells[(size_t)cell].observer.load() == observer)
                return cell;
        return -1;
    }

    /** Calls through the cell that this thread is inside. */
    int callsOnThisThread (int cell) const
    {
        int calls = 0;
        for (auto* frame = innermostCall; frame != nullptr; frame = frame->outer)
            if (frame->list == this && frame->cell == cell)
                ++calls;
        return calls;
    }

    static inline thread_local const CallFrame* innermostCall = nullptr;

    std::array<Cell, (size_t)capacity> m_cells;
    std::atomic<std::uint64_t> m_order{0};
    std::mutex m_writeLock;
};

} // namespace lumox
