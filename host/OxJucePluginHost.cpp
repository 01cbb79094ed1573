/*
 * Keeps the window in step with the plug-in by asking it repeatedly through commands.
 * Vertical-blank ticks and posted window changes both lead to doDueWork(), which syncs size and
 * always-on-top, then handles keys, modifiers and the cursor. Changes are posted because the sync
 * itself moves and resizes the window, and direct calls would re-enter it.
 */
#include "host/OxJucePluginHost.h"

#include "host/OrvexMenuBarComponent.h"
#include "host/PluginHostApp.h"
#include "host/RealtimeModifiers.h"
#include "platform/WindowManagerHints.h"
#include "processor/base/StandaloneWrapperProtocol.h"

namespace lumox::host
{

namespace Protocol = StandaloneWrapperProtocol;

OxJucePluginHost::OxJucePluginHost (const juce::String& name,
                                    juce::ApplicationCommandManager& commands,
                                    juce::PropertiesFile& properties, int pluginChannelCount)
    : MainHostWindow (name, commands, properties, pluginChannelCount)
{
    m_useMenuBarComponent = true;
}

OxJucePluginHost::~OxJucePluginHost() = default;

void OxJucePluginHost::setup (PluginHostApp& application)
{
    // The limits come before the base set-up restores a full-screen window: setting them
    // afterwards would set the window's bounds again and take it out of full screen.
    setResizeLimits (minimumWidth, minimumHeight, 9999, 9999);
    MainHostWindow::setup (application);
    syncEditorSize();
    m_tick = juce::VBlankAttachment (this, [this] { tick(); });
    applyFullScreen (isFullScreenFlagSet());
}

void OxJucePluginHost::activeWindowStatusChanged()
{
    MainHostWindow::activeWindowStatusChanged();
    syncEditorSize();
}

void OxJucePluginHost::resized()
{
    MainHostWindow::resized();
    postDueWork();
}

void OxJucePluginHost::moved()
{
    MainHostWindow::moved();
    postDueWork();
}

void OxJucePluginHost::childBoundsChanged (juce::Component* child)
{
    MainHostWindow::childBoundsChanged (child);
    postDueWork();
}

void OxJucePluginHost::syncEditorSize()
{
    if (m_application == nullptr || !m_commands.isAvailable() || isMinimised())
        return;
    placeOnDisplayOnceFramed();
    followWindowManagerState();
    // The plug-in learns of the full-screen state before it is asked for its size, so its answer
    // can take that state into account.
    m_commands.send (Protocol::hostCmdSetFullScreen, isFullScreenFlagSet() ? 1.0f : 0.0f);
    const int width = m_commands.send (Protocol::hostCmdQueryEditorWidth);
    const int height = m_commands.send (Protocol::hostCmdQueryEditorHeight);
    if (!giveEditorItsSize ({width, height}) && width > 0 && height > 0)
    {
        // The window must hold the editor and the bar: an editor 600 high under a 20-pixel bar
        // asks for 620.
        const int menuBar = getOrvexMenuBar() != nullptr ? getOrvexMenuBar()->getHeight() : 0;
        const auto wanted = fittedBounds (width, height + menuBar);
        // Setting bounds triggers resized() and so another round of work. Skipping equal bounds
        // lets these rounds come to rest.
        if (wanted != getBounds())
            setBoundsConstrained (wanted);
    }
    followAlwaysOnTop (m_commands.send (Protocol::hostCmdQueryAlwaysOnTop) != 0);
}

void OxJucePluginHost::followAlwaysOnTop (bool onTop)
{
    if (onTop == m_alwaysOnTop)
        return;
    auto* peer = getPeer();
    // Without a native window the stored state stays unchanged, so the next sync tries again.
    if (peer == nullptr)
        return;
    // Through the window manager: JUCE would rebuild the native window and close the editor.
    platform::WindowManagerHints::setAlwaysOnTop (peer->getNativeHandle(), onTop);
    m_alwaysOnTop = onTop;
}

void OxJucePluginHost::postDueWork()
{
    if (m_workPosted)
        return;
    m_workPosted = true;
    // The window may be deleted before the message arrives; the safe pointer is then null and the
    // work is dropped.
    juce::MessageManager::callAsync (
        [window = juce::Component::SafePointer<OxJucePluginHost> (this)]
        {
            if (window != nullptr)
                window->doDueWork();
        });
}

void OxJucePluginHost::tick()
{
    const auto now = juce::Time::getMillisecondCounter();
    // Unsigned subtraction stays right when the millisecond counter wraps to 0. At 144 Hz, with
    // about 7 ms between blanks, roughly every third one does the work.
    if (now - m_lastTick < shortestTickMs)
        return;
    m_lastTick = now;
    doDueWork();
}

void OxJucePluginHost::doDueWork()
{
    // Cleared first, so that a change made by the work below can post a new round.
    m_workPosted = false;
    syncEditorSize();
    deliverGrabbedKeys();
    followHeldModifiers();
    updateCursor (juce::Time::getMillisecondCounter());
}

void OxJucePluginHost::updateCursor (juce::uint32 now)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    if (!isFullScreenFlagSet())
    {
        // Out of full screen the cursor shows; its rest is timed anew in the next full screen.
        if (m_cursorHidden)
            source.revealCursor();
        m_cursorHidden = false;
        m_cursorStateStarted = false;
        return;
    }
    const auto mouse = source.getScreenPosition();
    if (!m_cursorStateStarted)
    {
        m_lastMouse = mouse;
        // Entering full screen starts a whole rest period: at 10000 ms the deadline is 12000, and
        // a still pointer is hidden from 12001.
        m_hideDeadline = now + cursorRestMilliseconds;
        m_cursorStateStarted = true;
    }
    const auto modifiers = RealtimeModifiers::read();
    // A held key or mouse button counts as activity, even when the pointer does not move.
    const bool still = mouse == m_lastMouse && !modifiers.isAnyModifierKeyDown() &&
                       !modifiers.isAnyMouseButtonDown();
    if (still && now > m_hideDeadline)
    {
        if (!m_cursorHidden)
            source.hideCursor();
        m_cursorHidden = true;
        return;
    }
    if (!still)
        m_hideDeadline = now + cursorRestMilliseconds;
    if (m_cursorHidden)
        source.revealCursor();
    m_cursorHidden = false;
    m_lastMouse = mouse;
}

} // namespace lumox::host
