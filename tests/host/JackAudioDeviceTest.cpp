// The host's JACK device on a real JACK server (dummy backend): what it lists and opens, that
// connections made and broken by another client while audio runs change the active channels
// without a block ever seeing channel counts other than those its callback started with, that no
// block reaches a stopped callback, and that routing presets changed while blocks run reach every
// block whole, with no block held up or lost.

#include "host/JackAudioDevice.h"
#include "StandInProcessor.h"
#include "host/HostAudioDeviceManager.h"
#include "host/JackAudioDeviceType.h"
#include "host/OrvexAudioProcessorPlayer.h"
#include "host/RoutingEditor.h"
#include "host/app/JackTestServer.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace lumox::host
{
namespace
{

class CountingCallback : public juce::AudioIODeviceCallback
{
public:
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        m_inputs = device->getActiveInputChannels().countNumberOfSetBits();
        m_outputs = device->getActiveOutputChannels().countNumberOfSetBits();
        ++starts;
    }

    void audioDeviceIOCallbackWithContext (const float* const*, int numInputs,
                                           float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        if (numInputs != m_inputs.load() || numOutputs != m_outputs.load())
            ++mismatches;
        for (int i = 0; i < numOutputs; ++i)
            juce::FloatVectorOperations::fill (outputs[i], 0.5f, numSamples);
        lastInputs = numInputs;
        ++blocks;
    }

    void audioDeviceStopped() override {}

    std::atomic<int> starts{0}, blocks{0}, mismatches{0}, lastInputs{-1};

private:
    std::atomic<int> m_inputs{0}, m_outputs{0};
};

class JackAudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = juce::File::createTempFile ("jack-device");
        m_folder.createDirectory();
        m_server = std::make_unique<testing::JackTestServer> (m_folder);
        ASSERT_TRUE (m_server->start()) << testing::JackTestServer::notStarted << "\n"
                                        << m_server->log();
        setenv ("JACK_DEFAULT_SERVER", m_server->name().toRawUTF8(), 1);
        setenv ("JACK_NO_START_SERVER", "1", 1);
        // A server under load can turn a client away just after it has served one.
        ASSERT_TRUE (scanUntilListed()) << "outside cause: the JACK server took no scan client\n"
                                        << m_server->log();
    }

    bool scanUntilListed()
    {
        const auto end = juce::Time::getMillisecondCounter() + 30000;
        for (;;)
        {
            m_type.scanForDevices();
            if (m_type.getDeviceNames (true).contains ("system"))
                return true;
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::Thread::sleep (100);
        }
    }

    void TearDown() override
    {
        m_server.reset();
        m_folder.deleteRecursively();
    }

    /** Runs the message loop until the condition holds or 5 s have passed. */
    static bool pumpUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 500 && !condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return condition();
    }

    juce::ScopedJuceInitialiser_GUI m_juce;
    juce::File m_folder;
    std::unique_ptr<testing::JackTestServer> m_server;
    JackAudioDeviceType m_type;
};

juce::BigInteger channels (std::initializer_list<int> bits)
{
    juce::BigInteger set;
    for (int bit : bits)
        set.setBit (bit);
    return set;
}

TEST_F (JackAudioDeviceTest, ListsTheServersClientsAndOpensTheChosenChannels)
{
    EXPECT_EQ (m_type.getDeviceNames (true), juce::StringArray{"system"});
    EXPECT_EQ (m_type.getDeviceNames (false), juce::StringArray{"system"});
    EXPECT_EQ (m_type.createDevice ("nobody", "nobody"), nullptr);

    std::unique_ptr<juce::AudioIODevice> device (m_type.createDevice ("system", "system"));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (m_type.getIndexOfDevice (device.get(), true), 0);
    ASSERT_EQ (device->getInputChannelNames().size(), 8) << "the server's output:\n"
                                                         << m_server->log();
    EXPECT_EQ (device->getOutputChannelNames()[0], "playback_1");
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);

    EXPECT_EQ (device->open (channels ({0, 2}), channels ({1}), 48000.0, 512), "");
    EXPECT_TRUE (device->isOpen());
    EXPECT_EQ (device->getActiveInputChannels(), channels ({0, 2}));
    EXPECT_EQ (device->getActiveOutputChannels(), channels ({1}));

    CountingCallback callback;
    device->start (&callback);
    ASSERT_TRUE (pumpUntil ([&] { return callback.blocks > 5; }));
    EXPECT_EQ (callback.lastInputs, 2);
    device->close();
    EXPECT_FALSE (device->isOpen());
    EXPECT_TRUE (device->getActiveInputChannels().isZero());
}

// Scans ask through the device's client while there is one: a client of their own that comes
// and goes could deadlock in libjack as it closes.
TEST_F (JackAudioDeviceTest, ScansWhileADeviceIsThereBringNoClientOfTheirOwn)
{
    std::unique_ptr<juce::AudioIODevice> device (m_type.createDevice ("system", "system"));
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (device->open (channels ({0}), channels ({0}), 48000.0, 512), "");
    jack_status_t status{};
    auto* observer = jack_client_open ("observer", JackNoStartServer, &status);
    ASSERT_NE (observer, nullptr);
    std::atomic<int> registrations{0};
    jack_set_client_registration_callback (
        observer, [] (const char*, int, void* count) { ++*static_cast<std::atomic<int>*> (count); },
        &registrations);
    ASSERT_EQ (jack_activate (observer), 0);
    juce::Thread::sleep (200); // what the observer's own arrival brings, told
    const int before = registrations.load();
    for (int i = 0; i < 20; ++i)
        m_type.scanForDevices();
    EXPECT_EQ (m_type.getDeviceNames (true), juce::StringArray{"system"});
    juce::Thread::sleep (200);
    EXPECT_EQ (registrations.load(), before);

    // Without a device a scan brings its own, which the observer hears of.
    device.reset();
    m_type.scanForDevices();
    EXPECT_TRUE (pumpUntil ([&] { return registrations.load() > before + 1; }));
    jack_client_close (observer);
}

// Another client patches the device's third input in and out while blocks run: the device
// follows each change, and every block has the counts its callback was started with.
TEST_F (JackAudioDeviceTest, ConnectionsChangedWhileRunningNeverReachABlockHalfMade)
{
    std::unique_ptr<juce::AudioIODevice> device (m_type.createDevice ("system", "system"));
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (device->open (channels ({0, 1}), channels ({0, 1}), 48000.0, 512), "");
    CountingCallback callback;
    device->start (&callback);

    jack_status_t status{};
    auto* const patcher = jack_client_open ("patcher", JackNoStartServer, &status);
    ASSERT_NE (patcher, nullptr);
    const juce::String own = juce::String (JackAudioDevice::clientName) + ":in_3";
    for (int round = 0; round < 10; ++round)
    {
        ASSERT_EQ (jack_connect (patcher, "system:capture_3", own.toRawUTF8()), 0);
        ASSERT_TRUE (pumpUntil ([&] { return device->getActiveInputChannels()[2]; }));
        const int blocks = callback.blocks;
        ASSERT_TRUE (pumpUntil ([&] { return callback.blocks > blocks + 1; }));
        EXPECT_EQ (callback.lastInputs, 3);
        ASSERT_EQ (jack_disconnect (patcher, "system:capture_3", own.toRawUTF8()), 0);
        ASSERT_TRUE (pumpUntil ([&] { return !device->getActiveInputChannels()[2]; }));
    }
    jack_client_close (patcher);
    EXPECT_EQ (callback.mismatches, 0);
    EXPECT_GE (callback.starts, 21);
    device->close();
}

TEST_F (JackAudioDeviceTest, AServerThatEndsClosesTheDevice)
{
    std::unique_ptr<juce::AudioIODevice> device (m_type.createDevice ("system", "system"));
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (device->open (channels ({0}), channels ({0}), 48000.0, 512), "");
    CountingCallback callback;
    device->start (&callback);
    ASSERT_TRUE (pumpUntil ([&] { return callback.blocks > 2; }));

    m_server->stop();
    ASSERT_TRUE (pumpUntil ([&] { return !device->isOpen(); }));
    EXPECT_FALSE (device->isPlaying());
    EXPECT_EQ (device->getLastError(), "The JACK server has shut down");
    EXPECT_NE (device->open (channels ({0}), {}, 48000.0, 512), "");
}

/** A JACK client whose output port k carries the value k + 1 in every sample. */
class ConstantSource
{
public:
    static constexpr const char* name = "lumox_constants";

    explicit ConstantSource (int ports)
    {
        jack_status_t status{};
        m_client = jack_client_open (name, JackNoStartServer, &status);
        if (m_client == nullptr)
            return;
        for (int k = 0; k < ports; ++k)
            m_ports.push_back (jack_port_register (m_client,
                                                   ("out_" + std::to_string (k + 1)).c_str(),
                                                   JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
        jack_set_process_callback (m_client, process, this);
        jack_activate (m_client);
    }

    ~ConstantSource()
    {
        if (m_client != nullptr)
            jack_client_close (m_client);
    }

    bool isRunning() const { return m_client != nullptr; }
    int cycles() const { return m_cycles.load(); }

private:
    static int process (jack_nframes_t frames, void* self)
    {
        auto& source = *static_cast<ConstantSource*> (self);
        for (size_t k = 0; k < source.m_ports.size(); ++k)
            std::fill_n (static_cast<float*> (jack_port_get_buffer (source.m_ports[k], frames)),
                         frames, (float)(k + 1));
        ++source.m_cycles;
        return 0;
    }

    jack_client_t* m_client = nullptr;
    std::vector<jack_port_t*> m_ports;
    std::atomic<int> m_cycles{0};
};

/** A plug-in stand-in that sorts its blocks by the routing they show: the inputs' values on the
    channels in the ITU order, in the FILM order, or anything else. */
class RoutingProbe : public testing::StandInProcessor
{
public:
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        static constexpr float itu[] = {1, 2, 3, 4, 5, 6}, film[] = {1, 3, 2, 6, 4, 5};
        bool isItu = buffer.getNumChannels() == 6, isFilm = isItu;
        for (int c = 0; c < buffer.getNumChannels() && c < 6; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                isItu = isItu && buffer.getSample (c, i) == itu[c];
                isFilm = isFilm && buffer.getSample (c, i) == film[c];
            }
        ++(isItu ? ituBlocks : isFilm ? filmBlocks : otherBlocks);
        ++blocks;
    }

    std::atomic<int> blocks{0}, ituBlocks{0}, filmBlocks{0}, otherBlocks{0};
};

TEST_F (JackAudioDeviceTest, PresetChangesWhileBlocksRunReachEveryBlockWhole)
{
    ConstantSource source (6);
    ASSERT_TRUE (source.isRunning());
    JackAudioDevice device (ConstantSource::name, {}, nullptr);
    ASSERT_EQ (device.open (channels ({0, 1, 2, 3, 4, 5}), {}, 48000.0, 512), "");
    ASSERT_EQ (device.getActiveInputChannels().countNumberOfSetBits(), 6);
    RoutingMatrix matrix (6);
    OrvexAudioProcessorPlayer player (6, &matrix);
    RoutingProbe probe;
    player.setProcessor (&probe); // prepared as the device starts: from its first block
    device.start (&player);
    ASSERT_TRUE (pumpUntil ([&] { return probe.ituBlocks > 5; }));

    // A change under way on the message thread holds up no block and changes none.
    const auto identity = matrix.getRows();
    matrix.setRouting (0, 0, false);
    matrix.setRouting (0, 1, true);
    const int before = probe.blocks;
    ASSERT_TRUE (pumpUntil ([&] { return probe.blocks > before + 5; }));
    EXPECT_EQ (probe.otherBlocks, 0);
    matrix.setRows (identity);

    // Presets changed as fast as the message thread can while blocks run.
    RoutingEditor editor (matrix, 6, 6);
    const int start = probe.blocks;
    const auto end = juce::Time::getMillisecondCounter() + 20000;
    int changes = 0;
    while ((probe.blocks < start + 200 || probe.filmBlocks == 0) &&
           juce::Time::getMillisecondCounter() < end)
    {
        editor.apply51Preset (++changes % 2); // FILM, then ITU
        editor.apply51Preset (++changes % 2);
    }
    device.stop();
    const int stopped = probe.blocks;
    // No block reaches a stopped callback: a few cycles later the count stands.
    const int cycles = source.cycles();
    ASSERT_TRUE (pumpUntil ([&] { return source.cycles() > cycles + 5; }));
    EXPECT_EQ (probe.blocks, stopped);

    EXPECT_GE (probe.blocks, start + 200) << changes << " changes";
    EXPECT_GT (probe.filmBlocks, 0);
    EXPECT_EQ (probe.otherBlocks, 0) << "blocks that mixed half a preset";
    // Every block the device handed over reached the plug-in.
    EXPECT_EQ ((int)player.getBlockCount(), probe.blocks);
    player.setProcessor (nullptr);
    device.close();
}

TEST_F (JackAudioDeviceTest, TheHostsManagerOffersOnlyItsOwnJackType)
{
    HostAudioDeviceManager manager;
    int jackTypes = 0;
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK")
        {
            ++jackTypes;
            EXPECT_NE (dynamic_cast<JackAudioDeviceType*> (type), nullptr);
        }
    EXPECT_EQ (jackTypes, 1);
}

} // namespace
} // namespace lumox::host
