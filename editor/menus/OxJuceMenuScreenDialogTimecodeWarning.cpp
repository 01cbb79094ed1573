/*
 * Builds a menu screen from a heading, two paragraphs and a link, closed by one of two buttons.
 * Each button carries a screen whose own buildScreen does the work. Both set the hide-popups
 * parameter, and the second first sets the parameter that hides this warning.
 */
#include "editor/menus/OxJuceMenuScreenDialogTimecodeWarning.h"

#include "editor/menus/OxJuceMenuScreenHidePopups.h"
#include "editor/menus/OxJuceMenuScreenHidePopupsNoMoreWarnings.h"
#include "widgets/menus/OxJuceMenu.h"

namespace lumox
{

namespace
{
// Each entry goes to its own addTextLine call, so the breaks between lines are chosen here.
const char* const guidelineLines[] = {"The complexities involved within the dialog detection",
                                      "algorithm mean that the readings in this",
                                      "mode should be considered as a guideline only. It is",
                                      "strongly recommended that you perform a complete",
                                      "analysis once you have finished your edits."};

const char* const referenceLines[] = {"Once you are close to the target readings,",
                                      "we reccomend the use of Trevane to get the exact values",
                                      "your delivery documents require."};
} // namespace

void OxJuceMenuScreenDialogTimecodeWarning::buildScreen (OxJuceMenu& menu)
{
    menu.addHeading ("Dialog Detection");
    menu.addGap (19);
    for (const char* line : guidelineLines)
        menu.addTextLine (line, 13);
    menu.addGap (19);
    for (const char* line : referenceLines)
        menu.addTextLine (line, 13);
    menu.addGap (19);
    menu.addLinkButton ("Find out about Trevane",
                        menu.buildHotlinkUrl ("LUMOX_DIALOGUE_TREVANE_REFERENCE"));
    menu.addGap (19);
    // Ownership of the follow-up screen passes to the menu with the button, so nothing here may
    // keep a pointer to it.
    menu.addScreenButton ("Continue", std::make_unique<OxJuceMenuScreenHidePopups>());
    menu.addScreenButton ("Don't warn me again",
                          std::make_unique<OxJuceMenuScreenHidePopupsNoMoreWarnings>());
}

} // namespace lumox
