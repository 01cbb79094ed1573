#include "processor/formats/vst3/VST3Editor.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "processor/formats/vst3/VST3ContentWrapper.h"
#include "processor/formats/vst3/VST3Controller.h"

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
constexpr Linux::TimerInterval runLoopPeriodMs = 10;
}

/** Runs JUCE's due timers and pending messages on each tick of the host's run loop. */
class VST3Editor::RunLoopTimer : public Linux::ITimerHandler
{
public:
    virtual ~RunLoopTimer() = default;

    void PLUGIN_API onTimer() override
    {
        juce::Timer::callPendingTimersSynchronously();
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
            manager->runDispatchLoopUntil (1);
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Linux::ITimerHandler::iid) ||
            FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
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
    std::atomic<uint32> m_refCount{1};
};

VST3Editor::VST3Editor (VST3Controller& controller) : m_controller (&controller) {}

VST3Editor::~VST3Editor()
{
    stopTimer();
    m_wrapper.reset();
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

tresult PLUGIN_API VST3Editor::attached (void* parent, FIDString type)
{
    m_platformType = type != nullptr ? type : "";
    if (parent == nullptr || isPlatformTypeSupported (type) != kResultTrue)
        return kResultFalse;
    if (m_wrapper == nullptr)
    {
        juce::AudioProcessorEditor* editor = nullptr;
        if (m_controller != nullptr)
            m_controller->withProcessor ([&editor] (OxJuceProcessorBase& p)
                                         { editor = p.createEditorIfNeeded(); });
        m_wrapper = std::make_unique<VST3ContentWrapper> (*this, editor);
    }
    m_wrapper->setVisible (true);
    m_wrapper->addToDesktop (0, parent);
    startTimer();
    return CPluginView::attached (parent, type);
}

tresult PLUGIN_API VST3Editor::removed()
{
    stopTimer();
    if (m_wrapper != nullptr)
        m_wrapper->removeFromDesktop();
    m_wrapper.reset();
    return CPluginView::removed();
}

void VST3Editor::resizeTo (int width, int height)
{
    ViewRect newRect (0, 0, width, height);
    setRect (newRect);
    if (plugFrame != nullptr)
        plugFrame->resizeView (this, &newRect);
}

void VST3Editor::startTimer()
{
    if (m_timer != nullptr || plugFrame == nullptr)
        return;
    Linux::IRunLoop* loop = nullptr;
    if (plugFrame->queryInterface (Linux::IRunLoop::iid, (void**)&loop) != kResultOk ||
        loop == nullptr)
        return;
    m_runLoop = owned (loop);
    m_timer = owned (new RunLoopTimer());
    m_runLoop->registerTimer (m_timer, runLoopPeriodMs);
}

void VST3Editor::stopTimer()
{
    if (m_runLoop != nullptr && m_timer != nullptr)
        m_runLoop->unregisterTimer (m_timer);
    m_timer = nullptr;
    m_runLoop = nullptr;
}

} // namespace lumox
