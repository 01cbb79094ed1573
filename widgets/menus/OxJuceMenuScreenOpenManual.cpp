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
    // The desktop may take its time to open the document: not while the screen is built.
    menu.runAfterScreen (
        [&menu]
        {
            auto* editor = menu.getEditor();
            const juce::String path = getManualPath();
            // A relative install folder names no file.
            const bool opened = editor != nullptr && juce::File::isAbsolutePath (path) &&
                                juce::File (path).existsAsFile() &&
                                editor->getDesktopHandlers().openDocument (juce::File (path));
            if (opened)
                menu.setScreen (std::make_unique<OxJuceMenuScreenMainMenu>());
            else
                menu.setScreen (std::make_unique<OxJuceMenuScreenOpenManualError>());
        });
}

} // namespace lumox
