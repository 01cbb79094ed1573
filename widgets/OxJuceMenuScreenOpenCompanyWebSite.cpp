/*
 * Opens a web link through the menu, then queues the main menu at once, adding no widgets itself.
 */
#include "widgets/OxJuceMenuScreenOpenCompanyWebSite.h"

#include "widgets/OxJuceMenu.h"
#include "widgets/OxJuceMenuScreenMainMenu.h"

namespace lumox
{

void OxJuceMenuScreenOpenCompanyWebSite::buildScreen (OxJuceMenu& menu)
{
    menu.openHotlink ("BACK_BUTTON_NORMAL");
    menu.setNextScreen (std::make_unique<OxJuceMenuScreenMainMenu>());
}

} // namespace lumox
