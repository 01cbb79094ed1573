#pragma once

#include "engine/OxJuceChannelUser.h"
#include "widgets/OxJuceDesktopHandlers.h"
#include "widgets/controls/OxJuceButton.h"
#include "widgets/controls/OxJuceControl.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/RenderLock.h"
#include "widgets/menus/OxJuceMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace lumox
{

class OxJuceProcessorBase;

/**
    The base of the plug-in windows: a JUCE processor editor that owns the window's
    OxOglComponent (named "Base OpenGL Component", over the editor's local bounds), the menu
    overlay, the cover that swallows input while the processor asks for it, and the registry of
    the controls bound to parameter ids. It listens to every bound control and turns its
    gestures into undoable parameter changes that reach the host, runs the 30 ms window tick
    that the first rendered frame starts, and draws the profiler overlay last in every frame.

    Derived windows build their widgets in initialiseEditor while holding the editor lock
    exclusively (waiting), set the component's rendering on as the last step of their
    construction, and begin their destructor with getOglComponent().stopRenderThread(), while
    every widget still exists, then take the editor lock the same way before destroying
    widgets. The base's destructor stops the render thread too, for its own widgets.

    Threads: construction, destruction, the tick, control gestures, updateGui and resized run on
    the message thread; renderOverlay on the render thread. The tick takes the editor lock
    exclusively without waiting and does nothing when it is taken; updateGui holds the
    component's render lock shared without waiting, beside frames. Nothing modal runs on the
    render thread: warnings found there are shown by the next tick. A gesture that ends inside
    the tick or a refresh reaches the host only once their locks are let go (runAfterRefresh).

    Geometry is local: the overlay, the cover and the menu are laid out in the editor's own
    coordinates, wherever the editor sits in its host window.
*/
class OxJuceEditorBase : public juce::AudioProcessorEditor,
                         public OxJuceControl::Listener,
                         public juce::Timer,
                         public OxJuceChannelUser
{
public:
    static constexpr int guiTimerPeriodMs = 30;
    /** The longest time the tick lets pass without a frame while the window is seen. */
    static constexpr juce::uint32 longestQuietMs = 1000;

    /** Message thread. */
    explicit OxJuceEditorBase (OxJuceProcessorBase& processor);
    ~OxJuceEditorBase() override;

    /** Any thread. */
    OxJuceProcessorBase* getProcessor() const { return m_processor; }
    OxOglComponent& getOglComponent() { return m_oglComponent; }
    RenderLock& getEditorLock() { return m_editorLock; }
    OxJuceMenu& getMenu() { return m_menu; }
    OxJuceButton& getDisableScreenButton() { return m_btnScreenDisablePlugin; }

    /** Adds the widget (visible) to the component at zOrder (-1 = on top), taking it out first
        when it is there already, and gives it this editor. Message thread. */
    void addOglChild (OxOglChildComponent& widget, int zOrder = -1);

    /** Adds the widget without showing it, and gives it this editor. Message thread. */
    void addOglChildHidden (OxOglChildComponent& widget);

    /** Marks a widget that covers the whole window while it is shown (a pop-up's backdrop, a
        drop-down's click hider): placed in the component, it takes the window's bounds at every
        resize, so that a click anywhere in the window reaches it. Message thread. */
    static void setCoversWindow (juce::Component& cover);

    /** Files a control bound to a real id (once); drops a control bound to 9999. Message
        thread. */
    void registerControl (OxJuceControl* control);
    int getNumRegisteredControls() const { return m_controls.size(); }

    /** Passes "<name>: <value text>" of the parameter to displayParameterText; nothing for
        9999. Message thread. */
    void showParameterText (int parameterId);

    /** Where web links and documents open. Message thread. */
    OxJuceDesktopHandlers& getDesktopHandlers() { return *m_desktopHandlers; }
    void setDesktopHandlers (std::unique_ptr<OxJuceDesktopHandlers> handlers);

    /** Runs the action now, or, when called inside the tick or a refresh, once they have let
        their locks go, in the order queued. Work that reaches the host goes through here: the
        host may answer by closing this window or stopping its frames, which would wait for
        those locks for ever on this very thread. A queued action runs even when one before it
        closed the window, so one that uses the window checks that it still exists. Message
        thread. */
    void runAfterRefresh (std::function<void()> action);

    /** Shows the once-per-process warnings (old OpenGL driver, newer session) again in this
        process, for a new round of checks. Message thread. */
    static void rearmProcessWarnings();

    //==============================================================================
    // Operations a derived window may override.

    /** Receives the text of a parameter that has just changed. Empty here. Message thread. */
    virtual void displayParameterText (const juce::String& text, int parameterId);

    /** Starts the window tick at 30 ms. Render thread (the first frame that finds the tick
        stopped); JUCE's timers may be started from any thread. */
    virtual void startGuiTimer();

    /** Whether the tick was started. Any thread. */
    bool isGuiTimerRunning() const { return m_guiTimerStarted.load(); }

    /** Lays the cover over the whole window while cover is set, hides it otherwise. Message
        thread. */
    virtual void showDisableScreen (bool cover);

    /** Drawn last in every frame, on the default state with an identity model-view matrix:
        the profiler's lines, the once-per-process check of the OpenGL driver, then
        renderProductOverlay. Render thread. */
    virtual void renderOverlay();

    /** Drawn at the end of renderOverlay. Empty here. Render thread. */
    virtual void renderProductOverlay() {}

    /** Shows what the processor changed: controls, menu, product refresh, the last changed
        parameter's text, the session version. Skipped while the render lock is held
        exclusively. Message thread. */
    virtual void updateGui();

    /** Every registered control takes its parameter's value without notification. Message
        thread. */
    virtual void refreshControls();

    /** Shows or hides the menu when the menu parameter carries its changed mark. Message
        thread. */
    virtual void updateMenuVisibility();

    /** The derived window builds its members here. Empty here. Message thread. */
    virtual void initialiseEditor() {}

    /** Hooks of the derived window, empty here. Message thread. */
    virtual void buildLayout() {}
    virtual void updateProductGui() {}
    virtual void updateMeters() {}
    virtual void addProductOptions (OxJuceMenu& menu) { juce::ignoreUnused (menu); }
    virtual juce::StringArray getExtraCredits() { return {}; }
    virtual void addProductCredits (OxJuceMenu& menu) { juce::ignoreUnused (menu); }

    /** The component and the window covers take the editor's local bounds and the component
        sets up its viewport at the next frame; an open menu lays itself out again. Message
        thread. */
    void resized() override;

    //==============================================================================
    // OxJuceControl::Listener: a user gesture on a control. Message thread.

    /** Marks the bound parameter as being changed and begins its host gesture; always opens a
        new undo transaction. */
    void controlGestureBegin (OxJuceControl* control) override;

    /** A new value (flipped for an inverted control) goes through the undoable setter with
        host notification; a control of the profiling parameter, changed or not, switches the
        profiler to the parameter's value and closes the menu. */
    void controlValueChanged (OxJuceControl* control) override;

    /** Clears the mark and ends the host gesture (after the tick or refresh it happens in). */
    void controlGestureEnd (OxJuceControl* control) override;

    /** The window tick; a frame follows it. Message thread. */
    void timerCallback() override;

protected:
    /** The driver's version and extension texts the driver check reads. Render thread. */
    virtual void readOpenGlDriverTexts (juce::String& version, juce::String& extensions);

    /** Compares the stored parameter-map versions with this build's, upgrading older ones and
        warning once per process about a session saved by a newer build. Message thread. */
    void checkSessionVersion();

private:
    class RefreshScope;

    void checkOpenGlDriverOnce();
    void drawProfilerLines (const juce::StringArray& lines);
    void checkMapVersion (int versionParameterId, int currentVersion, bool& versionKnown,
                          bool isSessionMap);

    // Declared first, so that they outlive every widget of the base: bound widgets leave the
    // registry, and end their gestures, as they go. The refreshes running now (nested), and the
    // work waiting for the outermost.
    juce::Array<OxJuceControl*> m_controls;
    int m_refreshDepth = 0;
    std::vector<std::function<void()>> m_afterRefresh;
    RenderLock m_editorLock;
    OxJuceProcessorBase* const m_processor;
    OxOglComponent m_oglComponent;
    OxJuceButton m_btnScreenDisablePlugin{"m_btnScreenDisablePlugin"};
    OxJuceMenu m_menu;
    std::unique_ptr<OxJuceDesktopHandlers> m_desktopHandlers;
    std::atomic<bool> m_guiTimerStarted{false};
    // The tick's record of frames: the count it last saw and when it last saw it grow.
    juce::int64 m_framesAtLastTick = 0;
    juce::uint32 m_lastFrameSeen = 0;
    std::atomic<bool> m_openGlWarningDue{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceEditorBase)
};

} // namespace lumox
