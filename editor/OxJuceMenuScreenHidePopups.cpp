/*
 * Sets parameter 9119 to 1 when the screen is built, if there is a processor, and ignores the
 * menu.
 */
#include "editor/OxJuceMenuScreenHidePopups.h"

#include "processor/base/OxJuceProcessorBase.h"

namespace lumox
{

namespace
{
constexpr int hidePopupsId = 9119;
}

void OxJuceMenuScreenHidePopups::buildScreen (OxJuceMenu&)
{
    if (auto* processor = getProcessor())
        processor->setParameterWithUndo (hidePopupsId, 1.0f, true, false, false);
}

} // namespace lumox
