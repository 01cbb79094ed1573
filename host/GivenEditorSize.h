#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lumox::host
{

/**
    The size the host window gives its embedded editor while the window, not the editor, decides
    the size: in full screen, and on the way back from it until the editor has taken the windowed
    size. The plug-in learns of a new size of its native window through its own event loop, some
    time after the host resized that window, and until then reports the size it had; its own
    requests for an older size may still arrive meanwhile. So the editor is given the size again
    whenever its native window holds another one, and the window waits while the native window
    has the size and the editor has not caught up. An editor that keeps another size through
    maximumGives gives is left at it, so that a plug-in that insists on its own size is not
    resized without end. Message thread.
*/
class GivenEditorSize
{
public:
    static constexpr int maximumGives = 8;

    /** What the window does at a size sync. */
    enum class Step
    {
        none,      ///< no size is being given
        taken,     ///< the editor has the size
        give,      ///< resize the editor's native window to the size
        wait,      ///< its native window has the size; the editor has not caught up yet
        leftAlone, ///< the editor kept another size through every give
    };

    /** Starts giving that size, unless it is the size given last. A kept size (full screen) is
        given again when the editor leaves it after taking it; one that is not kept is given
        until the editor takes it once. A size the editor was left alone at is not given again
        before stop(). */
    void start (juce::Point<int> size, bool keep);

    /** Gives no size any more, and forgets the last one. */
    void stop();

    /** Whether a size is being given and the editor has not taken it (or been left alone). */
    bool isGiving() const { return m_state == State::giving; }

    /** The next step, by the size the editor reports and the size its native window has (0 x 0
        while it has none). */
    Step next (juce::Point<int> reported, juce::Point<int> nativeWindow);

private:
    enum class State
    {
        idle,
        giving,
        taken,
        leftAlone,
    };

    juce::Point<int> m_size;
    int m_gives = 0;
    bool m_keep = false;
    State m_state = State::idle;
};

} // namespace lumox::host
