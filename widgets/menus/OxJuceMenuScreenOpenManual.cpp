#include "widgets/menus/OxJuceMenuScreenOpenManual.h"

#include "processor/base/RegistrySettings.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/menus/OxJuceMenu.h"
#include "widgets/menus/OxJuceMenuScreenMainMenu.h"
#include "widgets/menus/OxJuceMenuScreenOpenManualError.h"

namespace lumox
{

void OxJuceMenuScreenOpenManual::buildScreen (OxJuceMenu& menu)
{
    auto* editor = menu.getEditor();
    const juce::String path = getManualPath();
    // A relative install folder names no file.
    const bool opened = editor != nullptr && juce::File::isAbsolutePath (path) &&
                        juce::File (path).existsAsFile() &&
                        editor->getDesktopHandlers().openDocument (juce::File (path));
    if (opened)
        menu.setNextScreen (std::make_unique<OxJuceMenuScreenMainMenu>());
    else
        menu.setNextScreen (std::make_unique<OxJuceMenuScreenOpenManualError>());
}

} // namespace lumox
