/*
 * Prepares a menu page in a fixed order and remembers the menu, because the screen finds its
 * editor and processor through it later on.
 */
#include "widgets/menus/OxJuceMenuScreen.h"

#include "widgets/OxJuceEditorBase.h"
#include "widgets/menus/OxJuceMenu.h"

namespace lumox
{

void OxJuceMenuScreen::showScreen (OxJuceMenu& menu)
{
    m_menu = &menu;
    menu.setItemWidth (OxJuceMenu::defaultItemWidth);
    menu.addHeader();
    buildScreen (menu);
}

OxJuceProcessorBase* OxJuceMenuScreen::getProcessor() const
{
    auto* editor = m_menu != nullptr ? m_menu->getEditor() : nullptr;
    return editor != nullptr ? editor->getProcessor() : nullptr;
}

} // namespace lumox
