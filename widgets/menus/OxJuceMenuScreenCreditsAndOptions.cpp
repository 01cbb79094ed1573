/*
 * Fills the credits page in call order: options first, then the shuffled contributors, the credit
 * for the plug-in format, the product's own lines and two buttons. The editor supplies the
 * product-specific parts, while the processor supplies the profiling parameter and the wrapper
 * type. Both are needed before the first item is added.
 */
#include "widgets/menus/OxJuceMenuScreenCreditsAndOptions.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/OxJuceMakerTexts.h"
#include "widgets/menus/OxJuceMenu.h"
#include "widgets/menus/OxJuceMenuScreenMainMenu.h"
#include "widgets/menus/OxJuceMenuScreenOpenCompanyWebSite.h"

namespace lumox
{

juce::String OxJuceMenuScreenCreditsAndOptions::technologyCredit (int wrapperType)
{
    switch (wrapperType)
    {
    case 1:
        return "VST by Steinberg Media Technologies GmbH";
    case 2:
        return "AU by Apple Computer Inc";
    case 3:
    case 6:
        return "AudioSuite and RTAS technology by Avid";
    case 4:
        return "AAX technology by Avid";
    case 7:
        return "VST3 by Steinberg Media Technologies GmbH";
    default:
        return {};
    }
}

juce::StringArray OxJuceMenuScreenCreditsAndOptions::creditLines (juce::StringArray names,
                                                                  int namesPerLine,
                                                                  juce::Random& random)
{
    juce::StringArray lines;
    juce::StringArray line;
    while (!names.isEmpty())
    {
        // Removing each pick uses every entry once and ends the loop; the loop condition keeps the
        // range given to nextInt above zero.
        const int pick = random.nextInt (names.size());
        line.add (names[pick]);
        names.remove (pick);
        // Seven names at three to a line give lines of 3, 3 and 1; a namesPerLine of zero or less
        // puts each name on its own line.
        if (line.size() >= namesPerLine)
        {
            lines.add (line.joinIntoString (", "));
            line.clear();
        }
    }
    if (!line.isEmpty())
        lines.add (line.joinIntoString (", "));
    return lines;
}

void OxJuceMenuScreenCreditsAndOptions::buildScreen (OxJuceMenu& menu)
{
    auto* editor = menu.getEditor();
    auto* processor = getProcessor();
    // The processor is found through the menu stored by showScreen, so calling buildScreen
    // directly on a screen that was not shown adds nothing.
    if (editor == nullptr || processor == nullptr)
        return;
    // Overrides the default width that showScreen set just before.
    menu.setItemWidth (350);
    menu.addHeading ("Options");
    menu.addToggle ("Show profiling", processor->getProfilingParamId());
    editor->addProductOptions (menu);
    menu.addGap (19);

    menu.addHeading ("Credits");
    juce::StringArray names (makerTexts::contributors, makerTexts::numContributors);
    names.addArray (editor->getExtraCredits());
    juce::Random random;
    // An editor 249 pixels wide gets two names to a line, one of 250 gets three.
    for (const auto& line : creditLines (names, editor->getWidth() < 250 ? 2 : 3, random))
        menu.addTextLine (line, 13);
    menu.addGap (19);
    const juce::String technology = technologyCredit (processor->getWrapperType());
    if (technology.isNotEmpty())
        menu.addTextLine (technology, 13);
    editor->addProductCredits (menu);
    menu.addGap (57);
    menu.addScreenButton ("Visit " + juce::String (makerTexts::webDomain),
                          std::make_unique<OxJuceMenuScreenOpenCompanyWebSite>());
    menu.addGap (19);
    menu.addScreenButton ("Back", std::make_unique<OxJuceMenuScreenMainMenu>());
}

} // namespace lumox
