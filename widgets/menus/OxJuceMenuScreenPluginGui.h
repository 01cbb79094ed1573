#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

namespace lumox
{

/** Closes the menu: the menu parameter goes to 0 through the undoable setter (the host is told),
 * and the next window tick hides the overlay. Message thread. */
class OxJuceMenuScreenPluginGui : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;
};

} // namespace lumox
