#include "editor/menus/OxJuceMenuScreenHidePopups.h"

#include "editor/Lum1770EditorParameterIds.h"
#include "processor/base/OxJuceProcessorBase.h"

namespace lumox
{

void OxJuceMenuScreenHidePopups::buildScreen (OxJuceMenu&)
{
    if (auto* processor = getProcessor())
        processor->setParameterWithUndo (Lum1770EditorIds::hidePopupsId, 1.0f, true, false, false);
}

} // namespace lumox
