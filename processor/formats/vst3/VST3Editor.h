#pragma once

#include "processor/formats/vst3/SharedFilterHolder.h"
#include "processor/formats/vst3/Vst3Sdk.h"

#include <memory>

namespace lumox
{
class VST3Controller;
class VST3ContentWrapper;

/**
    The VST3 plug-in view: holds the processor's editor, inside a content wrapper, in the host's
    X11 window. While it is attached, JUCE's messages and timers run from the host's run loop;
    otherwise JUCE's own message thread runs them.

    Host's message thread; JUCE work under JUCE's message-manager lock.
*/
class VST3Editor : public Steinberg::CPluginView, private ProcessorViewListener
{
public:
    explicit VST3Editor (VST3Controller& controller);
    ~VST3Editor() override;

    /** The controller was terminated first; the view works on alone. */
    void controllerGone() { m_controller = nullptr; }

    /** The editor's new size for the host frame. */
    void resizeTo (int width, int height);

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported (Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached (void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API getSize (Steinberg::ViewRect* size) override;

private:
    class RunLoopTimer;

    void processorGone() override;
    void ensureWrapper();
    void dropWrapper();
    void startTimer();
    void stopTimer();

    SharedJuceGui m_gui;
    VST3Controller* m_controller;
    int m_processorId = 0;
    std::unique_ptr<VST3ContentWrapper> m_wrapper;
    Steinberg::IPtr<RunLoopTimer> m_timer;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> m_runLoop;
    juce::String m_platformType;
};

} // namespace lumox
