#include "processor/formats/vst3/SharedFilterHolder.h"

#include <juce_events/juce_events.h>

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
    const int id = m_nextProcessor++;
    m_processors[id] = {processor, 0};
    return id;
}

void SharedFilterHolder::removeProcessor (int id)
{
    const std::lock_guard<std::mutex> lock (m_lock);
    m_processors.erase (id);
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
    for (auto& entry : m_processors)
        if (entry.second.controller == controller)
            entry.second.controller = 0;
    found->second.controller = controller;
    return true;
}

//==============================================================================
namespace
{
int sharedGuiCount = 0; // hosts build and destroy plug-in objects on their message thread
}

SharedJuceGui::SharedJuceGui()
{
    if (sharedGuiCount++ == 0)
        juce::initialiseJuce_GUI();
}

SharedJuceGui::~SharedJuceGui()
{
    if (--sharedGuiCount == 0)
        juce::shutdownJuce_GUI();
}

} // namespace lumox
