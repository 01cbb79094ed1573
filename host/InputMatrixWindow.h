#pragma once

#include "host/AudioSettingsLookAndFeel.h"
#include "host/InputMatrixComponent.h"

namespace lumox::host
{

/**
    The "Channel Routing" window: 400 x 337, not resizable, only a close button, modal while
    open. Its position is kept in the properties as "InputMatrixWindowPos".
*/
class InputMatrixWindow : public juce::DocumentWindow
{
public:
    static constexpr int width = 400, height = 337;

    /** Opens the window on the desktop for the manager's enabled inputs and the matrix; close
        is called by "Apply", and by "Cancel" and the close button once they have put back the
        routing the window opened with. Message thread. */
    InputMatrixWindow (juce::AudioDeviceManager& manager, RoutingMatrix& matrix,
                       juce::PropertySet& properties, std::function<void()> close);

    /** Stores the window's position. Message thread. */
    ~InputMatrixWindow() override;

    /** Closing without "Apply" cancels. */
    void closeButtonPressed() override { m_content->cancel(); }

    InputMatrixComponent& getMatrixComponent() { return *m_content; }

private:
    juce::PropertySet& m_properties;
    std::function<void()> m_close;
    AudioSettingsLookAndFeel m_lookAndFeel;
    InputMatrixComponent* m_content = nullptr; // owned by the window
};

} // namespace lumox::host
