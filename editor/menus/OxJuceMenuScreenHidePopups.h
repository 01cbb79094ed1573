#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

namespace lumox
{

/** Closes the menu overlay: raises "Hide popups", which the window's next refresh serves. Adds no
 * items. Message thread. */
class OxJuceMenuScreenHidePopups : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;
};

} // namespace lumox
