/*
 * Dims the window behind a modal screen with two stacked buttons: a backdrop over the whole editor
 * and a centred panel above it. Showing puts both into the editor, while hiding only makes them
 * invisible.
 */
#include "widgets/OxJuceModalBackground.h"

#include "widgets/OxJuceEditorBase.h"

namespace lumox
{

OxJuceModalBackground::OxJuceModalBackground()
{
    m_btnBackdrop.setButtonColour (juce::Colours::black.withAlpha ((juce::uint8)128),
                                   OxJuceButton::allStates);
    m_btnPanel.setButtonColour (juce::Colour (64, 64, 64).withAlpha ((juce::uint8)240),
                                OxJuceButton::allStates);
}

void OxJuceModalBackground::updateBounds (OxJuceEditorBase& editor)
{
    const auto bounds = editor.getLocalBounds();
    m_btnBackdrop.setBounds (bounds);
    juce::Rectangle<int> panel (bounds.getX() + bounds.getWidth() / 2 - panelWidth / 2,
                                bounds.getY(), panelWidth, bounds.getHeight());
    // The panel is as tall as the window up to maxPanelHeight; beyond that, half the spare height
    // goes above it.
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
            // Each one is added on top, so the backdrop must go first or it would cover the panel.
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
