/*
 * Translates between JUCE's window coordinates and the native window's pixels, and passes the
 * results to the object that handles the native child windows. That object is created only when
 * the window already has a peer at construction; without it the other methods do nothing or answer
 * 0 x 0. The event loop calls back whenever the file descriptor has events, and update() gives the
 * position anew after a layout.
 */
#include "host/EditorWindowPlacement.h"

namespace lumox::host
{

EditorWindowPlacement::EditorWindowPlacement (juce::DocumentWindow& window) : m_window (window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
    m_placement = std::make_unique<platform::ChildWindowPlacement> (peer->getNativeHandle());
    m_fileDescriptor = m_placement->getFileDescriptor();
    if (m_fileDescriptor >= 0)
        juce::LinuxEventLoop::registerFdCallback (m_fileDescriptor, [this] (int)
                                                  { m_placement->handlePendingEvents(); });
    update();
}

EditorWindowPlacement::~EditorWindowPlacement()
{
    // The callback holds this object's address, so it is removed before m_placement is destroyed.
    if (m_fileDescriptor >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (m_fileDescriptor);
}

void EditorWindowPlacement::update()
{
    auto* peer = m_window.getPeer();
    auto* content = m_window.getContentComponent();
    if (m_placement == nullptr || peer == nullptr || content == nullptr)
        return;
    // In the native window's pixels, as JUCE places an embedded plug-in window.
    const auto position =
        (m_window.getLocalPoint (content, juce::Point<int>()).toDouble() * nativeScale())
            .roundToInt();
    m_placement->setPosition (position.x, position.y);
}

void EditorWindowPlacement::giveContentSize()
{
    auto* content = m_window.getContentComponent();
    if (m_placement == nullptr || content == nullptr)
        return;
    const auto size =
        (juce::Point<int> (content->getWidth(), content->getHeight()).toDouble() * nativeScale())
            .roundToInt();
    m_placement->resizeChildren (size.x, size.y);
}

juce::Point<int> EditorWindowPlacement::getEditorWindowSize()
{
    if (m_placement == nullptr)
        return {};
    int width = 0, height = 0;
    m_placement->getFirstChildSize (width, height);
    // Divides where giveContentSize() multiplies, so both sizes compare in the same units: at a
    // scale of 2, a native 1600 x 1200 gives 800 x 600.
    return (juce::Point<int> (width, height).toDouble() / nativeScale()).roundToInt();
}

double EditorWindowPlacement::nativeScale() const
{
    // Both factors apply: a platform scale of 2 and a desktop scale of 1.5 put content at y = 24
    // at pixel 72.
    auto* peer = m_window.getPeer();
    const double platform = peer != nullptr ? peer->getPlatformScaleFactor() : 1.0;
    return platform * m_window.getDesktopScaleFactor();
}

} // namespace lumox::host
