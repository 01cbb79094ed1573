#pragma once

#include <atomic>

namespace lumox
{

class OxOglComponent;

/**
    The glow of a resize handle under the pointer: it rises by its step per 1/60 s while
    hovered, up to its top, and falls by its own step per 1/60 s to 0 otherwise, so that it takes
    the same time at any frame rate; while it moves it asks for the next frame. Render thread
    (the brightness: any thread).
*/
class ResizerGlow
{
public:
    ResizerGlow (float rise, float fall, float top) : m_rise (rise), m_fall (fall), m_top (top) {}

    /** The brightness after this frame's animation steps (one without an owner). */
    float step (bool hovered, OxOglComponent* owner);

    float getBrightness() const { return m_brightness.load (std::memory_order_relaxed); }

private:
    const float m_rise;
    const float m_fall;
    const float m_top;
    std::atomic<float> m_brightness{0.0f};
};

} // namespace lumox
