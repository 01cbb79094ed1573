// The host's JACK device on a real JACK server (dummy backend): what it lists and opens, and that
// connections made and broken by another client while audio runs change the active channels
// without a block ever seeing channel counts other than those its callback started with.

#include "host/JackAudioDevice.h"
#include "host/HostAudioDeviceManager.h"
#include "host/JackAudioDeviceType.h"
#include "host/app/JackTestServer.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <memory>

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
        m_type.scanForDevices();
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
