/*
 * Decides step by step whether the editor must be given its size again. start() arms it, each
 * next() compares the two reported sizes and moves the state on, and stop() disarms it.
 */
#include "host/GivenEditorSize.h"

namespace lumox::host
{

void GivenEditorSize::start (juce::Point<int> size, bool keep)
{
    // A repeated start() with the same size leaves the count of gives alone, so calling it often
    // cannot lift the limit.
    if (m_state != State::idle && size == m_size)
        return;
    m_size = size;
    m_keep = keep;
    m_gives = 0;
    m_state = State::giving;
}

void GivenEditorSize::stop()
{
    m_state = State::idle;
}

GivenEditorSize::Step GivenEditorSize::next (juce::Point<int> reported, juce::Point<int> nativeWindow)
{
    if (m_state == State::taken && m_keep && reported != m_size)
    {
        m_gives = 0;
        m_state = State::giving;
    }
    if (m_state != State::giving)
        return Step::none;
    if (reported == m_size)
    {
        m_state = State::taken;
        return Step::taken;
    }
    // Without a native window yet there is nothing to resize: the editor opens later.
    if (nativeWindow == m_size || nativeWindow.isOrigin())
        return Step::wait;
    // Only real gives count, not waits: after eight of them, the next call that would give ends in
    // leftAlone.
    if (m_gives >= maximumGives)
    {
        m_state = State::leftAlone;
        return Step::leftAlone;
    }
    ++m_gives;
    return Step::give;
}

} // namespace lumox::host
