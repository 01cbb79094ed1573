#pragma once

#include "host/OrvexDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{
class MainHostWindow;

/**
    The main window's menu bar, 20 pixels high across the window, with a restore and a quit
    button at its right end that show only while the window is in its full-screen layout.

    The bar is the only part of the window that JUCE draws, so the window's drawing image would
    be dropped after a few idle seconds; JUCE then moves its window to where it is as it makes a
    new one, and the window manager's answer to that move closes the menu just opened by the
    click that caused the drawing. A point of the bar is therefore drawn again now and then.
*/
class OrvexMenuBarComponent : public juce::MenuBarComponent, private juce::Button::Listener
{
public:
    static constexpr int height = 20;

    /** More often than JUCE drops an idle window's drawing image (3 s). */
    static constexpr int keepDrawingMs = 2000;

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
    /** Draws a point of the bar again at each tick. */
    struct KeepDrawing : juce::Timer
    {
        explicit KeepDrawing (juce::Component& bar) : m_bar (bar) {}
        void timerCallback() override { m_bar.repaint (0, 0, 1, 1); }
        juce::Component& m_bar;
    };

    void buttonClicked (juce::Button* button) override;
    void placeButtons();
    bool isOverMenuName (int x);

    MainHostWindow& m_window;
    OrvexDrawableButton m_restore{"Restore", "Button_restore_png"};
    OrvexDrawableButton m_quit{"Quit", "Button_quit_png"};
    KeepDrawing m_keepDrawing{*this};
};

} // namespace lumox::host
