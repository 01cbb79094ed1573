/*
 * Lays out and shows two plain buttons as the ground beneath the menu. Bounds and visibility are
 * handled separately, so updateBounds has to be called again whenever the editor's size changes.
 */
#include "widgets/menus/OxJuceModalBackground.h"

#include "widgets/OxJuceEditorBase.h"
#include "widgets/colours/OxJuceSharedConstants.h"

namespace lumox
{

OxJuceModalBackground::OxJuceModalBackground()
{
    m_btnBackdrop.setButtonColour (colourBackdrop, OxJuceButton::allStates);
    m_btnPanel.setButtonColour (colourPanel, OxJuceButton::allStates);
}

void OxJuceModalBackground::updateBounds (OxJuceEditorBase& editor)
{
    const auto bounds = editor.getLocalBounds();
    m_btnBackdrop.setBounds (bounds);
    // An 800 pixel wide editor puts the panel's left edge at 400 - 210 = 190.
    juce::Rectangle<int> panel (bounds.getX() + bounds.getWidth() / 2 - panelWidth / 2,
                                bounds.getY(), panelWidth, bounds.getHeight());
    // At a height of 700 the panel starts at (700 - 550) / 2 = 75 and is 550 high.
    if (bounds.getHeight() > maxPanelHeight)
        panel = panel.withY ((bounds.getHeight() - maxPanelHeight) / 2).withHeight (maxPanelHeight);
    m_btnPanel.setBounds (panel);
}

void OxJuceModalBackground::setShown (OxJuceEditorBase* editor, bool shown)
{
    if (shown != m_shown && editor != nullptr)
    {
        if (shown)
        {
            // The backdrop goes in first so that the panel lies above it.
            editor->addOglChild (m_btnBackdrop);
            editor->addOglChild (m_btnPanel);
        }
        else
        {
            m_btnBackdrop.setVisible (false);
            m_btnPanel.setVisible (false);
        }
    }
    m_shown = shown;
}

} // namespace lumox
