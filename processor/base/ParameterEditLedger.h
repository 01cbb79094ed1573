#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace lumox
{

/**
    When each automatable parameter was last edited. Edits are the changes through the setter, its
    undo and redo (the user's, the host's, state loads, presets), not the program's own changes.
    Each edit takes the next number of one clock, and is either a block's own (host automation
    that came with an audio block) or made off the blocks. A value that was queued before an edit
    is older than it: the numbers tell which.

    Any thread; lock-free.
*/
class ParameterEditLedger
{
public:
    static constexpr int maxIds = 3000;

    ParameterEditLedger();

    /** Numbers an edit of id; ids outside 0..maxIds-1 are ignored. */
    void noteEdit (int id, bool offBlock);

    /** The number of the newest edit so far; 0 before the first. */
    std::uint64_t getClock() const { return m_clock.load(); }

    /** The number of id's newest edit; 0 when none. */
    std::uint64_t getLastEdit (int id) const;

    /** True when id was edited off the blocks after the clock read clock. */
    bool wasEditedOffBlockSince (int id, std::uint64_t clock) const;

private:
    struct Entry
    {
        std::atomic<std::uint64_t> lastEdit{0};
        std::atomic<std::uint64_t> lastOffBlockEdit{0};
    };

    static bool fits (int id) { return id >= 0 && id < maxIds; }

    std::atomic<std::uint64_t> m_clock{0};
    std::unique_ptr<Entry[]> m_entries;

    JUCE_DECLARE_NON_COPYABLE (ParameterEditLedger)
};

} // namespace lumox
