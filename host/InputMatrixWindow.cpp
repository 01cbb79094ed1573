/*
 * Builds the routing content to fit inside a fixed-size modal window, whose position is read from
 * the properties on opening and written back on destruction.
 */
#include "host/InputMatrixWindow.h"

#include "host/HostPropertyKeys.h"

namespace lumox::host
{

InputMatrixWindow::InputMatrixWindow (juce::AudioDeviceManager& manager, RoutingMatrix& matrix,
                                      juce::PropertySet& properties, std::function<void()> close)
    : juce::DocumentWindow ("Channel Routing", juce::Colour (20, 20, 20),
                            juce::DocumentWindow::closeButton, true),
      m_properties (properties), m_close (std::move (close))
{
    setLookAndFeel (&m_lookAndFeel);
    centreWithSize (width, height);
    setResizable (false, false);
    const auto area = getContentComponentBorder().subtractedFrom (getLocalBounds());
    m_content = new InputMatrixComponent (manager, matrix, properties, m_close, area.getWidth(),
                                          area.getHeight());
    setContentOwned (m_content, false);
    // Comes after centring, so the window stays centred when the stored state cannot be parsed.
    restoreWindowStateFromString (m_properties.getValue (HostPropertyKeys::inputMatrixWindowPos));
    setVisible (true);
    enterModalState (true);
}

InputMatrixWindow::~InputMatrixWindow()
{
    m_properties.setValue (HostPropertyKeys::inputMatrixWindowPos, getWindowStateAsString());
    clearContentComponent();
    // Members are destroyed before the base window, so the look-and-feel is detached while it
    // still exists.
    setLookAndFeel (nullptr);
}

} // namespace lumox::host
