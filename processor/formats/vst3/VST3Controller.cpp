#include "processor/formats/vst3/VST3Controller.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "processor/formats/vst3/VST3Editor.h"
#include "processor/formats/vst3/VST3Processor.h"

#include <cstring>

namespace lumox
{

using namespace Steinberg;
using namespace Steinberg::Vst;

VST3Controller::VST3Controller()
{
    auto& holder = SharedFilterHolder::getInstance();
    m_controllerToken = holder.addController();
    m_processorId = holder.takeUnpairedProcessor (m_controllerToken);
}

VST3Controller::~VST3Controller()
{
    stopTimerOutsideItsCallback();
    listenTo (0);
    if (m_view != nullptr)
        m_view->controllerGone();
    SharedFilterHolder::getInstance().removeController (m_controllerToken);
}

void VST3Controller::listenTo (int processorId)
{
    auto& holder = SharedFilterHolder::getInstance();
    if (m_listening)
        holder.withProcessor (m_processorId,
                              [this] (OxJuceProcessorBase& p) { p.removeListener (this); });
    m_listening = false;
    if (processorId == 0)
        return;
    m_processorId = processorId;
    m_listening = holder.withProcessor (processorId,
                                        [this] (OxJuceProcessorBase& p) { p.addListener (this); });
}

void VST3Controller::viewClosed (VST3Editor* view)
{
    if (m_view == view)
        m_view = nullptr;
}

tresult PLUGIN_API VST3Controller::initialize (FUnknown* context)
{
    m_hostThread = juce::Thread::getCurrentThreadId();
    const auto result = EditController::initialize (context);
    m_initialized = result == kResultOk;
    listenTo (m_processorId);
    startTimer (restartPollMs);
    if (m_initialized)
        publishParameters();
    return result;
}

tresult PLUGIN_API VST3Controller::terminate()
{
    m_initialized = false;
    stopTimerOutsideItsCallback();
    listenTo (0);
    if (m_view != nullptr)
        m_view->controllerGone();
    m_view = nullptr;
    return EditController::terminate();
}

IPlugView* PLUGIN_API VST3Controller::createView (FIDString name)
{
    if (name == nullptr || std::strcmp (name, ViewType::kEditor) != 0)
        return nullptr;
    m_view = new VST3Editor (*this);
    return m_view;
}

tresult PLUGIN_API VST3Controller::notify (IMessage* message)
{
    if (message == nullptr || message->getMessageID() == nullptr ||
        std::strcmp (message->getMessageID(), VST3Processor::pairMessageId) != 0)
        return EditController::notify (message);
    int64 id = 0;
    auto* attributes = message->getAttributes();
    if (attributes == nullptr || attributes->getInt ("id", id) != kResultOk)
        return kResultFalse;
    // The host connected this controller with that component: work with its processor.
    if (!SharedFilterHolder::getInstance().pair (m_controllerToken, (int)id))
        return kResultFalse;
    listenTo (0);
    m_processorId = (int)id;
    if (!m_initialized)
        return kResultOk;
    listenTo (m_processorId);
    // Made before its processor, the controller had nothing to publish until now.
    if (parameters.getParameterCount() == 0)
        publishParameters();
    return kResultOk;
}

void VST3Controller::publishParameters()
{
    const bool found = withProcessor (
        [this] (OxJuceProcessorBase& p)
        {
            JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
            for (int i = 0; i < p.getAutomatableCount(); ++i)
            {
                if (!p.isParameterExposedToHost (i))
                    continue;
                const auto title = toVst3String (p.getParameterName (i));
                const auto units = toVst3String (p.getParameterLabel (i));
                const int32 flags = p.isParameterAutomatable (i) ? ParameterInfo::kCanAutomate
                                                                 : ParameterInfo::kIsReadOnly;
                parameters.addParameter (title.c_str(), units.c_str(), 0,
                                         p.getParameterRecord (i).defaultValue, flags, (ParamID)i,
                                         kRootUnitId);
            }
            JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        });
    if (found)
        audioProcessorChanged (nullptr, ChangeDetails());
}

void VST3Controller::audioProcessorParameterChanged (juce::AudioProcessor* processor, int index,
                                                     float value)
{
    if (juce::Thread::getCurrentThreadId() == m_hostThread)
    {
        sendEdit (index, value);
        return;
    }
    // Hosts take edits on their own message thread only; a change made anywhere else (the
    // module's message thread, the audio thread) is the processor's to report from its next
    // block, as a parameter output. The processor telling us exists; going through the holder
    // would take locks the audio thread must not wait on.
    static_cast<OxJuceProcessorBase*> (processor)->queueOutputParameterChange (index, value);
}

void VST3Controller::sendEdit (int index, float value)
{
    // The controller's own copy follows, so the host reads the value it was told.
    EditController::setParamNormalized ((ParamID)index, value);
    if (componentHandler != nullptr)
        componentHandler->performEdit ((ParamID)index, value);
}

tresult PLUGIN_API VST3Controller::setComponentState (IBStream* state)
{
    if (state == nullptr)
        return kResultFalse;
    int32 header[2] = {};
    int32 read = 0;
    if (state->read (header, sizeof (header), &read) != kResultOk || read != (int32)sizeof (header))
        return kResultFalse;
    int automatable = 0;
    if (!withProcessor ([&automatable] (OxJuceProcessorBase& p)
                        { automatable = p.getAutomatableCount(); }))
        return kResultFalse;
    for (int i = 0; i < automatable; ++i)
    {
        float value = 0.0f;
        if (state->read (&value, sizeof (value), &read) != kResultOk ||
            read != (int32)sizeof (value))
            return kResultFalse;
        // The component has these values already: it wrote them.
        EditController::setParamNormalized ((ParamID)i, value);
    }
    return kResultOk;
}

tresult PLUGIN_API VST3Controller::setParamNormalized (ParamID tag, ParamValue value)
{
    const auto result = EditController::setParamNormalized (tag, value);
    if (result != kResultOk || juce::Thread::getCurrentThreadId() != m_hostThread)
        return result;
    restartIfPending();
    // A host hands the component what it sets here only with its next block, and a host that
    // processes none would save and restore values the component never saw.
    const juce::MessageManagerLock lock; // JUCE may run its own message thread
    if (auto* processor = SharedFilterHolder::getInstance().findProcessor (m_processorId))
        processor->takeHostValueOutsideBlock ((int)tag, (float)value);
    return result;
}

void VST3Controller::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&)
{
    // Hosts take restarts on their own thread only: a change made anywhere else waits for it.
    m_restartPending = true;
    restartIfPending();
}

void VST3Controller::restartIfPending()
{
    if (juce::Thread::getCurrentThreadId() != m_hostThread || !m_restartPending.exchange (false))
        return;
    if (componentHandler != nullptr)
        componentHandler->restartComponent (0);
}

void VST3Controller::stopTimerOutsideItsCallback()
{
    // Timers run inside JUCE's message loop, which may be a thread of the module's own.
    const juce::MessageManagerLock lock;
    stopTimer();
}

void VST3Controller::timerCallback()
{
    // JUCE's timers run on the host's thread in a host of its own kind, and in a module while
    // the view drives JUCE's messages.
    restartIfPending();
}

ParamValue PLUGIN_API VST3Controller::getParamNormalized (ParamID tag)
{
    restartIfPending();
    return EditController::getParamNormalized (tag);
}

} // namespace lumox
