/*
 * Queues the main menu as the next screen and defers opening the page; the menu must outlive that
 * deferred call.
 */
#include "widgets/menus/OxJuceMenuScreenOpenCompanyWebSite.h"

#include "widgets/menus/OxJuceMenu.h"
#include "widgets/menus/OxJuceMenuScreenMainMenu.h"

namespace lumox
{

void OxJuceMenuScreenOpenCompanyWebSite::buildScreen (OxJuceMenu& menu)
{
    menu.runAfterScreen ([&menu] { menu.openHotlink ("BACK_BUTTON_NORMAL"); });
    menu.setNextScreen (std::make_unique<OxJuceMenuScreenMainMenu>());
}

} // namespace lumox
