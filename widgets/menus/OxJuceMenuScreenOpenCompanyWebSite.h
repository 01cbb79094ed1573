#pragma once

#include "widgets/menus/OxJuceMenuScreen.h"

namespace lumox
{

/** Opens the maker's web page in the default browser and goes back to the main menu at once.
 * Message thread. */
class OxJuceMenuScreenOpenCompanyWebSite : public OxJuceMenuScreen
{
public:
    void buildScreen (OxJuceMenu& menu) override;
};

} // namespace lumox
