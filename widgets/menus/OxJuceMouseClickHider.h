#pragma once

#include "widgets/gl/OxOglChildComponent.h"

namespace lumox
{

class OxJuceMenuControl;

/**
    The invisible cover of the whole window while a drop-down menu is open: the menu's popups are
    its children, and a click anywhere else lands on it and closes them. Named "MouseClickHider".
*/
class OxJuceMouseClickHider : public OxOglChildComponent
{
public:
    /** Message thread. */
    explicit OxJuceMouseClickHider (OxJuceMenuControl& control);

    /** Draws nothing. Render thread. */
    void render (int) override {}

    /** A click closes the menu's levels. Message thread. */
    void mouseUp (const juce::MouseEvent& event) override;

private:
    OxJuceMenuControl& m_control;

    JUCE_DECLARE_NON_COPYABLE (OxJuceMouseClickHider)
};

} // namespace lumox
