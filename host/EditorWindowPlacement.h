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

private:
    juce::DocumentWindow& m_window;
    std::unique_ptr<platform::ChildWindowPlacement> m_placement;
    int m_fileDescriptor = -1;
};

} // namespace lumox::host
