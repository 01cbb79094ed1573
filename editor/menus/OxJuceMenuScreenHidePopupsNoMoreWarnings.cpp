/*
 * Building this screen hands the menu one action that sets two parameters, or none without a
 * processor.
 */
#include "editor/menus/OxJuceMenuScreenHidePopupsNoMoreWarnings.h"

#include "editor/Lum1770EditorParameterIds.h"
#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/menus/OxJuceMenu.h"

namespace lumox
{

void OxJuceMenuScreenHidePopupsNoMoreWarnings::buildScreen (OxJuceMenu& menu)
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;
    menu.runAfterScreen (
        [processor]
        {
            // The warning's parameter is set before the popups are hidden, so it already holds
            // when the menu is told to close.
            processor->setParameterWithUndo (Lum1770EditorIds::hideDialogWarningId, 1.0f, true,
                                             false, false);
            processor->setParameterWithUndo (Lum1770EditorIds::hidePopupsId, 1.0f, true, false,
                                             false);
        });
}

} // namespace lumox
