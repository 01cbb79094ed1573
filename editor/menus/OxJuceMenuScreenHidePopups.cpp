/*
 * Building this screen only hands the menu an action that sets one parameter to 1.
 */
#include "editor/menus/OxJuceMenuScreenHidePopups.h"

#include "editor/Lum1770EditorParameterIds.h"
#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/menus/OxJuceMenu.h"

namespace lumox
{

void OxJuceMenuScreenHidePopups::buildScreen (OxJuceMenu& menu)
{
    // The action captures the raw pointer, so the processor must outlive it.
    if (auto* processor = getProcessor())
        menu.runAfterScreen (
            [processor] {
                processor->setParameterWithUndo (Lum1770EditorIds::hidePopupsId, 1.0f, true, false,
                                                 false);
            });
}

} // namespace lumox
