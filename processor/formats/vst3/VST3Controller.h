#pragma once

#include "processor/formats/vst3/SharedFilterHolder.h"
#include "processor/formats/vst3/Vst3Sdk.h"

#include <atomic>

namespace lumox
{
class VST3Editor;

/**
    The VST3 edit controller: publishes the processor's host-visible parameters, passes the
    processor's own changes to the host and creates the editor view. It reaches its processor
    only through the holder, so it never touches a processor that is gone.

    Message thread; the processor's change notifications arrive on the thread of the change.
*/
class VST3Controller : public Steinberg::Vst::EditController,
                       public juce::AudioProcessorListener,
                       private juce::Timer
{
public:
    VST3Controller();
    ~VST3Controller() override;

    /** The id of the processor this controller works with; 0 for none. */
    int getProcessorId() const { return m_processorId; }

    /** Runs fn with the processor while it exists. */
    template <typename Function> bool withProcessor (Function&& fn)
    {
        return SharedFilterHolder::getInstance().withProcessor (m_processorId, fn);
    }

    /** The open view is gone. */
    void viewClosed (VST3Editor* view);

    //==============================================================================
    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString name) override;
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

    /** Takes the parameter values of a component state (see VST3Processor::getState) from the
        stream's current position. Host's message thread. */
    Steinberg::tresult PLUGIN_API setComponentState (Steinberg::IBStream* state) override;

    /** Keeps the host's value and, when the host's message thread sets it, gives it to the
        component at once (see OxJuceProcessorBase::takeHostValueOutsideBlock). */
    Steinberg::tresult PLUGIN_API setParamNormalized (Steinberg::Vst::ParamID tag,
                                                      Steinberg::Vst::ParamValue value) override;

    /** The host's value; on the host's thread, also gives the host a restart that a change on
        another thread left waiting. */
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized (Steinberg::Vst::ParamID tag) override;

    /** A restart of the component waiting for the host's thread is given now, when this is
        that thread. */
    void restartIfPending();

    /** One SDK parameter per host-visible automatable parameter. */
    void publishParameters();

    //==============================================================================
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override {}
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override {}

private:
    static constexpr int restartPollMs = 50;

    void timerCallback() override;
    void stopTimerOutsideItsCallback();
    void listenTo (int processorId);
    void sendEdit (int index, float value);

    /** The host's message thread: the one that initialised the controller. */
    juce::Thread::ThreadID m_hostThread = nullptr;

    SharedJuceGui m_gui;
    int m_controllerToken = 0;
    int m_processorId = 0;
    bool m_listening = false;
    bool m_initialized = false; // between initialize and terminate
    std::atomic<bool> m_restartPending{false};
    VST3Editor* m_view = nullptr;
};

} // namespace lumox
