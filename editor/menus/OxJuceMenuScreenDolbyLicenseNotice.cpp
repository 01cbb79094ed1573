/*
 * Builds a menu screen of two headed paragraphs of left-aligned text, with a button that leads to
 * the credits and options screen. Both paragraphs go through one helper, which takes the text as a
 * pointer and a count.
 */
#include "editor/menus/OxJuceMenuScreenDolbyLicenseNotice.h"

#include "widgets/gl/OxJuceOglFontUser.h"
#include "widgets/menus/OxJuceMenu.h"
#include "widgets/menus/OxJuceMenuScreenCreditsAndOptions.h"

namespace lumox
{

namespace
{
const char* const noticeLines[] = {"The dialog detection in this product is licensed",
                                   "technology. It is used here under licence and only",
                                   "for measuring the loudness of the audio it is given.",
                                   "No other use of the technology is granted, and the",
                                   "licensor's names are trademarks of their owner."};

const char* const patentLines[] = {"The patents that cover the dialog detection are",
                                   "listed in the product manual / on the maker's",
                                   "web page / and in the licence documents."};

void addLeftLines (OxJuceMenu& menu, const char* const* lines, int count)
{
    // A null result from addTextLine is skipped, and the remaining lines are still added.
    for (int i = 0; i < count; ++i)
        if (auto* line = menu.addTextLine (lines[i], 13))
            line->setJustification (OxJuceOglFontUser::left);
}
} // namespace

void OxJuceMenuScreenDolbyLicenseNotice::buildScreen (OxJuceMenu& menu)
{
    menu.addHeading ("Dialog Detection:");
    // The count is taken here, where the array's type still carries its size: 5 for this paragraph
    // and 3 for the patents. Inside the helper only a pointer is left.
    addLeftLines (menu, noticeLines, (int)std::size (noticeLines));
    menu.addGap (19);
    menu.addHeading ("Patents:");
    addLeftLines (menu, patentLines, (int)std::size (patentLines));
    menu.addGap (19);
    menu.addScreenButton ("Return", std::make_unique<OxJuceMenuScreenCreditsAndOptions>());
}

} // namespace lumox
