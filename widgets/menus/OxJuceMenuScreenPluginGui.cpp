#include "widgets/menus/OxJuceMenuScreenPluginGui.h"

#include "processor/base/OxJuceProcessorBase.h"

namespace lumox
{

void OxJuceMenuScreenPluginGui::buildScreen (OxJuceMenu&)
{
    if (auto* processor = getProcessor())
        processor->setParameterWithUndo (processor->getShowMenuParamId(), 0.0f, true, false, false);
}

} // namespace lumox
