#pragma once

namespace lumox::platform
{

/**
    Window states that the X window manager keeps for a top-level window, changed through its
    hints on the existing native window: JUCE would rebuild a window to change them, which closes
    every native child it holds (the embedded plug-in window). The handle is the native window's
    id as JUCE's peer gives it; a null handle or a missing display does nothing. Message thread.
*/
namespace WindowManagerHints
{
/** Asks the window manager to keep the window above the others, or to stop doing so. */
void setAlwaysOnTop (void* nativeWindow, bool onTop);

/** Asks the window manager to cover the display with the window, frame and panels included,
    or to stop doing so. */
void setFullScreen (void* nativeWindow, bool fullScreen);

/** Asks the window manager to maximise the window (both ways), or to stop doing so. */
void setMaximised (void* nativeWindow, bool maximised);

/** The states the window manager keeps the window in now; a request made here takes effect
    once the window manager has handled it. */
struct States
{
    bool fullScreen = false;
    bool maximised = false; ///< both ways, as the title bar's maximise box leaves it
};
States readStates (void* nativeWindow);

/** Offers or withdraws the title bar's maximise box (and the maximise action). */
void setMaximiseBox (void* nativeWindow, bool enabled);
} // namespace WindowManagerHints

} // namespace lumox::platform
