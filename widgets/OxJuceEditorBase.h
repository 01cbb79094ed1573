#pragma once

#include "engine/OxJuceChannelUser.h"
#include "widgets/OxOglComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace lumox
{

class OxJuceProcessorBase;

/**
    The base of the plug-in windows: a JUCE processor editor that owns the window's
    OxOglComponent, named "Base OpenGL Component", added visible over the editor's own (local)
    bounds and given this editor, which builds its text fonts.

    This is the part of the editor the drawing base needs: the processor, the component, the
    30 ms window tick that the first rendered frame starts, and the overlay drawn last in every
    frame. Derived windows build their widgets, set the component's rendering on as the last
    step of their construction, and begin their destructor with
    getOglComponent().stopRenderThread(), while every widget still exists; the base's destructor
    stops it too, for windows without widgets.
*/
class OxJuceEditorBase : public juce::AudioProcessorEditor,
                         public juce::Timer,
                         public OxJuceChannelUser
{
public:
    static constexpr int guiTimerPeriodMs = 30;

    /** Message thread. */
    explicit OxJuceEditorBase (OxJuceProcessorBase& processor);
    ~OxJuceEditorBase() override;

    /** Any thread. */
    OxJuceProcessorBase* getProcessor() const { return m_processor; }
    OxOglComponent& getOglComponent() { return m_oglComponent; }

    /** Starts the window tick at 30 ms. Render thread (the first frame that finds the tick
        stopped); JUCE's timers may be started from any thread. */
    virtual void startGuiTimer();

    /** Whether the tick was started. Any thread. */
    bool isGuiTimerRunning() const { return m_guiTimerStarted.load(); }

    /** Drawn last in every frame, on the default state with an identity model-view matrix.
        Empty here. Render thread. */
    virtual void renderOverlay() {}

    /** The component takes the editor's local bounds and sets up its viewport at the next
        frame. Message thread. */
    void resized() override;

    /** The window tick: does nothing here. Message thread. */
    void timerCallback() override {}

private:
    OxJuceProcessorBase* const m_processor;
    OxOglComponent m_oglComponent;
    std::atomic<bool> m_guiTimerStarted{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceEditorBase)
};

} // namespace lumox
