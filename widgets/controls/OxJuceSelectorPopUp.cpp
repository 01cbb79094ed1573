/*
 * Paints a selector's options as a stack of equal rows and turns mouse positions into row numbers.
 * Mouse handlers store the hover row on the message thread and the next frame reads it, so the two
 * share only atomics. The option texts, colours and current row are read from the owner for each
 * frame; no copy is kept here.
 */
#include "widgets/controls/OxJuceSelectorPopUp.h"

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/controls/OxJuceSelectorControl.h"

namespace lumox
{

namespace
{
/** Each channel raised by the grey, at most 255, opaque. */
juce::Colour lighter (juce::Colour colour, int grey)
{
    // The sum is an int, so it is capped before the cast can wrap: 250 + 20 gives 270, stored as
    // 255.
    const auto raise = [grey] (juce::uint8 channel)
    { return (juce::uint8)juce::jmin (255, channel + grey); };
    return juce::Colour (raise (colour.getRed()), raise (colour.getGreen()),
                         raise (colour.getBlue()));
}
} // namespace

OxJuceSelectorPopUp::OxJuceSelectorPopUp (const juce::String& name)
    : OxJuceControlWithHelpers (name), m_selectedRowColour (lighter (colourPanel, 20)),
      m_hoverColour (lighter (colourPanel, 50))
{
    setFillColour (colourPanel);
}

void OxJuceSelectorPopUp::setOwnerSelector (OxJuceSelectorControl* owner)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_owner.store (owner);
}

void OxJuceSelectorPopUp::render (int)
{
    const juce::Colour fill = getFillColour();
    // The fill's own alpha is scaled by the component's: 240 at component alpha 0.5 gives 120.
    fillRect (getLocalBounds(), fill.withAlpha ((juce::uint8) (fill.getAlpha() * getAlpha())));
    renderRows();
}

void OxJuceSelectorPopUp::renderRows()
{
    // Loaded once, so the null test and the uses below see the same pointer.
    auto* owner = m_owner.load();
    if (owner == nullptr)
        return;
    // The owner's options may be replaced on the message thread: hold its lock for all rows.
    const juce::ScopedLock ownerLock (owner->getWidgetLock());
    const int height = getRowHeight();
    const int current = owner->getCurrentRow();
    const int hover = getHoverRow();
    for (int i = 0; i < owner->getNumOptions(); ++i)
    {
        const juce::Rectangle<int> row (0, i * height, getWidth(), height);
        if (i == current)
            fillRect (row, m_selectedRowColour);
        // Drawn after the selected colour and opaque, so the hover colour wins on a row that is
        // both.
        if (i == hover)
            fillRect (row, m_hoverColour);
        const juce::Colour colour = owner->getOptionColour (i);
        drawString (owner->getRowText (i), row, &colour);
    }
}

void OxJuceSelectorPopUp::followMouse (const juce::MouseEvent& event)
{
    const int height = getRowHeight();
    // With rows 20 high, y = 45 gives row 2. The result is not limited to the option count; a row
    // past the end matches none in renderRows.
    if (height > 0)
        m_hoverRow.store (event.getPosition().y / height);
}

void OxJuceSelectorPopUp::mouseMove (const juce::MouseEvent& event)
{
    followMouse (event);
}

void OxJuceSelectorPopUp::mouseExit (const juce::MouseEvent& event)
{
    OxJuceControlWithHelpers::mouseExit (event);
    m_hoverRow.store (-1);
}

void OxJuceSelectorPopUp::mouseDown (const juce::MouseEvent& event)
{
    // The row must be stored before the value is sent, because whoever is notified reads
    // getHoverRow() for the choice.
    followMouse (event);
    setValue (1.0f, true);
}

} // namespace lumox
