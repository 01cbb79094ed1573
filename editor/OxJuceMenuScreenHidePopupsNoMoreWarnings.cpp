/*
 * Sets parameter 9036 and then 9119 to 1 when the screen is built, ignoring the menu passed in;
 * without a processor it changes neither.
 */
#include "editor/OxJuceMenuScreenHidePopupsNoMoreWarnings.h"

#include "processor/base/OxJuceProcessorBase.h"

namespace lumox
{

namespace
{
constexpr int hideDialogWarningId = 9036;
constexpr int hidePopupsId = 9119;
} // namespace

void OxJuceMenuScreenHidePopupsNoMoreWarnings::buildScreen (OxJuceMenu&)
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;
    processor->setParameterWithUndo (hideDialogWarningId, 1.0f, true, false, false);
    processor->setParameterWithUndo (hidePopupsId, 1.0f, true, false, false);
}

} // namespace lumox
