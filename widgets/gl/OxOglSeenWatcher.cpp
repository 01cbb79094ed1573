#include "widgets/gl/OxOglSeenWatcher.h"

#include "platform/NativeWindowVisibility.h"

namespace lumox
{

OxOglSeenWatcher::OxOglSeenWatcher (juce::Component& component,
                                    std::function<void (bool seen)> seenChanged)
    : m_component (component), m_seenChanged (std::move (seenChanged))
{
    startTimer (checkIntervalMs);
}

OxOglSeenWatcher::~OxOglSeenWatcher()
{
    stopTimer();
}

void OxOglSeenWatcher::check()
{
    if (m_stopped)
        return;
    const bool seen = isSeenNow (m_component);
    if (seen == m_seen)
        return;
    m_seen = seen;
    m_seenChanged (seen);
}

void OxOglSeenWatcher::stop()
{
    m_stopped = true;
    stopTimer();
}

bool OxOglSeenWatcher::isSeenNow (juce::Component& component)
{
    if (component.getWidth() <= 0 || component.getHeight() <= 0)
        return false;
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    auto* peer = component.getPeer();
    return peer != nullptr &&
           platform::NativeWindowVisibility::isViewable (peer->getNativeHandle());
}

} // namespace lumox
