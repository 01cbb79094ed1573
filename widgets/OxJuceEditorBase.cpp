#include "widgets/OxJuceEditorBase.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxJuceOpenGlWarning.h"
#include "widgets/gl/OxOglDriverInfo.h"
#include "widgets/gl/OxOglTree.h"
#include "widgets/gl/QueuedEventWake.h"
#include "widgets/gl/ScopedRenderLock.h"

#include <utility>

using namespace juce::gl;

namespace lumox
{

namespace
{
// Once per process: the first frame of the first window looks at the driver, and a session
// saved by a newer build is reported once however many windows open.
std::atomic<bool> openGlDriverChecked{false};
std::atomic<bool> newerSessionReported{false};

const juce::Colour clearColour (0x00000000);
const juce::Identifier coversWindowProperty ("covers_window");

juce::String newerSessionText (const juce::String& productName)
{
    return " This session was saved with a newer version of " + productName +
           " than the one you have installed." +
           "You may lose session data if saving out with this plugin. " +
           " Please update to the latest version. ";
}
} // namespace

/** Marks the tick or a refresh for runAfterRefresh. Declared before the locks it covers, so that
    the outermost one runs the queued work after they are let go. */
class OxJuceEditorBase::RefreshScope
{
public:
    explicit RefreshScope (OxJuceEditorBase& editor) : m_editor (editor)
    {
        ++m_editor.m_refreshDepth;
    }

    ~RefreshScope()
    {
        if (--m_editor.m_refreshDepth > 0)
            return;
        // Taken first: an action may close the window, and nothing here touches it after.
        const auto actions = std::exchange (m_editor.m_afterRefresh, {});
        for (const auto& action : actions)
            action();
    }

private:
    OxJuceEditorBase& m_editor;

    JUCE_DECLARE_NON_COPYABLE (RefreshScope)
};

OxJuceEditorBase::OxJuceEditorBase (OxJuceProcessorBase& processor)
    : juce::AudioProcessorEditor (processor), m_processor (&processor),
      m_desktopHandlers (std::make_unique<OxJuceDesktopHandlers>())
{
    m_oglComponent.setName ("Base OpenGL Component");
    m_oglComponent.setBounds (getLocalBounds());
    addAndMakeVisible (m_oglComponent);
    m_oglComponent.setEditor (this);
    m_menu.setEditor (this);
    m_btnScreenDisablePlugin.setButtonColour (clearColour, OxJuceButton::allStates);
    addOglChild (m_btnScreenDisablePlugin);
    m_btnScreenDisablePlugin.setVisible (false);
}

OxJuceEditorBase::~OxJuceEditorBase()
{
    // No frame may draw the widgets that go now.
    m_oglComponent.stopRenderThread();
    stopTimer();
    // A driver warning found by the last frame was never shown: the next window checks again.
    if (m_openGlWarningDue.load())
        openGlDriverChecked.store (false);
}

void OxJuceEditorBase::rearmProcessWarnings()
{
    openGlDriverChecked.store (false);
    newerSessionReported.store (false);
}

void OxJuceEditorBase::setDesktopHandlers (std::unique_ptr<OxJuceDesktopHandlers> handlers)
{
    if (handlers != nullptr)
        m_desktopHandlers = std::move (handlers);
}

//==============================================================================
void OxJuceEditorBase::addOglChild (OxOglChildComponent& widget, int zOrder)
{
    widget.setEditor (this);
    const OxOglTree::ScopedLock tree (m_oglComponent);
    OxOglTree::removeChild (widget);
    OxOglTree::addChild (m_oglComponent, widget, zOrder);
}

void OxJuceEditorBase::addOglChildHidden (OxOglChildComponent& widget)
{
    widget.setEditor (this);
    OxOglTree::addChildHidden (m_oglComponent, widget);
}

void OxJuceEditorBase::setCoversWindow (juce::Component& cover)
{
    cover.getProperties().set (coversWindowProperty, true);
}

void OxJuceEditorBase::registerControl (OxJuceControl* control)
{
    if (control == nullptr)
        return;
    if (control->getParameterId() == OxJuceControl::unboundId)
        m_controls.removeFirstMatchingValue (control);
    else
        m_controls.addIfNotAlreadyThere (control);
}

void OxJuceEditorBase::runAfterRefresh (std::function<void()> action)
{
    if (m_refreshDepth > 0)
    {
        m_afterRefresh.push_back (std::move (action));
        return;
    }
    action();
}

void OxJuceEditorBase::showParameterText (int parameterId)
{
    if (parameterId == OxJuceControl::unboundId)
        return;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const juce::String text = m_processor->getParameterName (parameterId) + ": " +
                              m_processor->getParameterText (parameterId);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    displayParameterText (text, parameterId);
}

void OxJuceEditorBase::displayParameterText (const juce::String&, int) {}

void OxJuceEditorBase::startGuiTimer()
{
    m_guiTimerStarted.store (true);
    startTimer (guiTimerPeriodMs);
}

void OxJuceEditorBase::showDisableScreen (bool cover)
{
    // Every tick comes here: what is already so is left alone, so frames see no change.
    OxOglTree::setBounds (m_btnScreenDisablePlugin, getLocalBounds());
    m_btnScreenDisablePlugin.setButtonColour (clearColour, OxJuceButton::allStates);
    if (cover == m_btnScreenDisablePlugin.isVisible())
        return;
    if (cover)
        addOglChild (m_btnScreenDisablePlugin);
    else
        m_btnScreenDisablePlugin.setVisible (cover);
}

void OxJuceEditorBase::resized()
{
    // Local bounds: the editor's position in its host window is no concern of the drawing.
    OxOglTree::setBounds (m_oglComponent, getLocalBounds());
    for (auto* child : m_oglComponent.getChildren())
        if (child->getProperties()[coversWindowProperty])
            OxOglTree::setBounds (*child, getLocalBounds());
    m_oglComponent.setViewportDirty();
    m_menu.refreshLayout();
}

//==============================================================================
void OxJuceEditorBase::timerCallback()
{
    wakeForQueuedEvents (*this);
    if (m_openGlWarningDue.exchange (false))
        OxJuceOpenGlWarning::showUnlessHidden();

    // Last to go: what reaches the host waits until the lock is let go, and the window may be
    // gone afterwards.
    const RefreshScope refresh (*this);
    const ScopedRenderLock lock (m_editorLock, RenderLock::exclusive, ScopedRenderLock::tryOnce);
    if (!lock.isAcquired())
        return;
    // What the tick changes shows in one frame.
    const OxOglComponent::ScopedFrameBatch batch (m_oglComponent);
    showDisableScreen (m_processor->hostTransportRunning);
    const bool refreshed = m_processor->guiNeedsUpdate.exchange (false);
    if (refreshed)
        updateGui();
    updateMeters();
    if (!m_oglComponent.isSeen())
        return;
    // The setters ask for frames for what they change; what frames read themselves (levels,
    // stores, the clock), the widgets tell. A long time without a frame of the whole window
    // still brings one now and then, for a change that nothing announced.
    const auto frames = m_oglComponent.getWholeFrameCount();
    const auto now = juce::Time::getMillisecondCounter();
    if (frames != m_framesAtLastTick)
        m_lastFrameSeen = now;
    m_framesAtLastTick = frames;
    if (refreshed || m_processor->getProfiler().isEnabled() ||
        now - m_lastFrameSeen >= longestQuietMs)
        m_oglComponent.requestFrame();
    else
        m_oglComponent.requestWantedFrames();
}

void OxJuceEditorBase::updateGui()
{
    const RefreshScope refresh (*this);
    const ScopedRenderLock lock (m_oglComponent.getRenderLock(), RenderLock::shared,
                                 ScopedRenderLock::tryOnce);
    if (!lock.isAcquired())
    {
        // The change is still to be shown: the next tick tries again.
        m_processor->guiNeedsUpdate = true;
        return;
    }
    // A change made while this refresh runs keeps its mark for the next one.
    m_processor->beginParameterRefresh();
    {
        const OxJuceProfilerScope profile (
            m_processor->getProfiler().getItem (OxJuceProfiler::editorUpdateGuiItem), 0.0);
        refreshControls();
        updateMenuVisibility();
        updateProductGui();
    }
    m_processor->clearParameterChangedFlags();
    const int changedId = m_processor->lastChangedParamId.exchange (OxJuceControl::unboundId);
    if (changedId != OxJuceControl::unboundId)
        showParameterText (changedId);
    checkSessionVersion();
}

void OxJuceEditorBase::refreshControls()
{
    for (auto* control : m_controls)
    {
        const int id = control->getParameterId();
        if (id == OxJuceControl::unboundId)
            continue;
        const float value = m_processor->getParameterValue (id);
        control->setValue (control->isInverted() ? 1.0f - value : value, false);
    }
}

void OxJuceEditorBase::updateMenuVisibility()
{
    const ParameterRecord& record =
        m_processor->getParameterRecord (m_processor->getShowMenuParamId());
    if (record.changed)
        m_menu.setMenuVisible (record.value != 0.0f);
}

//==============================================================================
void OxJuceEditorBase::checkSessionVersion()
{
    checkMapVersion (m_processor->getPersistentParamMapVersionParamId(),
                     m_processor->getPersistentParamMapVersion(),
                     m_processor->persistentParamMapVersionKnown, false);
    checkMapVersion (m_processor->getParamMapVersionParamId(), m_processor->getParamMapVersion(),
                     m_processor->paramMapVersionKnown, true);
}

void OxJuceEditorBase::checkMapVersion (int versionParameterId, int currentVersion,
                                        bool& versionKnown, bool isSessionMap)
{
    if (!versionKnown)
    {
        m_processor->setParameterWithUndo (versionParameterId, OxJuceControl::choiceValueOf (1),
                                           true, false, false);
        versionKnown = true;
    }
    const int stored =
        OxJuceControl::choiceIndexOf (m_processor->getParameterValue (versionParameterId));
    if (stored < currentVersion)
    {
        for (int version = stored; version < currentVersion; ++version)
        {
            if (isSessionMap)
                m_processor->upgradeParamMap (version);
            else
                m_processor->upgradePersistentParamMap (version);
        }
        m_processor->setParameterWithUndo (
            versionParameterId, OxJuceControl::choiceValueOf (currentVersion), true, false, false);
        return;
    }
    // The box is tied to no window: it may stay open after this one closes.
    if (isSessionMap && stored > currentVersion && !newerSessionReported.exchange (true))
        juce::NativeMessageBox::showMessageBoxAsync (
            juce::MessageBoxIconType::NoIcon, "WARNING",
            newerSessionText (m_processor->getProductIdentity().name));
}

//==============================================================================
void OxJuceEditorBase::controlGestureBegin (OxJuceControl* control)
{
    const int id = control->getParameterId();
    if (id != OxJuceControl::unboundId)
    {
        m_processor->getParameterRecord (id).inGesture = true;
        m_processor->beginParameterGesture (id, false);
    }
    m_processor->beginNewParameterTransaction();
}

void OxJuceEditorBase::controlValueChanged (OxJuceControl* control)
{
    const int id = control->getParameterId();
    if (id == OxJuceControl::unboundId)
        return;
    const float value = control->isInverted() ? 1.0f - control->getValue() : control->getValue();
    ParameterRecord& record = m_processor->getParameterRecord (id);
    if (value != record.value)
    {
        record.inGesture = true;
        m_processor->setParameterWithUndo (id, value, true, false, false);
    }
    // The profiler follows its switch even when the switch shows the value it has already.
    if (id != m_processor->getProfilingParamId())
        return;
    m_processor->getProfiler().setEnabled (m_processor->getParameterValue (id) != 0.0f);
    m_processor->setParameterWithUndo (m_processor->getShowMenuParamId(), 0.0f, true, false, false);
}

void OxJuceEditorBase::controlGestureEnd (OxJuceControl* control)
{
    const int id = control->getParameterId();
    if (id == OxJuceControl::unboundId)
        return;
    m_processor->getParameterRecord (id).inGesture = false;
    // The processor outlives the window, which the host may close when it hears of the end.
    auto* processor = m_processor;
    runAfterRefresh ([processor, id] { processor->endParameterGesture (id); });
}

//==============================================================================
void OxJuceEditorBase::renderOverlay()
{
    juce::StringArray lines;
    auto& profiler = m_processor->getProfiler();
    if (profiler.isEnabled())
        for (int i = 0; i < profiler.getNumItems(); ++i)
            lines.add (OxJuceProfiler::describeItem (profiler.getItem (i)));
    checkOpenGlDriverOnce();
    if (!lines.isEmpty())
        drawProfilerLines (lines);
    renderProductOverlay();
}

void OxJuceEditorBase::readOpenGlDriverTexts (juce::String& version, juce::String& extensions)
{
    version = OxOglDriverInfo::readString (GL_VERSION);
    extensions = OxOglDriverInfo::readString (GL_EXTENSIONS);
}

void OxJuceEditorBase::checkOpenGlDriverOnce()
{
    if (openGlDriverChecked.exchange (true))
        return;
    juce::String version, extensions;
    readOpenGlDriverTexts (version, extensions);
    // The warning is a window of its own: the next tick shows it on the message thread, never
    // this frame, which holds the render lock.
    if (OxOglDriverInfo::isOldDriver (version, extensions))
        m_openGlWarningDue.store (true);
}

void OxJuceEditorBase::drawProfilerLines (const juce::StringArray& lines)
{
    auto& requested = m_oglComponent.getRequestedState();
    requested.colour = juce::Colours::black.withAlpha ((juce::uint8)150);
    m_oglComponent.applyGlState();
    glRecti (0, 0, 220, 12 * lines.size() + 20);
    auto* font = m_oglComponent.getTextFont (10);
    if (font == nullptr)
        return;
    requested.colour = juce::Colours::white;
    for (int i = 0; i < lines.size(); ++i)
        font->drawText ({10, 10 + 12 * i, 200, 12}, lines[i], OxJuceOglFontUser::left, {});
}

} // namespace lumox
