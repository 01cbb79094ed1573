/*
 * Defers the parameter change that closes the menu; the lambda copies the processor pointer and
 * does not depend on this screen staying alive.
 */
#include "widgets/menus/OxJuceMenuScreenPluginGui.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/menus/OxJuceMenu.h"

namespace lumox
{

void OxJuceMenuScreenPluginGui::buildScreen (OxJuceMenu& menu)
{
    if (auto* processor = getProcessor())
        menu.runAfterScreen (
            [processor] {
                processor->setParameterWithUndo (processor->getShowMenuParamId(), 0.0f, true, false,
                                                 false);
            });
}

} // namespace lumox
