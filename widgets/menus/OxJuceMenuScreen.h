#pragma once

#include "engine/OxJuceChannelUser.h"

#include <juce_core/juce_core.h>

namespace lumox
{

class OxJuceMenu;
class OxJuceProcessorBase;

/**
    One screen of the menu overlay: builds its items with the menu's builders when it is
    shown. Screens are small objects owned by the menu (as the current screen or as the target
    of an item); a screen may redirect at once by queueing another with
    OxJuceMenu::setNextScreen from buildScreen. Message thread only.
*/
class OxJuceMenuScreen : public OxJuceChannelUser
{
public:
    OxJuceMenuScreen() = default;
    virtual ~OxJuceMenuScreen() = default;

    /** Adds this screen's items. */
    virtual void buildScreen (OxJuceMenu& menu) = 0;

    /** Item width 300, the header, then buildScreen. */
    virtual void showScreen (OxJuceMenu& menu);

    /** The processor of the menu's editor; null before the screen is shown or without an
        editor. */
    OxJuceProcessorBase* getProcessor() const;

private:
    OxJuceMenu* m_menu = nullptr;

    JUCE_DECLARE_NON_COPYABLE (OxJuceMenuScreen)
};

} // namespace lumox
