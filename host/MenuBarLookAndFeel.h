#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{

/** The main window's look: dark pop-up menus with white text, the menu bar in the same
    colour, menu text at 14 points. */
class MenuBarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Message thread. */
    MenuBarLookAndFeel();

    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex,
                               const juce::String& itemText) override;

    static inline const juce::Colour popupBackground{80, 80, 80};
    static inline const juce::Colour highlightedBackground{30, 30, 30};
};

} // namespace lumox::host
