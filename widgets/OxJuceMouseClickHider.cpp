/*
 * Turns a click on its area into a request that the menu control close its pop-ups; releasing
 * after a drag closes nothing.
 */
#include "widgets/OxJuceMouseClickHider.h"

#include "widgets/OxJuceMenuControl.h"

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
