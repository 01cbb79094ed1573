/*
 * Keeps a type box and a settings panel in step with the device manager, which holds the current
 * type. A choice in the box goes to the manager, and both that choice and the manager's change
 * messages end in updatePanel, which replaces the panel only when the type differs. A new panel is
 * then laid out at once.
 */
#include "host/OrvexAudioDeviceSelector.h"

namespace lumox::host
{

OrvexAudioDeviceSelector::OrvexAudioDeviceSelector (juce::AudioDeviceManager& manager,
                                                    int maxOutputs, int maxInputs)
    : m_manager (manager), m_maxOutputs (maxOutputs), m_maxInputs (maxInputs)
{
    // Item ids start at 1, since a combo box keeps 0 for no selection.
    for (auto* type : m_manager.getAvailableDeviceTypes())
        m_typeBox.addItem (type->getTypeName(), m_typeBox.getNumItems() + 1);
    m_typeBox.onChange = [this] { typeChosen(); };
    m_typeLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (m_typeBox);
    addAndMakeVisible (m_typeLabel);
    m_manager.addChangeListener (this);
    updatePanel();
}

OrvexAudioDeviceSelector::~OrvexAudioDeviceSelector()
{
    m_manager.removeChangeListener (this);
}

void OrvexAudioDeviceSelector::setStartInputCount (int count)
{
    m_ranges.setStartInputCount (count);
    if (m_panel != nullptr)
        m_panel->updateAllControls();
}

bool OrvexAudioDeviceSelector::hasInputRangeChanged() const
{
    return m_panel != nullptr && m_panel->inputRangeChanged();
}

void OrvexAudioDeviceSelector::typeChosen()
{
    const auto name = m_typeBox.getText();
    if (name.isNotEmpty() && name != m_manager.getCurrentAudioDeviceType())
        m_manager.setCurrentAudioDeviceType (name, true);
    updatePanel();
}

void OrvexAudioDeviceSelector::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updatePanel();
}

void OrvexAudioDeviceSelector::updatePanel()
{
    const auto type = m_manager.getCurrentAudioDeviceType();
    // Silent, as a notification would run typeChosen again from inside this update.
    m_typeBox.setText (type, juce::dontSendNotification);
    // Other device changes within the same type keep the existing panel.
    if (m_panel != nullptr && type == m_panelType)
        return;
    m_panel.reset();
    m_panelType = type;
    if (type.isNotEmpty())
    {
        m_panel = std::make_unique<OrvexDeviceSettingsPanel> (*this, m_manager, m_maxOutputs,
                                                              m_maxInputs);
        addAndMakeVisible (*m_panel);
    }
    resized();
}

void OrvexAudioDeviceSelector::resized()
{
    // At a width of 400 the box starts at 140 and is 250 wide, ending 10 before the right edge.
    const int left = proportionOfWidth (0.35f);
    m_typeLabel.setBounds (0, 15, left - 4, 24);
    m_typeBox.setBounds (left, 15, getWidth() - left - 10, 24);
    if (m_panel != nullptr)
    {
        m_panel->setBounds (0, 15 + 24 + 10, getWidth(), m_panel->getHeight());
        m_panel->updateAllControls();
    }
}

} // namespace lumox::host
