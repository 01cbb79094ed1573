#pragma once

#include "host/InputMatrixGrid.h"
#include "host/RoutingEditor.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lumox::host
{

/**
    The content of the "Channel Routing" window: the grid in its viewport under a header of the
    channel names, the 5.1 or 7.1 preset box, "Apply" (keeps the routing and stores it for the
    next start) and "Cancel" (puts back the routing the window opened with). The routing itself
    changes as soon as a cell or preset is chosen.
*/
class InputMatrixComponent : public juce::Component
{
public:
    static constexpr int margin = 60, maxShownInputs = 64;

    /** Content of that size for the manager's enabled inputs and the matrix; close is called
        by "Apply" and "Cancel". Message thread. */
    InputMatrixComponent (juce::AudioDeviceManager& manager, RoutingMatrix& matrix,
                          juce::PropertySet& properties, std::function<void()> close, int width,
                          int height);

    /** Puts back the routing the window opened with, then closes. Message thread. */
    void cancel();

    /** The column names for the plug-in's channel count and the last 7.1 preset. Message
        thread. */
    juce::StringArray getColumnNames() const;

    void paint (juce::Graphics&) override;

    /** The enabled inputs among the first 64 of the manager's device, in order: the grid's
        rows. Message thread. */
    static juce::Array<int> enabledInputs (juce::AudioDeviceManager& manager);

    InputMatrixGrid& getGrid() { return *m_grid; }
    juce::ComboBox& getBox51() { return m_box51; }
    juce::ComboBox& getBox71() { return m_box71; }

private:
    void showSavedPreset();
    void presetChosen (bool is71);
    void nameExtraPair (int preset71);
    void apply();
    void selectCustom();

    juce::PropertySet& m_properties;
    std::function<void()> m_close;
    const juce::Array<int> m_inputs;
    RoutingEditor m_editor;
    const RoutingMatrix::Rows m_openedWith;
    std::unique_ptr<InputMatrixGrid> m_grid;
    juce::Viewport m_viewport{"Matrix Viewport"};
    juce::ComboBox m_box51{"5.1 Routing"}, m_box71{"7.1 Routing"};
    juce::Label m_routingLabel{"Routing Label", "Routing: "};
    juce::TextButton m_cancel{"Cancel"}, m_apply{"Apply"};
    juce::StringArray m_extraNames{"Lr", "Rr"};
};

} // namespace lumox::host
