/*
 * Builds a numeric display from four passive buttons used as layers, whose button value selects
 * the look: 1 for normal, 0 for alert. The constructor styles the parts and adds them as children
 * from back to front. Later setters forward to one part or to all of them, and those that affect
 * the geometry store their change before calling resized(), which lays out from the inset, the
 * mode and the title.
 */
#include "widgets/meters/OxJuceReadout.h"

#include "widgets/gl/OxOglTree.h"

namespace lumox
{

namespace
{
constexpr int allStates = OxJuceButton::allStates;
} // namespace

std::array<OxJuceButton*, 4> OxJuceReadout::parts()
{
    // In child order: the title on top.
    return {&m_background, &m_outline, &m_value, &m_title};
}

OxJuceReadout::OxJuceReadout (const juce::String& name)
    : OxJuceControl (name), m_outline (name + ":Border", "ReadoutOutline", defaultBorder),
      m_background (name + ":Background", "ReadoutBackground", defaultBorder),
      m_title (name + ":Title"), m_value (name + ":Value")
{
    initialiseParts();
}

void OxJuceReadout::initialiseParts()
{
    const juce::Colour clear (0x00000000);
    m_title.setButtonColour (clear, allStates);
    m_value.setButtonColour (clear, allStates);
    m_value.setTextColour (juce::Colours::white, allStates);
    m_background.setImageColour (clear, allStates);
    for (OxJuceButton* part : std::array<OxJuceButton*, 3>{&m_value, &m_title, &m_outline})
        part->setValue (1.0f, false);
    for (OxJuceButton* part : parts())
    {
        // The order of the calls is the stacking order given by parts().
        OxOglTree::addChild (*this, *part);
        part->setDisabled (true);
        part->setDimWhenDisabled (false);
        part->setInterceptsMouseClicks (false, false);
    }
    m_inset = defaultInset;
    m_layoutMode = 1;
}

void OxJuceReadout::setOutlineImage (const juce::Image& image, int inset, int border)
{
    m_inset = inset;
    m_outline.setNineSliceImage (image, border, border, 1);
    resized();
}

void OxJuceReadout::setTitle (const juce::String& text)
{
    m_title.setTextAndFillMode (text, allStates);
    m_title.setVisible (text.isNotEmpty());
    resized();
}

void OxJuceReadout::setValueText (const juce::String& text, const juce::String& widthReference)
{
    m_value.setTextAndFillMode (text, allStates);
    // The qualified name picks the font user's setText instead of the button's, so this sets the
    // measuring reference and not the shown text.
    m_value.OxJuceOglFontUser::setText (widthReference);
}

void OxJuceReadout::setValueFont (OxJuceOglFont* font)
{
    m_value.setFont (font);
}

void OxJuceReadout::setTitleFont (OxJuceOglFont* font)
{
    m_title.setFont (font);
}

void OxJuceReadout::setValueColours (juce::Colour normal, juce::Colour alert)
{
    m_value.setTextColour (normal, 1);
    m_value.setTextColour (alert, 0);
}

void OxJuceReadout::setBackgroundColours (juce::Colour normal, juce::Colour alert)
{
    // The tint goes to the outline; the background part keeps its own image colour.
    m_outline.setImageColour (normal, 1);
    m_outline.setImageColour (alert, 0);
}

void OxJuceReadout::setAlert (bool alert)
{
    for (OxJuceButton* part : parts())
        part->setValue (alert ? 0.0f : 1.0f, true);
}

void OxJuceReadout::setLayoutMode (int mode)
{
    m_layoutMode = mode;
    resized();
}

void OxJuceReadout::setEditor (OxJuceEditorBase* editor)
{
    OxJuceControl::setEditor (editor);
    for (OxJuceButton* part : parts())
        part->setEditor (editor);
}

void OxJuceReadout::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Held for the whole layout, so the parts' bounds change in one locked step.
    const OxOglTree::ScopedLock tree (*this);
    m_outline.setBounds (0, 0, w, h);
    m_background.setBounds (0, 0, w, h);
    // The title keeps its old bounds here, as setTitle has hidden it.
    if (m_title.getText().isEmpty())
    {
        m_value.setBounds (getLocalBounds().reduced (m_inset));
        return;
    }
    // With h = 39 and an inset of 3, t = 30, a = 20 and b = 10. In mode 1 the value covers y 3 to
    // 23 and the title 26 to 36. Taking b as the remainder gives the title the pixels lost by the
    // integer division.
    const int t = h - 3 * m_inset;
    const int a = 2 * t / 3;
    const int b = t - a;
    const int partWidth = w - 2 * m_inset;
    if (m_layoutMode == 1)
    {
        m_value.setBounds (m_inset, m_inset, partWidth, a);
        m_title.setBounds (m_inset, 2 * m_inset + a, partWidth, b);
    }
    else
    {
        m_title.setBounds (m_inset, m_inset, partWidth, b);
        m_value.setBounds (m_inset, 2 * m_inset + b, partWidth, a);
    }
}

} // namespace lumox
