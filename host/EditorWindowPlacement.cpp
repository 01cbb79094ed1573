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
    const auto scale = peer->getPlatformScaleFactor() * m_window.getDesktopScaleFactor();
    const auto position =
        (m_window.getLocalPoint (content, juce::Point<int>()).toDouble() * scale).roundToInt();
    m_placement->setPosition (position.x, position.y);
}

} // namespace lumox::host
