// The watch over the host's sound card: a card whose blocks stop coming while it says it is open
// and playing (as JUCE's ALSA device does when its card goes away) is closed and told once, after
// a few of its periods; one that keeps delivering, that was never started, or a JACK device,
// whose server tells of its end, is left alone until it is closed.

#include "host/AudioDeviceWatch.h"
#include "FakeAudioDevice.h"
#include "host/JackAudioDevice.h"
#include "host/OrvexAudioProcessorPlayer.h"

#include <gtest/gtest.h>

using namespace lumox::host;
using namespace lumox::testing;

namespace
{
struct WatchedCard
{
    explicit WatchedCard (const FakeDeviceSpec& spec) : manager (spec)
    {
        EXPECT_EQ (manager.openDefault(), "");
        manager.addAudioCallback (&player);
    }

    ~WatchedCard() { manager.removeAudioCallback (&player); }

    FakeAudioDevice& device()
    {
        return *dynamic_cast<FakeAudioDevice*> (manager.getCurrentAudioDevice());
    }

    juce::ScopedJuceInitialiser_GUI gui;
    FakeDeviceManager manager;
    OrvexAudioProcessorPlayer player{6, nullptr};
    juce::StringArray stopped;
    AudioDeviceWatch watch{manager, [this] { return player.getBlockCount(); },
                           [this] (const juce::String& name) { stopped.add (name); }};
};
} // namespace

TEST (AudioDeviceWatchTest, ACardWhoseBlocksStopWhileItStaysOpenIsClosedAndToldOnce)
{
    struct Case
    {
        int bufferSize;
        double rate;
        juce::uint32 stalledAfterMs; // eight periods, but a second at least
    };
    for (const auto& c : {Case{512, 48000.0, 1000}, Case{4096, 8000.0, 4096}})
    {
        SCOPED_TRACE (c.bufferSize);
        FakeDeviceSpec spec;
        spec.bufferSizes = {c.bufferSize};
        spec.defaultBufferSize = c.bufferSize;
        spec.rates = {c.rate};
        WatchedCard card (spec);
        // Delivering blocks: never told, however long it runs.
        juce::uint32 now = 0;
        for (; now <= 20000; now += 500)
        {
            card.device().runBlock();
            card.watch.check (now);
        }
        EXPECT_TRUE (card.stopped.isEmpty());
        // The blocks stop; the card still says it is open and playing.
        const auto lastBlock = now - 500;
        ASSERT_TRUE (card.device().isOpen());
        ASSERT_TRUE (card.device().isPlaying());
        card.watch.check (lastBlock + c.stalledAfterMs - 1);
        EXPECT_TRUE (card.stopped.isEmpty());
        card.watch.check (lastBlock + c.stalledAfterMs);
        EXPECT_EQ (card.stopped, juce::StringArray ("Fake Card"));
        EXPECT_EQ (card.manager.getCurrentAudioDevice(), nullptr);
        card.watch.check (lastBlock + 60000);
        EXPECT_EQ (card.stopped.size(), 1);
    }
}

TEST (AudioDeviceWatchTest, ACardNotStartedAndAJackDeviceAreJudgedByBeingOpen)
{
    // A JACK device tells of its server's end itself; one whose server no longer answers would
    // hold up the program as it is closed.
    FakeDeviceSpec jack;
    jack.typeName = lumox::host::JackAudioDevice::typeName;
    WatchedCard jackDevice (jack);
    for (juce::uint32 now = 0; now <= 10000; now += 500)
        jackDevice.watch.check (now);
    EXPECT_TRUE (jackDevice.stopped.isEmpty());

    WatchedCard card (FakeDeviceSpec{});
    card.device().stop(); // open, but nobody asked it for blocks
    for (juce::uint32 now = 0; now <= 10000; now += 500)
        card.watch.check (now);
    EXPECT_TRUE (card.stopped.isEmpty());
    // Closed from outside, as a JACK device whose server ended: told at the next check.
    card.device().close();
    card.watch.check (10500);
    EXPECT_EQ (card.stopped, juce::StringArray ("Fake Card"));
}
