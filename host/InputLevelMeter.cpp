/*
 * Polls the input level by timer and repaints only when it has moved enough to matter.
 */
#include "host/InputLevelMeter.h"

namespace lumox::host
{

InputLevelMeter::InputLevelMeter (juce::AudioDeviceManager& manager)
    : juce::Component ("Input level"), m_levels (manager.getInputLevelGetter())
{
    startTimerHz (20);
}

void InputLevelMeter::timerCallback()
{
    if (!isShowing())
        return;
    const auto level = (float)juce::jlimit (0.0, 1.0, m_levels->getCurrentLevel());
    // Compares with the level drawn last, so a slow drift adds up until it is drawn.
    if (std::abs (level - m_shown) < 0.005f)
        return;
    m_shown = level;
    repaint();
}

void InputLevelMeter::paint (juce::Graphics& g)
{
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), m_shown);
}

} // namespace lumox::host
