/*
 * Sets the pop-up colours once in the constructor, for the base class to look up when it draws
 * menu items, and overrides the background and font methods for the rest.
 */
#include "host/MenuBarLookAndFeel.h"

namespace lumox::host
{

MenuBarLookAndFeel::MenuBarLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, popupBackground);
    setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightedBackground);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

void MenuBarLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool,
                                                juce::MenuBarComponent&)
{
    // Uses the constant itself, so changing the pop-up background colour id later leaves the bar
    // as it is.
    g.fillAll (popupBackground);
}

void MenuBarLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (popupBackground);
}

juce::Font MenuBarLookAndFeel::getPopupMenuFont()
{
    return juce::Font (14.0f);
}

juce::Font MenuBarLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return juce::Font (14.0f);
}

} // namespace lumox::host
