// JUCE's host-driven event loop for plug-ins on Linux needs its X11 declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "processor/formats/vst3/VST3Editor.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "processor/formats/vst3/VST3ContentWrapper.h"
#include "processor/formats/vst3/VST3Controller.h"

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include <atomic>
#include <cstring>

namespace Steinberg
{
// JUCE's VST3 hosting defines the run loop's interface ids, not the timer handler's.
DEF_CLASS_IID (Linux::ITimerHandler)
} // namespace Steinberg

namespace lumox
{

using namespace Steinberg;

namespace
{
// A 10 ms period asks the host for about 100 ticks a second.
constexpr Linux::TimerInterval runLoopPeriodMs = 10;
}

/** Runs JUCE's messages and timers on each tick of the host's run loop while the view is
    attached; JUCE's own message thread pauses meanwhile. */
class VST3Editor::RunLoopTimer : public Linux::ITimerHandler
{
public:
    virtual ~RunLoopTimer() = default;

    void PLUGIN_API onTimer() override
    {
        // With the host-driven loop in place, a tick delivers JUCE's messages and timers alike.
        // Without it, JUCE's messages belong to the program's own message thread, and just the due
        // timers are run here.
        if (m_hostLoop != nullptr)
        {
            (*m_hostLoop)->processPendingEvents();
            return;
        }
        juce::Timer::callPendingTimersSynchronously();
    }

    /** Takes JUCE's messages over from its own thread. */
    void driveJuceMessages()
    {
        m_hostLoop = std::make_unique<juce::SharedResourcePointer<juce::HostDrivenEventLoop>>();
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Linux::ITimerHandler::iid) ||
            FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            // The caller receives its own reference and must release it.
            addRef();
            *obj = static_cast<Linux::ITimerHandler*> (this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++m_refCount; }
    uint32 PLUGIN_API release() override
    {
        const auto count = --m_refCount;
        if (count == 0)
            delete this;
        return count;
    }

private:
    // Starts at 1 for the creator's reference, which owned() adopts without adding another.
    std::atomic<uint32> m_refCount{1};
    std::unique_ptr<juce::SharedResourcePointer<juce::HostDrivenEventLoop>> m_hostLoop;
};

// The processor id is copied, so the view keeps to its processor when the controller is terminated
// or paired with another one.
VST3Editor::VST3Editor (VST3Controller& controller)
    : m_controller (&controller), m_processorId (controller.getProcessorId())
{
}

VST3Editor::~VST3Editor()
{
    stopTimer();
    dropWrapper();
    if (m_controller != nullptr)
        m_controller->viewClosed (this);
}

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported (FIDString type)
{
    // On this platform the host embeds views in X11 windows.
    return type != nullptr && std::strcmp (type, kPlatformTypeX11EmbedWindowID) == 0
               ? kResultTrue
               : kNotImplemented;
}

// The caller holds JUCE's message-manager lock. If the processor is gone, the editor stays null
// and the wrapper is made empty, with size 0 by 0.
void VST3Editor::ensureWrapper()
{
    if (m_wrapper != nullptr)
        return;
    juce::AudioProcessorEditor* editor = nullptr;
    SharedFilterHolder::getInstance().withProcessor (
        m_processorId, [&editor] (OxJuceProcessorBase& p) { editor = p.createEditorIfNeeded(); });
    m_wrapper = std::make_unique<VST3ContentWrapper> (*this, editor);
    // From here on removeProcessor reaches this view through processorGone, which deletes the
    // editor before its processor.
    SharedFilterHolder::getInstance().setView (m_processorId, this);
    ViewRect size (0, 0, m_wrapper->getWidth(), m_wrapper->getHeight());
    setRect (size);
}

// Returns early after processorGone, which has already deleted the wrapper. Otherwise the view is
// unregistered first, so the holder keeps no pointer to a view without an editor.
void VST3Editor::dropWrapper()
{
    if (m_wrapper == nullptr)
        return;
    const juce::MessageManagerLock lock;
    SharedFilterHolder::getInstance().setView (m_processorId, nullptr);
    m_wrapper->removeFromDesktop();
    m_wrapper.reset();
}

void VST3Editor::processorGone()
{
    // Called with JUCE's lock held by the processor's destruction.
    m_wrapper.reset();
}

tresult PLUGIN_API VST3Editor::getSize (ViewRect* size)
{
    if (size == nullptr)
        return kInvalidArgument;
    {
        // A host may ask for the size before it attaches the view, so the editor is created here
        // if needed; ensureWrapper then stores the rectangle that is returned.
        const juce::MessageManagerLock lock;
        ensureWrapper();
    }
    *size = getRect();
    return kResultTrue;
}

tresult PLUGIN_API VST3Editor::attached (void* parent, FIDString type)
{
    m_platformType = type != nullptr ? type : "";
    if (parent == nullptr || isPlatformTypeSupported (type) != kResultTrue)
        return kResultFalse;
    {
        const juce::MessageManagerLock lock;
        ensureWrapper();
        m_wrapper->setVisible (true);
        m_wrapper->addToDesktop (0, parent);
    }
    // Started after the lock is released, because taking over JUCE's messages stops the very
    // thread that the lock holds still.
    startTimer();
    return CPluginView::attached (parent, type);
}

tresult PLUGIN_API VST3Editor::removed()
{
    stopTimer();
    dropWrapper();
    return CPluginView::removed();
}

// The rectangle is stored before the host is asked, so a host that calls getSize from inside
// resizeView already gets the new size.
void VST3Editor::resizeTo (int width, int height)
{
    ViewRect newRect (0, 0, width, height);
    setRect (newRect);
    if (plugFrame != nullptr)
        plugFrame->resizeView (this, &newRect);
}

void VST3Editor::startTimer()
{
    // A second call changes nothing. Without a frame, or with a frame that offers no run loop, the
    // view stays attached but has no timer.
    if (m_timer != nullptr || plugFrame == nullptr)
        return;
    Linux::IRunLoop* loop = nullptr;
    if (plugFrame->queryInterface (Linux::IRunLoop::iid, (void**)&loop) != kResultOk ||
        loop == nullptr)
        return;
    // The query returned a reference that is ours, so owned() takes it over without counting it
    // again.
    m_runLoop = owned (loop);
    m_timer = owned (new RunLoopTimer());
    if (SharedJuceGui::usesOwnMessageThread())
        m_timer->driveJuceMessages();
    // Registered last, so the first tick already finds the event loop chosen above.
    m_runLoop->registerTimer (m_timer, runLoopPeriodMs);
}

void VST3Editor::stopTimer()
{
    // The host must forget the handler before the view drops its references to the handler and the
    // loop.
    if (m_runLoop != nullptr && m_timer != nullptr)
        m_runLoop->unregisterTimer (m_timer);
    m_timer = nullptr;
    m_runLoop = nullptr;
}

} // namespace lumox
