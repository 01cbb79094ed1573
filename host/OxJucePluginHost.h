#pragma once

#include "host/MainHostWindow.h"

namespace lumox::host
{

/**
    The meter's main window: the host's own menu bar, a window that follows the plug-in's editor
    size and its always-on-top setting, full screen with the menu bar's restore and quit
    buttons, and the mouse cursor hidden while it rests in full screen.

    The window ticks with its vertical blank (JUCE's window runs that timer anyway, so the tick
    wakes the program no more often than it already is). Each tick, and at once each change of
    the window or its content, takes the plug-in's size and always-on-top setting, the grabbed
    command keys, the modifier keys held (when JUCE holds one down) and, in full screen, the
    pointer, by which the cursor's rest is timed.
*/
class OxJucePluginHost : public MainHostWindow
{
public:
    static constexpr int minimumWidth = 308, minimumHeight = 453;
    static constexpr juce::uint32 cursorRestMilliseconds = 2000;
    /** The tick's work runs at most this often, whatever the display's rate. */
    static constexpr juce::uint32 shortestTickMs = 15;

    /** Message thread. */
    OxJucePluginHost (const juce::String& name, juce::ApplicationCommandManager& commands,
                      juce::PropertiesFile& properties, int pluginChannelCount);
    ~OxJucePluginHost() override;

    int getHostStyle() const override { return 4; }

    /** Up to 6 enabled inputs run the 5.1 copy, 7 and more the 7.1 copy. Message thread. */
    bool settingsRangeFlag2() const override { return true; }
    bool settingsRangeFlag4() const override { return true; }

    /** The base set-up, then the size limits, the first size sync, the window's tick and the
        full-screen layout. Message thread. */
    void setup (PluginHostApp& application) override;

    /** Tells the plug-in whether it is full screen and takes the editor's size and the
        always-on-top setting from it; nothing without a plug-in or while minimised. In full
        screen the window keeps the display's area and gives the editor the area under the menu
        bar; back from it, the window keeps its bounds until the editor has taken the size under
        the bar. A size larger than the display is narrowed before it is set, so that one call
        settles the size. Message thread. */
    void syncEditorSize();

    /** JUCE's top-level windows tell the active window of focus changes: the size follows.
        Message thread. */
    void activeWindowStatusChanged() override;

    /** A change of the window or its content: the next tick asks the plug-in again. Message
        thread. */
    void resized() override;
    void moved() override;
    void childBoundsChanged (juce::Component* child) override;

private:
    /** The due work is asked of the message thread once, however often this is called before
        it runs. Message thread. */
    void postDueWork();
    /** The size sync, the grabbed keys, the held modifiers and the cursor. It runs inside
        JUCE's vertical-blank callback of this window's peer, which JUCE goes on using after
        it: nothing here may rebuild or delete the peer (commands run later, asynchronously).
        Message thread. */
    void doDueWork();
    /** The vertical blank's call: the due work when shortestTickMs have passed. */
    void tick();
    void followAlwaysOnTop (bool onTop);
    void updateCursor (juce::uint32 now);

    bool m_alwaysOnTop = false;
    juce::Point<float> m_lastMouse;
    juce::uint32 m_hideDeadline = 0;
    bool m_cursorStateStarted = false;
    bool m_cursorHidden = false;
    bool m_workPosted = false;
    juce::uint32 m_lastTick = 0;
    // The plug-in tells nobody when its always-on-top setting changes: it is asked on each tick.
    juce::VBlankAttachment m_tick;
};

} // namespace lumox::host
