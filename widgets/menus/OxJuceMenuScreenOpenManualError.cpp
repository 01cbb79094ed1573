/*
 * Builds a fixed message around the manual's path, with one button back to the main menu.
 */
#include "widgets/menus/OxJuceMenuScreenOpenManualError.h"

#include "processor/base/RegistrySettings.h"
#include "widgets/OxJuceMakerTexts.h"
#include "widgets/menus/OxJuceMenu.h"
#include "widgets/menus/OxJuceMenuScreenMainMenu.h"

namespace lumox
{

void OxJuceMenuScreenOpenManualError::buildScreen (OxJuceMenu& menu)
{
    menu.addTextLine ("I'm sorry, I wasn't able to find the manual at", 13);
    // The path is fetched again here, not handed over by the screen that failed, so this shows its
    // value when the page is built.
    menu.addTextLine (getManualPath(), 13);
    menu.addTextLine ("You may need to re-run the installer for", 13);
    menu.addTextLine ("this plug-in.  If that doesn't help please", 13);
    menu.addTextLine ("e-mail " + juce::String (makerTexts::supportAddress) + " for help.", 13);
    menu.addGap (19);
    menu.addScreenButton ("Ok", std::make_unique<OxJuceMenuScreenMainMenu>());
}

} // namespace lumox
