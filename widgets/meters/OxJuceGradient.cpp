/*
 * Fills a rectangle from four corner colours, which are set in pairs under one lock so that they
 * change together.
 */
#include "widgets/meters/OxJuceGradient.h"

namespace lumox
{

void OxJuceGradient::setColours (juce::Colour top, juce::Colour bottom)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_topLeft = top;
    m_topRight = top;
    m_bottomLeft = bottom;
    m_bottomRight = bottom;
}

void OxJuceGradient::render (int)
{
    fillCornerGradient (getLocalBounds().toFloat(), m_topLeft, m_topRight, m_bottomLeft,
                        m_bottomRight);
}

} // namespace lumox
