#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace lumox
{

/**
    The changed mark of one parameter record, which no refresh loses. Every mark counts; a
    refresh notes the count it starts from and clears only up to it, so a mark made while the
    refresh runs (on the audio thread, say) stays for the next one. A new mark is set.

    `set` and the test on any thread; `noteForRefresh` and `clearNoted` on the refreshing
    (message) thread.
*/
class ParameterChangeMark
{
public:
    ParameterChangeMark() = default;

    /** Marks a change. Any thread; lock-free. */
    void set() noexcept { m_marks.fetch_add (1); }

    /** True while a mark is left that no refresh has cleared. Any thread. */
    bool isSet() const noexcept { return m_marks.load() != m_cleared.load(); }
    explicit operator bool() const noexcept { return isSet(); }

    /** Notes the marks made so far, for the refresh about to start. Message thread. */
    void noteForRefresh() noexcept { m_noted = m_marks.load(); }

    /** Clears the marks noted for the refresh; later ones stay. Message thread. */
    void clearNoted() noexcept { m_cleared.store (m_noted); }

private:
    std::atomic<juce::uint32> m_marks{1};
    std::atomic<juce::uint32> m_cleared{0};
    juce::uint32 m_noted = 0;

    JUCE_DECLARE_NON_COPYABLE (ParameterChangeMark)
};

} // namespace lumox
