/*
 * Moves the brightness by one frame's animation steps towards its goal and keeps asking the owner
 * for frames until it arrives.
 */
#include "widgets/layout/ResizerGlow.h"

#include "widgets/gl/OxOglComponent.h"

namespace lumox
{

float ResizerGlow::step (bool hovered, OxOglComponent* owner)
{
    const float goal = hovered ? m_top : 0.0f;
    const int steps = owner != nullptr ? owner->getAnimationSteps() : 1;
    float brightness = getBrightness();
    brightness = hovered ? juce::jmin (brightness + m_rise * (float)steps, goal)
                         : juce::jmax (brightness - m_fall * (float)steps, goal);
    m_brightness.store (brightness, std::memory_order_relaxed);
    // The clamp lands exactly on the goal, so this comparison does end the requests.
    if (brightness != goal && owner != nullptr)
        owner->requestFrame();
    return brightness;
}

} // namespace lumox
