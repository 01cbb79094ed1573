/*
 * Builds the entry page of the menu, whose buttons each own the screen they lead to.
 */
#include "widgets/menus/OxJuceMenuScreenMainMenu.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/OxJuceMakerTexts.h"
#include "widgets/menus/OxJuceMenu.h"
#include "widgets/menus/OxJuceMenuScreenCreditsAndOptions.h"
#include "widgets/menus/OxJuceMenuScreenOpenManual.h"
#include "widgets/menus/OxJuceMenuScreenPluginGui.h"

namespace lumox
{

void OxJuceMenuScreenMainMenu::buildScreen (OxJuceMenu& menu)
{
    auto* processor = getProcessor();
    // Without a processor the version stays empty and the rest of the page is still built.
    const juce::String version =
        processor != nullptr ? processor->getProductIdentity().version : juce::String();
    // Keeps what follows the last space, so text of the form "Mmm dd yyyy" gives "yyyy"; text
    // without a space is kept whole.
    const juce::String year =
        juce::String (makerTexts::buildDate).fromLastOccurrenceOf (" ", false, false);
    menu.addTextLine ("Version " + version + " 64bit", 13);
    menu.addTextLine ("Copyright " + year + " " + makerTexts::makerName + ". All rights reserved.",
                      13);
    menu.addGap (19);
    // Constructing a target does not build it, so this screen and the credits screen can create
    // each other without endless recursion.
    menu.addScreenButton ("Credits and Options",
                          std::make_unique<OxJuceMenuScreenCreditsAndOptions>());
    menu.addScreenButton ("Open manual", std::make_unique<OxJuceMenuScreenOpenManual>());
    menu.addGap (19);
    menu.addScreenButton (" Close ", std::make_unique<OxJuceMenuScreenPluginGui>());
}

} // namespace lumox
