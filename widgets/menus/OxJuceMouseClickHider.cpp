/*
 * Closes the popups when a click lands on the cover; releasing the mouse after a drag leaves them
 * open.
 */
#include "widgets/menus/OxJuceMouseClickHider.h"

#include "widgets/menus/OxJuceMenuControl.h"

namespace lumox
{

OxJuceMouseClickHider::OxJuceMouseClickHider (OxJuceMenuControl& control)
    : OxOglChildComponent ("MouseClickHider"), m_control (control)
{
}

void OxJuceMouseClickHider::mouseUp (const juce::MouseEvent& event)
{
    if (event.mouseWasClicked())
        m_control.closeAllPopups();
}

} // namespace lumox
