#pragma once

#include "platform/ChildWindowPlacement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace lumox::host
{

/**
    Keeps the plug-in editor's native window where the window's content lies, under the menu
    bar: the plug-in's own toolkit may move its window back to the top-left corner of the window
    it was embedded in, over the bar. The window's children are watched through the message
    loop, so nothing is polled. Message thread.
*/
class EditorWindowPlacement
{
public:
    /** Watches the native children of that document window from now on; nothing when it has no
        native window yet. */
    explicit EditorWindowPlacement (juce::DocumentWindow& window);
    ~EditorWindowPlacement();

    /** Takes the content's place in the window again, after the window laid itself out. */
    void update();

    /** Resizes the editor's native window to the content's size once: the plug-in takes the
        size when its own event loop sees the change. */
    void giveContentSize();

    /** The size of the editor's native window, 0 x 0 while it has none. */
    juce::Point<int> getEditorWindowSize();

private:
    double nativeScale() const;

    juce::DocumentWindow& m_window;
    std::unique_ptr<platform::ChildWindowPlacement> m_placement;
    int m_fileDescriptor = -1;
};

} // namespace lumox::host
