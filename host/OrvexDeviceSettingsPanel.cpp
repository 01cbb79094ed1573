/*
 * Shows the device manager's current audio setup in combo boxes and channel lists, and writes a
 * choice in a box back as an edited copy of that setup. The manager's change message then refills
 * the controls, so the manager stays the one source of the settings. Boxes are filled without
 * notification, or a refill would look like a new choice and open the device again. Layout follows
 * filling, because the rows shown depend on the box entries, the device's channels and the notice.
 * The panel finally sets its own height from whatever is visible.
 */
#include "host/OrvexDeviceSettingsPanel.h"

#include "host/OrvexAudioDeviceSelector.h"

namespace lumox::host
{

namespace
{
// Sizes in pixels. A row of single height moves the next one down by rowHeight + gap, 24 + 6 = 30.
constexpr int rowHeight = 24, gap = 6, maxListHeight = 180;

void setUpLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredRight);
}
} // namespace

// The output list may go down to no channels, while the input list is given minInputs as its lower
// bound. The children start hidden, since resized() decides which of them show, and the closing
// updateAllControls() fills and places them for the first time.
OrvexDeviceSettingsPanel::OrvexDeviceSettingsPanel (OrvexAudioDeviceSelector& owner,
                                                    juce::AudioDeviceManager& manager,
                                                    int maxOutputs, int maxInputs)
    : m_owner (owner), m_manager (manager), m_outputList (manager, false, 0, maxOutputs),
      m_inputList (manager, true, minInputs, maxInputs), m_inputLevel (manager)
{
    setUpLabel (m_outputLabel, "Output:");
    setUpLabel (m_inputLabel, "Input:");
    setUpLabel (m_outputChannelsLabel, "Active output channels:");
    setUpLabel (m_inputChannelsLabel, "Active input channels:");
    setUpLabel (m_sampleRateLabel, "Sample rate:");
    setUpLabel (m_bufferSizeLabel, "Audio buffer size:");
    for (auto* c : std::initializer_list<juce::Component*>{&m_outputBox,
                                                           &m_inputBox,
                                                           &m_sampleRateBox,
                                                           &m_bufferSizeBox,
                                                           &m_outputLabel,
                                                           &m_inputLabel,
                                                           &m_outputChannelsLabel,
                                                           &m_inputChannelsLabel,
                                                           &m_sampleRateLabel,
                                                           &m_bufferSizeLabel,
                                                           &m_outputList,
                                                           &m_inputList,
                                                           &m_setAllOutputs,
                                                           &m_clearAllOutputs,
                                                           &m_setAllInputs,
                                                           &m_clearAllInputs,
                                                           &m_advancedButton,
                                                           &m_controlPanelButton,
                                                           &m_notice,
                                                           &m_inputLevel})
        addChildComponent (c);

    m_setAllOutputs.setTooltip ("Turn all output channels on");
    m_clearAllOutputs.setTooltip ("Clear all output channels");
    m_setAllInputs.setTooltip ("Turn all input channels on");
    m_clearAllInputs.setTooltip ("Clear all input channels");
    m_setAllOutputs.onClick = [this] { m_outputList.setAllChannels (true); };
    m_clearAllOutputs.onClick = [this] { m_outputList.setAllChannels (false); };
    m_setAllInputs.onClick = [this] { m_inputList.setAllChannels (true); };
    m_clearAllInputs.onClick = [this] { m_inputList.setAllChannels (false); };

    m_outputBox.onChange = [this] { deviceChosen (false); };
    m_inputBox.onChange = [this] { deviceChosen (true); };
    m_sampleRateBox.onChange = [this] { rateChosen(); };
    m_bufferSizeBox.onChange = [this] { bufferSizeChosen(); };
    // Opens the advanced rows for the rest of the panel's life, as nothing sets the flag back. The
    // full update puts the rate and buffer size rows where the button was.
    m_advancedButton.onClick = [this]
    {
        m_showAdvanced = true;
        updateAllControls();
    };
    // The device is looked up at the click and not captured, because the manager may have replaced
    // or closed it since the panel was built.
    m_controlPanelButton.onClick = [this]
    {
        if (auto* device = m_manager.getCurrentAudioDevice())
            device->showControlPanel();
    };

    m_notice.setColour (juce::Label::textColourId, noticeColour);
    m_notice.setJustificationType (juce::Justification::centred);

    m_manager.addChangeListener (this);
    updateAllControls();
}

OrvexDeviceSettingsPanel::~OrvexDeviceSettingsPanel()
{
    // The manager is held by reference and can outlive the panel, so a listener left behind would
    // be called after its destruction.
    m_manager.removeChangeListener (this);
}

// Walks the sizes once, doubling the wanted size after each match. With 64, 128, 192, 256, 480 and
// 512 offered and 480 current, the result is 128, 256, 480 and 512. The walk relies on ascending
// order, and a gap ends the chain: without 256, a later 512 is listed only if it is the current
// size.
juce::Array<int> OrvexDeviceSettingsPanel::listedBufferSizes (const juce::Array<int>& deviceSizes,
                                                              int current)
{
    juce::Array<int> listed;
    int next = 128;
    for (const int size : deviceSizes)
    {
        // The chain is tested first, so a current size that is also on the chain still moves it on
        // and is added once.
        if (size == next)
            next *= 2;
        else if (size != current)
            continue;
        listed.add (size);
    }
    return listed;
}

// Without an open device there is no count to compare, so the answer is false and the notice stays
// hidden.
bool OrvexDeviceSettingsPanel::inputRangeChanged() const
{
    const auto* device = m_manager.getCurrentAudioDevice();
    if (device == nullptr)
        return false;
    return m_owner.getRanges().rangeDiffersFromStart (
        device->getActiveInputChannels().countNumberOfSetBits());
}

void OrvexDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

// Without a device type both boxes end up empty, and resized() then leaves out their rows.
void OrvexDeviceSettingsPanel::fillDeviceBoxes()
{
    auto* type = m_manager.getCurrentDeviceTypeObject();
    const auto setup = m_manager.getAudioDeviceSetup();
    const auto fill =
        [] (juce::ComboBox& box, const juce::StringArray& names, const juce::String& current)
    {
        box.clear (juce::dontSendNotification);
        box.addItemList (names, 1);
        // Item ids start at 1 because a combo box keeps 0 for "nothing selected". A name that is
        // not in the list gives indexOf() = -1, hence id 0 and no selection.
        box.setSelectedId (names.indexOf (current) + 1, juce::dontSendNotification);
    };
    fill (m_outputBox, type != nullptr ? type->getDeviceNames (false) : juce::StringArray(),
          setup.outputDeviceName);
    fill (m_inputBox, type != nullptr ? type->getDeviceNames (true) : juce::StringArray(),
          setup.inputDeviceName);
}

// The rounded rate serves as both text and item id: 44100.0 becomes "44100 Hz" with id 44100.
// rateChosen() reads the rate straight from that id, so the ids must stay equal to the rates.
void OrvexDeviceSettingsPanel::fillRateBox (juce::AudioIODevice& device)
{
    m_sampleRateBox.clear (juce::dontSendNotification);
    for (const double rate : device.getAvailableSampleRates())
        m_sampleRateBox.addItem (juce::String (juce::roundToInt (rate)) + " Hz",
                                 juce::roundToInt (rate));
    m_sampleRateBox.setSelectedId (juce::roundToInt (device.getCurrentSampleRate()),
                                   juce::dontSendNotification);
    // That device changes its rate only in its own control panel.
    m_sampleRateBox.setEnabled (m_sampleRateBoxEnabled && device.getName() != fixedRateDeviceName);
}

// The size in samples is the item id, which bufferSizeChosen() reads back. The text adds the
// duration: 512 samples at 48000 Hz give 512 * 1000 / 48000, shown as "10.7 ms".
void OrvexDeviceSettingsPanel::fillBufferSizeBox (juce::AudioIODevice& device)
{
    m_bufferSizeBox.clear (juce::dontSendNotification);
    const int current = device.getCurrentBufferSizeSamples();
    double rate = device.getCurrentSampleRate();
    // A device may report no rate. The substitute prevents a division by zero and affects only the
    // milliseconds shown, not the device.
    if (rate <= 0.0)
        rate = 48000.0;
    for (const int size : listedBufferSizes (device.getAvailableBufferSizes(), current))
        m_bufferSizeBox.addItem (juce::String (size) + " samples (" +
                                     juce::String ((double)size * 1000.0 / rate, 1) + " ms)",
                                 size);
    m_bufferSizeBox.setSelectedId (current, juce::dontSendNotification);
    m_bufferSizeBox.setEnabled (m_bufferSizeBoxEnabled);
}

// The second argument marks the setup as the user's own choice, which the manager keeps for its
// saved state. A failure comes back as text and is shown asynchronously, so the combo box callback
// returns without waiting for the user.
void OrvexDeviceSettingsPanel::applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    const auto error = m_manager.setAudioDeviceSetup (setup, true);
    if (error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                "Error when trying to open audio device!", error);
}

void OrvexDeviceSettingsPanel::deviceChosen (bool isInput)
{
    // Starting from the manager's present setup keeps the other device, the rate and the buffer
    // size as they are. The conditional on the left of the assignment yields a reference, so the
    // chosen name lands in the copy itself.
    auto setup = m_manager.getAudioDeviceSetup();
    (isInput ? setup.inputDeviceName : setup.outputDeviceName) =
        (isInput ? m_inputBox : m_outputBox).getText();
    applySetup (setup);
}

void OrvexDeviceSettingsPanel::rateChosen()
{
    auto setup = m_manager.getAudioDeviceSetup();
    setup.sampleRate = m_sampleRateBox.getSelectedId();
    applySetup (setup);
}

void OrvexDeviceSettingsPanel::bufferSizeChosen()
{
    auto setup = m_manager.getAudioDeviceSetup();
    setup.bufferSize = m_bufferSizeBox.getSelectedId();
    applySetup (setup);
}

// The order matters: resized() reads the boxes' item counts, the lists' heights and the notice's
// visibility, so all of them must be current before it runs. Without a device the rate and buffer
// size boxes keep their old entries, but resized() hides them.
void OrvexDeviceSettingsPanel::updateAllControls()
{
    fillDeviceBoxes();
    m_outputList.refresh();
    m_inputList.refresh();
    if (auto* device = m_manager.getCurrentAudioDevice())
    {
        fillRateBox (*device);
        fillBufferSizeBox (*device);
    }
    m_notice.setVisible (inputRangeChanged());
    resized();
}

// Places one label and box and returns the y of the next row. At a width of 500, left is 175: the
// label spans 0 to 171 and the box 175 to 490, leaving 10 pixels at the right.
int OrvexDeviceSettingsPanel::layOutBoxRow (int y, juce::Label& label, juce::Component& box)
{
    const int left = proportionOfWidth (0.35f);
    label.setBounds (0, y, left - 4, rowHeight);
    box.setBounds (left, y, getWidth() - left - 10, rowHeight);
    label.setVisible (true);
    box.setVisible (true);
    return y + rowHeight + gap;
}

// The list takes 35% to 75% of the width and the buttons 77% to 95%. The next row starts below the
// list, whose height alone is counted.
int OrvexDeviceSettingsPanel::layOutChannelRow (int y, juce::Label& label, DeviceChannelList& list,
                                                juce::TextButton& setAll,
                                                juce::TextButton& clearAll)
{
    const int left = proportionOfWidth (0.35f);
    const int height = list.getBestHeight (maxListHeight);
    label.setBounds (0, y, left - 4, rowHeight);
    list.setBounds (left, y, proportionOfWidth (0.4f), height);
    const int buttonX = proportionOfWidth (0.77f), buttonWidth = proportionOfWidth (0.18f);
    setAll.setBounds (buttonX, y, buttonWidth, rowHeight);
    clearAll.setBounds (buttonX, y + rowHeight + gap, buttonWidth, rowHeight);
    // Two stacked buttons need 24 + 6 + 24 = 54 pixels. Beside a shorter list "Clear all" would
    // reach into the next row, so both are hidden.
    const bool buttons = height >= 54;
    for (auto* c : std::initializer_list<juce::Component*>{&label, &list})
        c->setVisible (true);
    setAll.setVisible (buttons);
    clearAll.setVisible (buttons);
    return y + height + gap;
}

// Stacks the rows from the top, with y carrying the next free position. The closing setSize()
// calls this method again when the height changes; since the positions depend on the width and not
// on the height, the second pass finds the same height and the recursion ends.
void OrvexDeviceSettingsPanel::resized()
{
    auto* device = m_manager.getCurrentAudioDevice();
    // Rows of channels or devices that are not there are left out.
    for (auto* c : std::initializer_list<juce::Component*>{
             &m_outputLabel, &m_outputBox, &m_outputChannelsLabel, &m_outputList, &m_setAllOutputs,
             &m_clearAllOutputs, &m_inputLabel, &m_inputBox, &m_inputChannelsLabel, &m_inputList,
             &m_setAllInputs, &m_clearAllInputs, &m_inputLevel})
        c->setVisible (false);
    int y = 0;
    if (m_outputBox.getNumItems() > 0)
        y = layOutBoxRow (y, m_outputLabel, m_outputBox);
    if (device != nullptr && device->getOutputChannelNames().size() > 0)
        y = layOutChannelRow (y, m_outputChannelsLabel, m_outputList, m_setAllOutputs,
                              m_clearAllOutputs);
    if (m_inputBox.getNumItems() > 0)
    {
        // The input box leaves room for the level of its inputs, level with the buttons.
        m_inputLevel.setBounds (proportionOfWidth (0.77f), y, proportionOfWidth (0.18f), rowHeight);
        m_inputLevel.setVisible (true);
        y = layOutBoxRow (y, m_inputLabel, m_inputBox);
        // layOutBoxRow() has just stretched the box to the right edge, across the level meter.
        // This must follow it to end the box at 75%, short of the meter at 77%.
        m_inputBox.setSize (proportionOfWidth (0.4f), rowHeight);
    }
    if (device != nullptr && device->getInputChannelNames().size() > 0)
        y = layOutChannelRow (y, m_inputChannelsLabel, m_inputList, m_setAllInputs,
                              m_clearAllInputs);
    const int left = proportionOfWidth (0.35f);
    // The button and the advanced rows exclude each other, and neither shows without a device.
    m_advancedButton.setVisible (device != nullptr && !m_showAdvanced);
    if (m_advancedButton.isVisible())
    {
        m_advancedButton.setBounds (left, y, proportionOfWidth (0.4f), rowHeight);
        y += rowHeight + gap;
    }
    const bool advanced = device != nullptr && m_showAdvanced;
    for (auto* c : std::initializer_list<juce::Component*>{&m_sampleRateLabel, &m_sampleRateBox,
                                                           &m_bufferSizeLabel, &m_bufferSizeBox})
        c->setVisible (false);
    if (advanced)
    {
        y = layOutBoxRow (y, m_sampleRateLabel, m_sampleRateBox);
        y = layOutBoxRow (y, m_bufferSizeLabel, m_bufferSizeBox);
    }
    m_controlPanelButton.setVisible (device != nullptr && device->hasControlPanel());
    m_controlPanelButton.setBounds (left, y, proportionOfWidth (0.4f), rowHeight);
    // The notice goes below the lowest other visible child. It is left out of that search, as its
    // own old position would otherwise push it further down at each layout.
    m_notice.setBounds (6, lowestBottom (&m_notice) + 6, getWidth() - 12, 48);
    // With the other children ending at 84, a visible notice spans 90 to 138 and the panel becomes
    // 142 high. A hidden notice adds nothing, giving 88.
    setSize (getWidth(), lowestBottom (nullptr) + 4);
}

// Hidden children are skipped because they keep bounds from earlier layouts. Passing nullptr
// leaves out no child, and with none visible the result is 0.
int OrvexDeviceSettingsPanel::lowestBottom (const juce::Component* except) const
{
    int bottom = 0;
    for (auto* child : getChildren())
        if (child != except && child->isVisible())
            bottom = juce::jmax (bottom, child->getBottom());
    return bottom;
}

} // namespace lumox::host
