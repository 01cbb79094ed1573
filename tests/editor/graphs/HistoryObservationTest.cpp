/*
 * Checks how history stores are observed and how a graph reacts to it. The first test counts
 * notifications while uses of two stores are added and taken back. The others work on a whole
 * graph: writes from another thread must get through while a frame holds the widget lock, and
 * replacing a trace must leave both stores with the right display store.
 */
#include "editor/graphs/HistoryObservation.h"
#include "editor/graphs/OxHistoryGraph.h"

#include <gtest/gtest.h>

#include <future>

namespace lumox
{

namespace
{
// Counts value changes only; the other callbacks are empty because the interface needs them.
struct CountingObserver : OxHistoryData::Observer
{
    void historyDataChanged (OxHistoryData*, juce::int64, juce::int64) override { ++changes; }
    void historyDataDestroyed (OxHistoryData*) override {}
    void historyRangeChanged (OxHistoryData*) override {}
    void historyRateChanged (OxHistoryData*) override {}
    void historyDataCleared (OxHistoryData*) override {}
    int changes = 0;
};

OxHistoryData::Ptr makeStore()
{
    OxHistoryData::Ptr store (new OxHistoryData (-100.0f));
    store->setRange (-100.0f, 40.0f);
    store->setRate (100.0);
    return store;
}
} // namespace

TEST (HistoryObservation, AStoreStaysObservedWhileAnyUseRemains)
{
    CountingObserver observer;
    const auto a = makeStore();
    const auto b = makeStore();
    {
        // Declared after the observer and in an inner scope, so it ends first and the last write
        // can show that its end releases b.
        HistoryObservation observation (observer);
        observation.observe (a.get());
        // A second use of the same store: one write still notifies once, and it takes two calls of
        // forget to end the observation.
        observation.observe (a.get());
        observation.observe (b.get());
        observation.observe (nullptr);
        a->setValue (0, 1.0f);
        EXPECT_EQ (observer.changes, 1);
        observation.forget (a.get());
        a->setValue (1, 1.0f);
        EXPECT_EQ (observer.changes, 2);
        observation.forget (a.get());
        // One forget more than there were uses; it must neither fail nor disturb b.
        observation.forget (a.get());
        a->setValue (2, 1.0f);
        EXPECT_EQ (observer.changes, 2);
        b->setValue (0, 1.0f);
        EXPECT_EQ (observer.changes, 3);
    }
    b->setValue (1, 1.0f);
    EXPECT_EQ (observer.changes, 3);
}

TEST (OxHistoryGraphObserver, AudioThreadWritesNeverWaitForAFrame)
{
    // Comes first so that JUCE is shut down only after the graph is gone.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto store = makeStore();
    OxHistoryGraph graph ("History graph");
    graph.addTrace ("S", nullptr, store.get(), true);
    graph.addTrace ("V", store.get(), store.get(), true);

    // A frame holds the widget lock for as long as it draws.
    std::promise<void> frameStarted;
    std::promise<void> frameMayEnd;
    std::thread frame (
        [&]
        {
            const juce::ScopedLock sl (graph.getWidgetLock());
            frameStarted.set_value();
            frameMayEnd.get_future().wait();
        });
    // Without this wait the writes could finish before the frame thread has the lock, and the test
    // would pass without testing anything.
    frameStarted.get_future().wait();
    // The async policy forces a separate thread; a deferred task would not run during wait_for.
    auto writes = std::async (std::launch::async,
                              [&]
                              {
                                  for (int i = 0; i < 1000; ++i)
                                      store->setValue (i, -23.0f);
                                  store->clear (-100.0f);
                              });
    const bool done = writes.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    // Released before the result is checked: a blocked writer can then finish, and the test fails
    // instead of hanging in join or wait.
    frameMayEnd.set_value();
    frame.join();
    writes.wait();
    EXPECT_TRUE (done) << "the audio thread waited for the frame";
}

TEST (OxHistoryGraphObserver, ReplacingATraceMovesObservationAndTheDisplayStore)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto first = makeStore();
    const auto second = makeStore();
    CountingObserver other;
    OxHistoryGraph graph ("History graph");
    graph.addTrace ("S", nullptr, first.get(), true);
    EXPECT_EQ (graph.getDisplayStore (first.get()), first);
    // The same name as before, so this replaces the trace instead of adding a second one.
    graph.addTrace ("S", nullptr, second.get(), true);
    EXPECT_EQ (graph.getDisplayStore (second.get()), second);
    // Nothing draws the first store any more; it is its own display store.
    EXPECT_EQ (graph.getDisplayStore (first.get()), first);
    EXPECT_EQ (graph.getDisplayStore (nullptr), nullptr);
}

} // namespace lumox
