#pragma once

#include "host/OrvexDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{
class MainHostWindow;

/**
    The main window's menu bar, 20 pixels high across the window, with a restore and a quit
    button at its right end that show only while the window is in its full-screen layout.
*/
class OrvexMenuBarComponent : public juce::MenuBarComponent, private juce::Button::Listener
{
public:
    static constexpr int height = 20;

    /** A menu bar for the window's menus. Message thread. */
    explicit OrvexMenuBarComponent (MainHostWindow& window);
    ~OrvexMenuBarComponent() override;

    /** Shows or hides the restore and quit buttons. Message thread. */
    void setFullScreenButtonsVisible (bool visible);

    /** Leaves full screen when the window is full screen. Message thread. */
    void restoreWindowSize();

    /** Gives the bar another model (or none), telling the debugger output which menus go.
        Message thread. */
    void replaceModel (juce::MenuBarModel* model);

    void resized() override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

private:
    void buttonClicked (juce::Button* button) override;
    void placeButtons();
    bool isOverMenuName (int x);

    MainHostWindow& m_window;
    OrvexDrawableButton m_restore{"Restore", "Button_restore_png"};
    OrvexDrawableButton m_quit{"Quit", "Button_quit_png"};
};

} // namespace lumox::host
