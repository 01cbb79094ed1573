#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

namespace lumox
{

/** The first screen: version and copyright, the ways to the credits and options and to the manual,
 * and the close button. Message thread. */
class OxJuceMenuScreenMainMenu : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;
};

} // namespace lumox
