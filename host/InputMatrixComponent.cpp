/*
 * Runs the routing window, where a preset box and a grid of cells edit one matrix through
 * m_editor. A chosen preset goes to the editor, and a clicked cell moves the boxes to their custom
 * entries. The matrix is edited in place, so the rows it had at opening are kept for cancel() to
 * put back, while apply() stores the routing and the preset index in the properties. Both finish
 * by calling m_close.
 */
#include "host/InputMatrixComponent.h"

namespace lumox::host
{

// m_editor is built from m_inputs.size(), so m_inputs must be declared before it in the class.
// m_openedWith has to copy the rows before the first edit, or cancel() would restore a changed
// routing.
InputMatrixComponent::InputMatrixComponent (juce::AudioDeviceManager& manager,
                                            RoutingMatrix& matrix, juce::PropertySet& properties,
                                            std::function<void()> close, int width, int height)
    : m_properties (properties), m_close (std::move (close)), m_inputs (enabledInputs (manager)),
      m_editor (matrix, m_inputs.size(), matrix.getChannelCount()), m_openedWith (matrix.getRows())
{
    setSize (width, height);
    m_viewport.setBounds (margin, margin, width - 2 * margin, height - 134);
    m_grid = std::make_unique<InputMatrixGrid> (m_editor, m_inputs);
    m_grid->layOut (m_viewport.getMaximumVisibleWidth() - 6);
    m_grid->onCellClicked = [this] { selectCustom(); };
    // The false leaves ownership with m_grid; otherwise the viewport would delete the grid too.
    m_viewport.setViewedComponent (m_grid.get(), false);
    addAndMakeVisible (m_viewport);

    // Item ids start at 1 because a ComboBox uses 0 for no selection, but the code works with
    // indexes from 0. The order of the texts therefore has to match the preset indexes: "Dolby1"
    // is index 2, which nameExtraPair() maps to Lb and Rb.
    m_box51.addItemList ({"ITU", "FILM", "DTS", "Custom 5.1"}, 1);
    m_box71.addItemList ({"DTS1", "DTS2", "Dolby1", "Dolby2", "SDDS1", "SDDS2", "Custom 7.1"}, 1);
    for (auto* box : {&m_box51, &m_box71})
    {
        box->setBounds (margin, height - 34, 100, 24);
        box->setColour (juce::ComboBox::textColourId, juce::Colours::white);
        // Added hidden; showSavedPreset() shows at most the one box that fits the channel count.
        addChildComponent (box);
    }
    m_box51.onChange = [this] { presetChosen (false); };
    m_box71.onChange = [this] { presetChosen (true); };
    m_routingLabel.setJustificationType (juce::Justification::centredRight);

    m_cancel.setBounds (width - 90, height - 34, 80, 24);
    m_apply.setBounds (width - 180, height - 34, 80, 24);
    m_cancel.onClick = [this] { cancel(); };
    m_apply.onClick = [this] { apply(); };
    addAndMakeVisible (m_cancel);
    addAndMakeVisible (m_apply);
    // Comes after the boxes are filled, since an index can only be selected once its item exists.
    showSavedPreset();
}

juce::Array<int> InputMatrixComponent::enabledInputs (juce::AudioDeviceManager& manager)
{
    juce::Array<int> inputs;
    const auto* device = manager.getCurrentAudioDevice();
    // Without an open device the channels of the set-up are used. With inputs 0, 2 and 3 enabled
    // the result is {0, 2, 3}, so position 1 stands for device input 2; inputs from maxShownInputs
    // up are left out.
    const auto enabled = device != nullptr ? device->getActiveInputChannels()
                                           : manager.getAudioDeviceSetup().inputChannels;
    for (int i = 0; i < maxShownInputs; ++i)
        if (enabled[i])
            inputs.add (i);
    return inputs;
}

void InputMatrixComponent::showSavedPreset()
{
    // The saved routing is in force since the start; the box shows which preset it is.
    const int channels = m_editor.getColumns();
    const int saved = RoutingEditor::savedPresetIndex (m_properties, channels);
    // With no saved preset both boxes and the label stay hidden.
    if (saved < 0)
        return;
    const bool is71 =
        RoutingEditor::presetKindFor (channels) == RoutingEditor::PresetKind::surround71;
    auto& box = is71 ? m_box71 : m_box51;
    box.setVisible (true);
    m_routingLabel.attachToComponent (&box, true);
    addAndMakeVisible (m_routingLabel);
    // An index outside the box selects nothing.
    box.setSelectedItemIndex (saved, juce::dontSendNotification);
    // The selection above sends no notice, so that opening the window does not apply the preset
    // over the routing in force. presetChosen() therefore does not run, and the column names are
    // set here.
    if (is71)
        nameExtraPair (saved);
}

// Passes the choice to the editor only; the properties stay as they are until apply(). For 7.1 the
// names of the last two columns follow the preset, and paint() draws them.
void InputMatrixComponent::presetChosen (bool is71)
{
    if (!is71)
    {
        m_editor.apply51Preset (m_box51.getSelectedItemIndex());
        repaint();
        m_grid->repaint();
        return;
    }
    const int index = m_box71.getSelectedItemIndex();
    m_editor.apply71Preset (index);
    nameExtraPair (index);
    repaint();
    m_grid->repaint();
}

void InputMatrixComponent::nameExtraPair (int preset71)
{
    // Custom and indexes outside the presets keep the names drawn last.
    if (preset71 == 0 || preset71 == 1)
        m_extraNames = {"Lr", "Rr"};
    else if (preset71 == 2 || preset71 == 3)
        m_extraNames = {"Lb", "Rb"};
    else if (preset71 == 4 || preset71 == 5)
        m_extraNames = {"Lc", "Rc"};
}

void InputMatrixComponent::selectCustom()
{
    // Both boxes are set, though at most one is visible. The synchronous notice runs
    // presetChosen() before this returns; a box already at its custom entry sends none.
    m_box51.setSelectedItemIndex (RoutingEditor::custom51, juce::sendNotificationSync);
    m_box71.setSelectedItemIndex (RoutingEditor::custom71, juce::sendNotificationSync);
}

void InputMatrixComponent::apply()
{
    m_editor.storeChannelInputs (m_properties);
    const int channels = m_editor.getColumns();
    const bool is71 =
        RoutingEditor::presetKindFor (channels) == RoutingEditor::PresetKind::surround71;
    // The index comes from the box for this channel count, and is -1 when nothing is selected
    // there.
    RoutingEditor::storePresetIndex (m_properties, channels,
                                     (is71 ? m_box71 : m_box51).getSelectedItemIndex());
    m_close();
}

void InputMatrixComponent::cancel()
{
    // Puts the rows from the opening back and publishes them, so that edits made meanwhile do not
    // stay in force. The properties need no undoing, since only apply() writes them.
    auto& matrix = m_editor.getMatrix();
    matrix.setRows (m_openedWith);
    matrix.publish();
    m_close();
}

juce::StringArray InputMatrixComponent::getColumnNames() const
{
    juce::StringArray names{"L", "R", "C", "LFE", "Ls", "Rs"};
    names.addArray (m_extraNames);
    // Cuts the list to the matrix's columns: six drop the extra pair, eight keep it. The number to
    // remove may exceed what is left, as StringArray limits it.
    names.removeRange (m_editor.getColumns(), names.size());
    return names;
}

void InputMatrixComponent::paint (juce::Graphics& g)
{
    const auto names = getColumnNames();
    const int cell = m_grid->getCellWidth();
    // The names stand in a strip one cell high just above the viewport, and start after the grid's
    // row labels so that each lies over its column: with cells 40 wide, "C" starts at x0 + 80.
    const int x0 = margin + m_grid->getLabelWidth(), y = margin - InputMatrixGrid::cellHeight;
    g.setFont (14.0f);
    for (int c = 0; c < names.size(); ++c)
    {
        g.setColour (juce::Colours::white);
        g.drawText (names[c], x0 + c * cell, y, cell, InputMatrixGrid::cellHeight,
                    juce::Justification::centred);
        g.setColour (juce::Colours::lightgrey);
        g.drawVerticalLine (x0 + c * cell, (float)y, (float)margin);
    }
}

} // namespace lumox::host
