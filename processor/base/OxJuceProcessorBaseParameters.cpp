// The parameter side of the processor base: records, sets, the setter, gestures and undo.

#include "processor/base/OxJuceProcessorBase.h"

#include "processor/base/OxJuceUndoableAction.h"
#include "processor/base/RegistrySettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumox
{

namespace
{
const juce::String defaultValuePrefix = "QZDEFAULT ";
constexpr float noStoredDefault = -1.0e8f;

/** The display name of a parameter, through JUCE's index-based parameter interface. */
juce::String nameOf (juce::AudioProcessor& processor, int id)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    return processor.getParameterName (id);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

float clampToUnit (float value)
{
    if (std::isnan (value))
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, value);
}

/** How deep this thread is in changes that no user or host made. */
thread_local int ownChangeDepth = 0;

struct OwnChangeScope
{
    OwnChangeScope() { ++ownChangeDepth; }
    ~OwnChangeScope() { --ownChangeDepth; }
    OwnChangeScope (const OwnChangeScope&) = delete;
    OwnChangeScope& operator= (const OwnChangeScope&) = delete;
};
} // namespace

bool OxJuceProcessorBase::isApplyingOwnChange()
{
    return ownChangeDepth > 0;
}

void OxJuceProcessorBase::setParameterCounts (int automatable, int globalSettings, int uiParameters)
{
    m_automatableCount = juce::jlimit (0, maxAutomatable, automatable);
    m_globalSettingCount = juce::jlimit (0, maxGlobalSettings, globalSettings);
    m_uiParameterCount = juce::jlimit (0, maxUiParameters, uiParameters);
}

OxJuceProcessorBase::Range OxJuceProcessorBase::rangeOf (int id) const
{
    if (id >= 0 && id < m_automatableCount)
        return Range::automatable;
    if (id >= firstGlobalSettingId && id < firstGlobalSettingId + m_globalSettingCount)
        return Range::global;
    if (id >= firstUiParameterId && id < firstUiParameterId + m_uiParameterCount)
        return Range::ui;
    return Range::none;
}

ParameterRecord& OxJuceProcessorBase::getParameterRecord (int id)
{
    switch (rangeOf (id))
    {
    case Range::automatable:
        return m_automatableRecords[id];
    case Range::global:
        return m_globalRecords[id - firstGlobalSettingId];
    case Range::ui:
        return m_uiRecords[id - firstUiParameterId];
    case Range::none:
        break;
    }
    return m_spareRecord;
}

void OxJuceProcessorBase::registerGlobalSetting (const juce::String& key, int id,
                                                 float defaultValue)
{
    auto& record = getParameterRecord (id);
    record.key = key;
    record.defaultValue = defaultValue;
    record.value = clampToUnit (readProductFloat (key).value_or (defaultValue));
}

void OxJuceProcessorBase::registerUiParameter (const juce::String& key, int id, float defaultValue)
{
    auto& record = getParameterRecord (id);
    record.key = key;
    record.defaultValue = defaultValue;
    record.value = defaultValue;
}

void OxJuceProcessorBase::storeGlobalSetting (int id, float value)
{
    writeProductBinary (getParameterRecord (id).key, clampToUnit (value));
}

void OxJuceProcessorBase::storeChangedGlobalSettings (const std::bitset<maxGlobalSettings>& changed)
{
    for (int i = 0; i < m_globalSettingCount; ++i)
        if (changed[(size_t)i])
            storeGlobalSetting (firstGlobalSettingId + i, m_globalRecords[i].value);
}

//==============================================================================
/** The changes the host is to hear of, taken from the processor's list as its owner lets go of
    the undo lock, in their order. */
class OxJuceProcessorBase::DeferredHostNotifications
{
public:
    /** Takes what waits; the caller holds the undo lock. */
    void take (OxJuceProcessorBase& processor)
    {
        m_count = std::exchange (processor.m_deferredHostCallCount, 0);
        std::copy_n (processor.m_deferredHostCalls.begin(), m_count, m_calls.begin());
        m_displayChanged = processor.m_hostDisplayChangeWaiting.exchange (false);
    }

    /** Tells the host; the caller no longer holds the undo lock. */
    void send (OxJuceProcessorBase& processor) const
    {
        for (size_t i = 0; i < m_count; ++i)
            processor.sendDeferredHostCall (m_calls[i]);
        if (m_displayChanged)
            processor.tellHostDisplayChanged();
    }

private:
    std::array<DeferredHostCall, deferredHostCallCapacity> m_calls;
    size_t m_count = 0;
    bool m_displayChanged = false;
};

/** Holds the undo lock. What the changes made meanwhile tell the host, and the global settings
    they changed, go out once the owner lets go of the lock: the host may call back into the
    processor from another thread while it hears of a change, and the audio thread, which tries
    the lock for VST3 automation, must never wait on the host or the disk. */
class OxJuceProcessorBase::UndoLockScope
{
public:
    explicit UndoLockScope (OxJuceProcessorBase& processor) : m_processor (processor)
    {
        m_processor.m_undoLock.enter();
        enterHeld();
    }

    /** Holds the lock only if it is free now (or already this thread's). */
    static std::optional<UndoLockScope> tryToHold (OxJuceProcessorBase& processor)
    {
        if (!processor.m_undoLock.tryEnter())
            return std::nullopt;
        return std::optional<UndoLockScope> (std::in_place, processor, Entered{});
    }

    ~UndoLockScope()
    {
        std::bitset<maxGlobalSettings> changed;
        DeferredHostNotifications told;
        if (--m_processor.m_undoLockDepth == 0)
        {
            changed = m_processor.m_unstoredGlobalSettings;
            m_processor.m_unstoredGlobalSettings.reset();
            told.take (m_processor);
            m_processor.m_undoLockOwner = std::thread::id();
        }
        m_processor.m_undoLock.exit();
        told.send (m_processor);
        m_processor.storeChangedGlobalSettings (changed);
    }

    UndoLockScope (const UndoLockScope&) = delete;
    UndoLockScope& operator= (const UndoLockScope&) = delete;

    struct Entered
    {
    };
    UndoLockScope (OxJuceProcessorBase& processor, Entered) : m_processor (processor)
    {
        enterHeld();
    }

private:
    void enterHeld()
    {
        if (m_processor.m_undoLockDepth++ == 0)
            m_processor.m_undoLockOwner = std::this_thread::get_id();
    }

    OxJuceProcessorBase& m_processor;
};

void OxJuceProcessorBase::beginNewParameterTransaction()
{
    const UndoLockScope lock (*this);
    beginNewTransaction();
}

bool OxJuceProcessorBase::undoParameterChange()
{
    const UndoLockScope lock (*this);
    return undo();
}

bool OxJuceProcessorBase::redoParameterChange()
{
    const UndoLockScope lock (*this);
    return redo();
}

void OxJuceProcessorBase::clearParameterHistory()
{
    const UndoLockScope lock (*this);
    clearUndoHistory();
}

void OxJuceProcessorBase::setParameterWithUndo (int id, float value, bool notifyHost, bool force,
                                                bool noSideGesture)
{
    if (isBlockEditingThread())
    {
        applyBlockEdit (id, value, notifyHost, force);
        return;
    }
    beginParameterGesture (id, noSideGesture);

    if (id == getUndoParamId() || id == getRedoParamId())
    {
        if (value != 1.0f)
            return;
        if (id == getUndoParamId())
            undoParameterChange();
        else
            redoParameterChange();
        guiNeedsUpdate = true;
        return;
    }

    // The old value is read under the lock that every recorded change holds, so a second setter
    // cannot change it between the read and the record.
    const UndoLockScope lock (*this);
    const float current = getParameterRecord (id).value;
    if (!force && value == current)
        return;

    performUndoStep (std::make_unique<OxJuceUndoableAction> (this, id, current, value, notifyHost));
}

void OxJuceProcessorBase::performUndoStep (std::unique_ptr<juce::UndoableAction> action)
{
    // A change made while the undo manager is undoing or redoing (an A/B swap applies a whole
    // set) cannot be recorded, but must still take effect.
    if (isPerformingUndoRedo())
    {
        action->perform();
        return;
    }
    perform (action.release());
}

void OxJuceProcessorBase::setParameterFromBlock (int id, float value, std::uint64_t since)
{
    if (rangeOf (id) != Range::automatable)
        return;
    // An edit on another thread holds the lock: the value waits for the next block rather than
    // the block for the edit.
    const auto lock = UndoLockScope::tryToHold (*this);
    if (!lock)
    {
        m_waitingBlockEdits[(size_t)id] = {value, since, true};
        return;
    }
    m_waitingBlockEdits[(size_t)id].waiting = false;
    // Checked under the lock that every edit holds: an edit is wholly before or after this.
    if (m_edits.wasEditedOffBlockSince (id, since))
        return;
    m_blockEditingThread = std::this_thread::get_id();
    applyBlockEdit (id, value, false, false);
    m_blockEditingThread = std::thread::id();
}

void OxJuceProcessorBase::retryWaitingBlockEdits()
{
    for (int id = 0; id < m_automatableCount; ++id)
        if (const auto edit = m_waitingBlockEdits[(size_t)id]; edit.waiting)
            setParameterFromBlock (id, edit.value, edit.since);
}

bool OxJuceProcessorBase::isBlockEditingThread() const
{
    return m_blockEditingThread.load() == std::this_thread::get_id();
}

void OxJuceProcessorBase::applyBlockEdit (int id, float value, bool notifyHostOfChange, bool force)
{
    // The audio thread neither allocates nor takes the gesture lock: the change takes effect
    // now, and its undo step is recorded on the message thread.
    const float current = getParameterRecord (id).value;
    if (!force && value == current)
        return;
    applyParameterValue (id, value, notifyHostOfChange);
    const auto written = m_blockUndoFifo.write (1);
    if (written.blockSize1 > 0)
        m_blockUndoSteps[(size_t)written.startIndex1] = {id, current, value,
                                                         m_edits.getLastEdit (id)};
}

void OxJuceProcessorBase::recordBlockUndoSteps()
{
    const UndoLockScope lock (*this);
    const auto ready = m_blockUndoFifo.read (m_blockUndoFifo.getNumReady());
    const auto record = [this] (int start, int size)
    {
        for (int i = start; i < start + size; ++i)
        {
            const auto& step = m_blockUndoSteps[(size_t)i];
            // Merged with that edit's step or redone after it, it would bring the block's value
            // back over the edit.
            if (m_edits.wasEditedOffBlockSince (step.id, step.edit))
                continue;
            perform (new OxJuceUndoableAction (this, step.id, step.oldValue, step.newValue, false,
                                               true));
        }
    };
    record (ready.startIndex1, ready.blockSize1);
    record (ready.startIndex2, ready.blockSize2);
}

void OxJuceProcessorBase::takeHostValueOutsideBlock (int id, float value)
{
    const bool blocksCarryValues =
        playHeadState.load() == playHeadPlaying &&
        juce::Time::getMillisecondCounter() - m_lastPlayingBlockMs.load() < blocksEndAfterMs;
    if (rangeOf (id) != Range::automatable || blocksCarryValues)
        return;
    setParameterWithUndo (id, value, false, false, true);
}

void OxJuceProcessorBase::setParameterFromProgram (int id, float value, bool force)
{
    jassert (rangeOf (id) != Range::global); // the user's settings go through the setter
    if (!force && value == getParameterRecord (id).value)
        return;
    {
        const OwnChangeScope own;
        applyValue (id, value, false);
    }
    if (rangeOf (id) != Range::automatable || !isParameterExposedToHost (id))
        return;
    const float applied = getParameterRecord (id).value;
    if (juce::MessageManager::existsAndIsCurrentThread())
        notifyHost (id, applied);
    else
        m_hostNotifications.push (id, applied, m_edits.getLastEdit (id));
}

void OxJuceProcessorBase::sendQueuedHostNotifications()
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return;
    // At most one queue's worth and every waiting id per call, so writers that never pause
    // cannot hold the message thread.
    HostNotificationQueue::Entry entry;
    for (size_t sent = 0; sent < HostNotificationQueue::capacity + HostNotificationQueue::maxIds &&
                          m_hostNotifications.pop (entry);
         ++sent)
        if (isCurrentChange (entry))
            sendParamChangeMessageToListeners (entry.id, entry.value);
    if (m_hostDisplayChangeWaiting.exchange (false))
        updateHostDisplay();
}

void OxJuceProcessorBase::queueOutputParameterChange (int id, float value)
{
    m_outputChanges.push (id, value, m_edits.getLastEdit (id));
}

bool OxJuceProcessorBase::takeOutputParameterChange (HostNotificationQueue::Entry& change)
{
    while (m_outputChanges.pop (change))
        if (isCurrentChange (change))
            return true;
    return false;
}

bool OxJuceProcessorBase::isCurrentChange (const HostNotificationQueue::Entry& change) const
{
    // An edit made after the change was queued (a state load, a preset, the user's or the
    // host's) has the last word: the host never learns the older value after it.
    return change.stamp == m_edits.getLastEdit (change.id);
}

void OxJuceProcessorBase::applyParameterValue (int id, float value, bool notifyHostOfChange)
{
    if (rangeOf (id) == Range::automatable)
        m_edits.noteEdit (id, !isBlockEditingThread());
    applyValue (id, value, notifyHostOfChange);
}

void OxJuceProcessorBase::applyValue (int id, float value, bool notifyHostOfChange)
{
    value = clampToUnit (value);
    const Range range = rangeOf (id);
    auto& record = getParameterRecord (id);
    const float old = record.value;
    record.previous = old;

    if (id == getABParamId() && (value == 0.0f || value == 1.0f))
    {
        auto& current = m_userSets[m_currentUserSet];
        ParameterSet swapped;
        ParameterSet toApply;
        {
            const juce::ScopedLock sl (m_setNameLock); // the swap renames the current set
            swapped.assign (current);
            current.assign (m_alternateSet);
            m_alternateSet.assign (swapped);
            toApply.assign (current);
        }
        applyParameterSet (toApply);
    }
    else if (id == getAtoBParamId())
    {
        if (value == 1.0f)
        {
            const juce::ScopedLock sl (m_setNameLock);
            m_alternateSet.assign (m_userSets[m_currentUserSet]);
        }
    }
    else if (range == Range::automatable)
    {
        m_userSets[m_currentUserSet].values[id] = value;
    }
    else if (range == Range::global && value != record.value)
    {
        m_unstoredGlobalSettings.set ((size_t)(id - firstGlobalSettingId));
    }

    record.value = value;
    processParameterChange (id);

    if (old != value)
    {
        lastChangedParamId = id;
        guiNeedsUpdate = true;
    }
    if (range == Range::automatable && notifyHostOfChange && isParameterExposedToHost (id))
        notifyHost (id, record.value);
}

void OxJuceProcessorBase::notifyHost (int id, float value)
{
    // Under the lock the change waits until the lock is let go: the host may call back into the
    // processor from another thread while it hears of a change.
    if (holdsUndoLock())
    {
        deferHostCall ({DeferredHostCall::valueChange, id, value, m_edits.getLastEdit (id)});
        return;
    }
    // The timer's work may hold its lock against a host's thread that waits for it.
    if (holdsTimerWork())
    {
        m_hostNotifications.push (id, value, m_edits.getLastEdit (id));
        return;
    }
    // Values queued earlier on other threads go first, so that the host ends on the newest.
    sendQueuedHostNotifications();
    sendParamChangeMessageToListeners (id, value);
}

bool OxJuceProcessorBase::holdsUndoLock() const
{
    return m_undoLockOwner.load() == std::this_thread::get_id();
}

bool OxJuceProcessorBase::deferHostCall (const DeferredHostCall& call)
{
    if (m_deferredHostCallCount < m_deferredHostCalls.size())
    {
        m_deferredHostCalls[m_deferredHostCallCount++] = call;
        return true;
    }
    if (call.kind == DeferredHostCall::gestureBegin)
        return false;
    // Full, on whichever thread: the id's waiting change takes the newer value, so that the host
    // still ends on it; an id with none waits in the processor's queue, its only waiting value.
    for (size_t i = m_deferredHostCallCount; i-- > 0;)
    {
        auto& waiting = m_deferredHostCalls[i];
        if (waiting.kind == DeferredHostCall::valueChange && waiting.id == call.id)
        {
            waiting = call;
            return true;
        }
    }
    m_hostNotifications.push (call.id, call.value, call.stamp);
    return true;
}

void OxJuceProcessorBase::sendDeferredHostCall (const DeferredHostCall& call)
{
    if (call.kind == DeferredHostCall::gestureBegin)
    {
        // A gesture that another thread ended meanwhile stays unopened for the host.
        if (isGestureOpen (call.id))
            tellGestureBegin (call.id);
        return;
    }
    // An edit made since (by another thread, or by the host answering an earlier change) has the
    // last word, as for the queued changes.
    if (isCurrentChange ({call.id, call.value, call.stamp}))
        notifyHost (call.id, call.value);
}

void OxJuceProcessorBase::tellHostDisplayChanged()
{
    if (holdsUndoLock() || holdsTimerWork())
    {
        m_hostDisplayChangeWaiting = true;
        return;
    }
    updateHostDisplay();
}

//==============================================================================
void OxJuceProcessorBase::beginParameterGesture (int id, bool noSideGesture)
{
    if (id == getExcludedParamId() || id >= firstGlobalSettingId)
        return;
    if (takeGestureBegin (id, noSideGesture))
        tellGestureBegin (id);
}

void OxJuceProcessorBase::tellGestureBegin (int id)
{
    // The host hears of the gesture with no lock held here, after the changes made before it and
    // before its own: it may answer on another thread that edits, or begins or ends a gesture.
    if (holdsUndoLock())
    {
        if (!deferHostCall ({DeferredHostCall::gestureBegin, id, 0.0f, 0}))
            forgetSideGesture (id);
        return;
    }
    // Nothing keeps a begin through the timer's work: the changes it makes go without one.
    if (holdsTimerWork())
    {
        forgetSideGesture (id);
        return;
    }
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    beginParameterChangeGesture (id);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void OxJuceProcessorBase::forgetSideGesture (int id)
{
    const juce::ScopedLock sl (m_gestureLock);
    m_pendingGestureIds.removeFirstMatchingValue (id);
}

bool OxJuceProcessorBase::isGestureOpen (int id)
{
    const juce::ScopedLock sl (m_gestureLock);
    return m_activeGestureIds.contains (id) || m_pendingGestureIds.contains (id);
}

bool OxJuceProcessorBase::takeGestureBegin (int id, bool noSideGesture)
{
    const juce::ScopedLock sl (m_gestureLock);
    if (getParameterRecord (id).inGesture || m_activeGestureIds.contains (id))
        return m_activeGestureIds.addIfNotAlreadyThere (id);
    if (m_activeGestureIds.isEmpty() || noSideGesture)
        return false;
    return m_pendingGestureIds.addIfNotAlreadyThere (id);
}

void OxJuceProcessorBase::endParameterGesture (int id)
{
    if (id >= firstGlobalSettingId)
        return;
    juce::Array<int> ended{id};
    {
        const juce::ScopedLock sl (m_gestureLock);
        m_activeGestureIds.removeFirstMatchingValue (id);
        if (m_activeGestureIds.isEmpty())
        {
            ended.addArray (m_pendingGestureIds);
            m_pendingGestureIds.clear();
        }
    }
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (const int ending : ended)
        endParameterChangeGesture (ending);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

//==============================================================================
void OxJuceProcessorBase::processParameterChange (int id)
{
    auto& record = getParameterRecord (id);
    if (id == getPresetPrevParamId() && record.value != 0.0f)
    {
        selectUserParameterSet (juce::jmax (getCurrentProgram() - 1, 0));
        tellHostDisplayChanged();
    }
    else if (id == getPresetNextParamId() && record.value != 0.0f)
    {
        selectUserParameterSet (juce::jmin (getCurrentProgram() + 1, getNumPrograms() - 1));
        tellHostDisplayChanged();
    }
    else if (id == getRoutingParamId() && record.inGesture)
    {
        const int defaultId =
            getNumChannels() < 7 ? getDefaultRoutingParamId() : getDefaultRouting71ParamId();
        setParameterWithUndo (defaultId, record.value, true, false, false);
    }
    record.changed.set();
    parameterChanged (id);
}

void OxJuceProcessorBase::refreshParameter (int id)
{
    const OwnChangeScope own;
    processParameterChange (id);
    guiNeedsUpdate = true;
}

void OxJuceProcessorBase::refreshAllParameters()
{
    const OwnChangeScope own;
    for (int id = 0; id < m_automatableCount; ++id)
        refreshParameter (id);
    for (int i = 0; i < m_globalSettingCount; ++i)
        refreshParameter (firstGlobalSettingId + i);
    for (int i = 0; i < m_uiParameterCount; ++i)
        refreshParameter (firstUiParameterId + i);
    guiNeedsUpdate = true;
}

template <typename Function> void OxJuceProcessorBase::forEachChangeMark (Function&& fn)
{
    for (auto& r : m_automatableRecords)
        fn (r.changed);
    for (auto& r : m_globalRecords)
        fn (r.changed);
    for (auto& r : m_uiRecords)
        fn (r.changed);
}

void OxJuceProcessorBase::beginParameterRefresh()
{
    forEachChangeMark ([] (ParameterChangeMark& mark) { mark.noteForRefresh(); });
    m_refreshBegun = true;
}

void OxJuceProcessorBase::clearParameterChangedFlags()
{
    if (!m_refreshBegun)
        beginParameterRefresh();
    forEachChangeMark ([] (ParameterChangeMark& mark) { mark.clearNoted(); });
    m_refreshBegun = false;
}

void OxJuceProcessorBase::sendParametersToHost()
{
    for (int id = 0; id < m_automatableCount; ++id)
        if (isParameterExposedToHost (id))
            notifyHost (id, m_automatableRecords[id].value);
}

//==============================================================================
void OxJuceProcessorBase::selectUserParameterSet (int index)
{
    m_currentUserSet = index >= 0 && index < numUserSets ? index : 0;
    ParameterSet copy;
    {
        const juce::ScopedLock sl (m_setNameLock); // the name may be renamed meanwhile
        copy.assign (m_userSets[m_currentUserSet]);
    }
    applyParameterSet (copy);
}

void OxJuceProcessorBase::applyParameterSet (const ParameterSet& set)
{
    beginNewParameterTransaction();
    for (int id = 0; id < m_automatableCount; ++id)
        if (id != getABParamId() && id != getExcludedParamId())
            setParameterWithUndo (id, set.values[id], true, false, false);
    onParameterSetApplied();
}

void OxJuceProcessorBase::loadReadOnlyParameterSet (int setIndex, int firstId, int endId)
{
    if (setIndex < 0 || setIndex >= m_readOnlySetCount)
        return;
    const auto& set = m_readOnlySets[setIndex];
    beginNewParameterTransaction();
    for (int id = juce::jmax (firstId, 0); id < juce::jmin (endId, m_automatableCount); ++id)
        if (!isParameterExcludedFromPresets (id))
            setParameterWithUndo (id, set.values[id], true, false, false);
    renameProgramWithUndo (getCurrentProgram(), set.name);
    onParameterSetApplied();
}

void OxJuceProcessorBase::renameProgramWithUndo (int program, const juce::String& name)
{
    const UndoLockScope lock (*this);
    performUndoStep (std::make_unique<OxJuceUndoableProgramName> (*this, program,
                                                                  getProgramName (program), name));
}

void OxJuceProcessorBase::storeCurrentValues (ParameterSet& set)
{
    for (int id = 0; id < m_automatableCount; ++id)
        set.values[id] = m_automatableRecords[id].value.load();
}

void OxJuceProcessorBase::addFactoryPreset (const FactoryPresetDefinition& definition,
                                            juce::uint32 category)
{
    if (m_readOnlySetCount >= maxReadOnlySets)
        return;
    auto& set = m_readOnlySets[m_readOnlySetCount++];
    storeCurrentValues (set);
    for (const auto* pair = definition.pairs; pair != nullptr && pair->id != -1; ++pair)
        if (pair->id >= 0 && pair->id < maxAutomatable)
            set.values[pair->id] = pair->value;
    set.name = definition.name;
    set.category = category;
}

bool OxJuceProcessorBase::saveCurrentAsDefault()
{
    bool saved = true;
    for (int id = 0; id < m_automatableCount; ++id)
        saved = writeProductBinary (defaultValuePrefix + nameOf (*this, id),
                                    m_automatableRecords[id].value) &&
                saved;
    return saved;
}

bool OxJuceProcessorBase::loadDefaultFromSettings()
{
    bool applied = false;
    for (int id = 0; id < m_automatableCount; ++id)
    {
        const auto stored = readProductFloat (defaultValuePrefix + nameOf (*this, id));
        if (!stored.has_value() || *stored == noStoredDefault)
            continue;
        setParameterWithUndo (id, *stored, true, false, false);
        applied = true;
    }
    return applied;
}

//==============================================================================
OxJuceUndoableAction::OxJuceUndoableAction (OxJuceProcessorBase* processor, int id, float oldValue,
                                            float newValue, bool notifyHost, bool applied)
    : m_processor (processor), m_id (id), m_oldValue (oldValue), m_newValue (newValue),
      m_notifyHost (notifyHost), m_applied (applied)
{
}

bool OxJuceUndoableAction::perform()
{
    if (m_processor != nullptr && !m_applied)
        m_processor->applyParameterValue (m_id, m_newValue, m_notifyHost);
    m_applied = false;
    m_notifyHost = true;
    return true;
}

bool OxJuceUndoableAction::undo()
{
    if (m_processor != nullptr)
        m_processor->applyParameterValue (m_id, m_oldValue, m_notifyHost);
    return true;
}

juce::UndoableAction* OxJuceUndoableAction::createCoalescedAction (juce::UndoableAction* next)
{
    auto* other = dynamic_cast<OxJuceUndoableAction*> (next);
    if (other == nullptr || other->m_id != m_id || other->m_newValue == m_newValue)
        return nullptr;
    return new OxJuceUndoableAction (m_processor, m_id, m_oldValue, other->m_newValue,
                                     m_notifyHost);
}

//==============================================================================
OxJuceUndoableProgramName::OxJuceUndoableProgramName (OxJuceProcessorBase& processor, int program,
                                                      const juce::String& oldName,
                                                      const juce::String& newName)
    : m_processor (processor), m_program (program), m_oldName (oldName), m_newName (newName)
{
}

bool OxJuceUndoableProgramName::perform()
{
    m_processor.changeProgramName (m_program, m_newName);
    return true;
}

bool OxJuceUndoableProgramName::undo()
{
    m_processor.changeProgramName (m_program, m_oldName);
    return true;
}

} // namespace lumox
