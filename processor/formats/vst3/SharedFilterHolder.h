#pragma once

#include <juce_events/juce_events.h>

#include <map>
#include <mutex>

namespace lumox
{
class OxJuceProcessorBase;

/**
    Pairs the VST3 components and controllers of the process. Every component's processor gets
    an id; a controller takes the oldest processor no controller has taken yet, and the
    component's message after the host connected the pair confirms or corrects that. Controllers
    reach their processor only through the holder, so a processor destroyed first is simply gone.

    Any thread; one lock guards the tables and is held only while they are read or changed, never
    while a processor, an editor or the host runs.
*/
/** An open view that holds a processor's editor and must let go of it before the processor
    goes. */
struct ProcessorViewListener
{
    virtual ~ProcessorViewListener() = default;
    /** The processor is about to be destroyed. Message thread (under JUCE's lock). */
    virtual void processorGone() = 0;
};

class SharedFilterHolder
{
public:
    static SharedFilterHolder& getInstance();

    /** Registers a component's processor; returns its id (never 0). */
    int addProcessor (OxJuceProcessorBase* processor);

    /** Forgets the processor: its open view lets go of its editor, and its controller finds
        nothing from now on. */
    void removeProcessor (int id);

    /** The view that shows the processor's editor; null when none. */
    void setView (int id, ProcessorViewListener* view);

    /** A new controller's token (never 0). */
    int addController();

    /** Frees whatever the controller holds. */
    void removeController (int controller);

    /** Gives the controller the oldest processor no controller holds; returns its id, 0 when
        there is none. */
    int takeUnpairedProcessor (int controller);

    /** The host connected the controller with the component of processor id: the controller
        holds that processor from now on (and frees the one it held). False when id is
        unknown. */
    bool pair (int controller, int id);

    /** The processor of id, or null. A component's destruction holds JUCE's message-manager
        lock, so the pointer stays valid while the caller holds that lock. */
    OxJuceProcessorBase* findProcessor (int id);

    /** Runs fn with the processor of id, when it still exists, under JUCE's message-manager lock
        (which its destruction takes), so fn may call into the host and the host back into the
        module. Never on the audio thread. */
    template <typename Function> bool withProcessor (int id, Function&& fn)
    {
        const juce::MessageManagerLock lock;
        auto* const processor = findProcessor (id);
        if (processor == nullptr)
            return false;
        fn (*processor);
        return true;
    }

private:
    SharedFilterHolder() = default;

    struct Entry
    {
        OxJuceProcessorBase* processor = nullptr;
        int controller = 0; // the controller that holds it; 0 for none
        ProcessorViewListener* view = nullptr;
    };

    std::mutex m_lock;
    std::map<int, Entry> m_processors; // by id, so the oldest comes first
    int m_nextProcessor = 1;
    int m_nextController = 1;
};

/**
    Starts JUCE's GUI support with the first VST3 object and shuts it down with the last. Inside a
    loaded module JUCE then runs its messages and timers on a thread of its own (a Linux host
    lends its run loop only to an open view); host calls that touch the processor take JUCE's
    message-manager lock. Host's message thread.
*/
class SharedJuceGui
{
public:
    SharedJuceGui();
    ~SharedJuceGui();

    /** Called by the module's factory entry: objects made from now on get JUCE's own message
        thread. Objects made in-process by a JUCE program use that program's message thread. */
    static void useOwnMessageThread();
    static bool usesOwnMessageThread();

    SharedJuceGui (const SharedJuceGui&) = delete;
    SharedJuceGui& operator= (const SharedJuceGui&) = delete;
};

} // namespace lumox
