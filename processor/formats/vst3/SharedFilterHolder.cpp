/*
 * Keeps one process-wide table that ties processor ids to the controllers and views using them,
 * and starts and stops JUCE's GUI support by counting its users. An entry appears with
 * addProcessor, is claimed through takeUnpairedProcessor or pair, and disappears with
 * removeProcessor, after which lookups by its id give null. The table is guarded by m_lock; the
 * GUI count and flag have no lock and depend on being used from one thread.
 */
#include "processor/formats/vst3/SharedFilterHolder.h"

// JUCE's message thread for plug-ins on Linux, used as JUCE's own plug-in wrappers use it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

// Needs the module headers above.
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include <memory>

namespace lumox
{

SharedFilterHolder& SharedFilterHolder::getInstance()
{
    static SharedFilterHolder holder;
    return holder;
}

int SharedFilterHolder::addProcessor (OxJuceProcessorBase* processor)
{
    const std::lock_guard<std::mutex> lock (m_lock);
    // Ids count up from 1 and are not reused, so 0 can mean none and an old id cannot reach a
    // newer processor.
    const int id = m_nextProcessor++;
    m_processors[id] = {processor, 0, nullptr};
    return id;
}

void SharedFilterHolder::removeProcessor (int id)
{
    ProcessorViewListener* view = nullptr;
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        const auto found = m_processors.find (id);
        if (found == m_processors.end())
            return;
        // The view is copied out and called after the lock is released: m_lock is not recursive,
        // so a callback that came back to the holder would deadlock.
        view = found->second.view;
        m_processors.erase (found);
    }
    if (view != nullptr)
        view->processorGone();
}

void SharedFilterHolder::setView (int id, ProcessorViewListener* view)
{
    const std::lock_guard<std::mutex> lock (m_lock);
    const auto found = m_processors.find (id);
    if (found != m_processors.end())
        found->second.view = view;
}

int SharedFilterHolder::addController()
{
    const std::lock_guard<std::mutex> lock (m_lock);
    return m_nextController++;
}

void SharedFilterHolder::removeController (int controller)
{
    const std::lock_guard<std::mutex> lock (m_lock);
    for (auto& entry : m_processors)
        if (entry.second.controller == controller)
            entry.second.controller = 0;
}

int SharedFilterHolder::takeUnpairedProcessor (int controller)
{
    const std::lock_guard<std::mutex> lock (m_lock);
    for (auto& entry : m_processors)
        if (entry.second.controller == 0)
        {
            entry.second.controller = controller;
            return entry.first;
        }
    return 0;
}

bool SharedFilterHolder::pair (int controller, int id)
{
    const std::lock_guard<std::mutex> lock (m_lock);
    const auto found = m_processors.find (id);
    if (found == m_processors.end())
        return false;
    // Clearing comes before setting, so pairing a controller with the processor it already holds
    // keeps the pair. If controller 2 took processor 1 and the host connects it with 3, entry 1
    // becomes free and entry 3 gets controller 2.
    for (auto& entry : m_processors)
        if (entry.second.controller == controller)
            entry.second.controller = 0;
    found->second.controller = controller;
    return true;
}

OxJuceProcessorBase* SharedFilterHolder::findProcessor (int id)
{
    const std::lock_guard<std::mutex> lock (m_lock);
    const auto found = m_processors.find (id);
    return found != m_processors.end() ? found->second.processor : nullptr;
}

//==============================================================================
namespace
{
// Hosts build and destroy plug-in objects on their message thread.
int sharedGuiCount = 0;
bool ownMessageThread = false;
std::unique_ptr<juce::SharedResourcePointer<juce::MessageThread>> messageThread;
} // namespace

void SharedJuceGui::useOwnMessageThread()
{
    ownMessageThread = true;
}

bool SharedJuceGui::usesOwnMessageThread()
{
    return ownMessageThread;
}

SharedJuceGui::SharedJuceGui()
{
    if (sharedGuiCount++ != 0)
        return;
    juce::initialiseJuce_GUI();
    if (ownMessageThread)
        messageThread = std::make_unique<juce::SharedResourcePointer<juce::MessageThread>>();
}

SharedJuceGui::~SharedJuceGui()
{
    if (--sharedGuiCount != 0)
        return;
    // The message thread goes before the JUCE objects it works on are shut down.
    messageThread.reset();
    juce::shutdownJuce_GUI();
}

} // namespace lumox
