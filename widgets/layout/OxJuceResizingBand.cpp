/*
 * Shows a frame in a desktop window of its own, driven by a timer. showBand only starts the timer;
 * the first tick creates the window and later ticks raise it when it is covered, until hideBand
 * ends both.
 */
#include "widgets/layout/OxJuceResizingBand.h"

#include "widgets/colours/OxJuceSharedConstants.h"

namespace lumox
{

OxJuceResizingBand::OxJuceResizingBand (const juce::String& name) : OxJuceControlWithHelpers (name)
{
    setInterceptsMouseClicks (false, false);
}

OxJuceResizingBand::~OxJuceResizingBand()
{
    hideBand();
}

void OxJuceResizingBand::showBand()
{
    startTimer (tickMs);
    repaint();
}

void OxJuceResizingBand::hideBand()
{
    const juce::ScopedLock sl (m_lock);
    // The timer stops before the flag is cleared, since a further tick would see false and put the
    // band back on the desktop.
    stopTimer();
    m_onDesktop = false;
    if (isOnDesktop())
        removeFromDesktop();
}

bool OxJuceResizingBand::isOnDesktopNow() const
{
    const juce::ScopedLock sl (m_lock);
    return m_onDesktop;
}

bool OxJuceResizingBand::isInFront() const
{
    // The desktop keeps its windows in z-order, the front one last.
    auto& desktop = juce::Desktop::getInstance();
    const int count = desktop.getNumComponents();
    return count > 0 && desktop.getComponent (count - 1) == this;
}

void OxJuceResizingBand::timerCallback()
{
    const juce::ScopedLock sl (m_lock);
    if (!m_onDesktop)
    {
        m_onDesktop = true;
        addToDesktop (juce::ComponentPeer::windowIsTemporary |
                      juce::ComponentPeer::windowIsSemiTransparent);
        setVisible (true);
        // False keeps the keyboard focus where it is.
        toFront (false);
        return;
    }
    if (!isInFront())
        toFront (false);
}

void OxJuceResizingBand::paint (juce::Graphics& g)
{
    // A band of 100 by 60 gets frames of 100 by 60, 98 by 58 and 96 by 56; the inside stays
    // unpainted.
    const auto bounds = getLocalBounds();
    g.setColour (colourGrey);
    g.drawRect (bounds, 1);
    g.setColour (colourLightGrey);
    g.drawRect (bounds.reduced (1), 1);
    g.setColour (colourGrey);
    g.drawRect (bounds.reduced (2), 1);
}

} // namespace lumox
