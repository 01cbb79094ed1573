/*
 * Listens to a component's mouse events for as long as it exists, so the component must outlive
 * it.
 */
#include "widgets/gl/OxOglInputWatcher.h"

namespace lumox
{

OxOglInputWatcher::OxOglInputWatcher (juce::Component& component, std::function<void()> onInput)
    : m_component (component), m_onInput (std::move (onInput))
{
    m_component.addMouseListener (this, true);
}

OxOglInputWatcher::~OxOglInputWatcher()
{
    m_component.removeMouseListener (this);
}

} // namespace lumox
