// The routing window's edits on the matrix (swaps, presets, saved per-channel inputs) and the
// device callback: inputs through the matrix into the plug-in's own channel count, silent
// outputs, the play head, blocks longer than the plug-in was prepared for, and a plug-in swapped
// while blocks run.

#include "FakeAudioDevice.h"
#include "StandInProcessor.h"
#include "host/OrvexAudioProcessorPlayer.h"
#include "host/RoutingEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <malloc.h>
#include <thread>

using namespace lumox::host;
using namespace lumox::testing;

namespace
{
/** The input feeding each channel, -1 for none, -2 for several. */
std::vector<int> inputsOf (const RoutingMatrix& matrix, int inputs)
{
    std::vector<int> fed;
    for (int c = 0; c < matrix.getChannelCount(); ++c)
    {
        int input = -1;
        for (int i = 0; i < inputs; ++i)
            if (matrix.isRouted (c, i))
                input = input == -1 ? i : -2;
        fed.push_back (input);
    }
    return fed;
}
} // namespace

TEST (RoutingEditorTest, ChoosingAnInputForAChannelSwapsTheTwoChannels)
{
    RoutingMatrix matrix (6);
    RoutingEditor editor (matrix, 2, 6); // two enabled inputs
    EXPECT_EQ (inputsOf (matrix, 2), (std::vector<int>{0, 1, -1, -1, -1, -1}));
    editor.setChannelInput (0, 2); // input 1 onto channel 3, which had none
    EXPECT_EQ (inputsOf (matrix, 2), (std::vector<int>{-1, 1, 0, -1, -1, -1}));
    editor.setChannelInput (1, 2); // input 2 onto channel 3: channel 2 takes input 1
    EXPECT_EQ (inputsOf (matrix, 2), (std::vector<int>{-1, 0, 1, -1, -1, -1}));

    // Inputs outside 0..127 (or none) and channels outside the plug-in's change nothing.
    for (const auto& [input, channel] :
         std::vector<std::pair<int, int>>{{-1, 0}, {-5, 1}, {128, 2}, {1000, 2}, {0, 6}, {0, -1}})
        editor.setChannelInput (input, channel);
    EXPECT_EQ (inputsOf (matrix, 2), (std::vector<int>{-1, 0, 1, -1, -1, -1}));
}

TEST (RoutingEditorTest, PresetsPutInputKOnTheirChannelK)
{
    struct Case
    {
        bool is71;
        int index;
        std::vector<int> channelOfInput; // empty: routing unchanged
    };
    for (const auto& c :
         {Case{true, 4, {0, 6, 2, 7, 1, 4, 5, 3}},                                     // SDDS1
          Case{true, 0, {0, 2, 1, 4, 5, 6, 7, 3}},                                     // DTS1
          Case{true, 1, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{false, 1, {0, 2, 1, 4, 5, 3}}, // FILM
          Case{false, 0, {0, 1, 2, 3, 4, 5}},                                          // ITU
          Case{true, 6, {}}, Case{false, 3, {}},                                       // Custom
          // Saved indexes outside the preset tables read nothing past them.
          Case{true, 7, {}}, Case{true, -1, {}}, Case{false, 4, {}}, Case{false, 1000, {}}})
    {
        SCOPED_TRACE (juce::String (c.is71 ? "7.1 " : "5.1 ") + juce::String (c.index));
        const int channels = c.is71 ? 8 : 6;
        RoutingMatrix matrix (channels);
        RoutingEditor editor (matrix, channels, channels);
        editor.setChannelInput (0, 1); // a routing that is not the identity
        const auto before = inputsOf (matrix, channels);
        if (c.is71)
            editor.apply71Preset (c.index);
        else
            editor.apply51Preset (c.index);
        if (c.channelOfInput.empty())
        {
            EXPECT_EQ (inputsOf (matrix, channels), before);
            continue;
        }
        for (int k = 0; k < channels; ++k)
            EXPECT_TRUE (matrix.isRouted (c.channelOfInput[(size_t)k], k)) << "input " << k;
    }
}

TEST (RoutingEditorTest, SavedChannelInputsComeBackAndBadValuesCountAsMissing)
{
    RoutingMatrix matrix (8);
    RoutingEditor editor (matrix, 8, 8);
    editor.apply71Preset (4); // SDDS1
    juce::PropertySet saved;
    editor.storeChannelInputs (saved);
    EXPECT_EQ (saved.getValue ("R"), "4"); // channel 2 is fed by input 5
    EXPECT_EQ (saved.getValue ("Rrs"), "3");

    RoutingMatrix fresh (8);
    RoutingEditor restore (fresh, 8, 8);
    restore.loadChannelInputs (saved);
    EXPECT_EQ (inputsOf (fresh, 8), inputsOf (matrix, 8));

    // A missing key, a negative value and one beyond the matrix leave their channels as they
    // were.
    juce::PropertySet bad;
    bad.setValue ("L", 1);
    bad.setValue ("C", -7);
    bad.setValue ("LFE", 128);
    bad.setValue ("Ls", 5000);
    RoutingMatrix third (8);
    RoutingEditor editThird (third, 8, 8);
    editThird.loadChannelInputs (bad);
    EXPECT_EQ (inputsOf (third, 8), (std::vector<int>{1, 0, 2, 3, 4, 5, 6, 7}));
}

namespace
{
/** A plug-in stand-in that remembers the last block it got and writes into every channel. */
class RecordingProcessor : public StandInProcessor
{
public:
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        channels = buffer.getNumChannels();
        firstSamples.clear();
        for (int c = 0; c < channels; ++c)
            firstSamples.push_back (buffer.getSample (c, 0));
        for (int c = 0; c < channels; ++c)
            buffer.clear (c, 0, buffer.getNumSamples());
        if (auto* head = getPlayHead())
            position = head->getPosition();
        ++blocks;
    }

    int channels = 0, blocks = 0;
    std::vector<float> firstSamples;
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
};

struct PlayerFixture : ::testing::Test
{
    static constexpr int inputs = 130, outputs = 4, n = 64;
    float inputData[inputs][n];
    float outputData[outputs][n];
    const float* inputPointers[inputs];
    float* outputPointers[outputs];

    PlayerFixture()
    {
        for (int i = 0; i < inputs; ++i)
        {
            std::fill (inputData[i], inputData[i] + n, (float)(i + 1));
            inputPointers[i] = inputData[i];
        }
        for (int o = 0; o < outputs; ++o)
            outputPointers[o] = outputData[o];
    }

    void play (OrvexAudioProcessorPlayer& player)
    {
        for (auto& channel : outputData)
            std::fill (channel, channel + n, 0.5f);
        player.audioDeviceIOCallbackWithContext (inputPointers, inputs, outputPointers, outputs, n,
                                                 {});
    }

    bool outputsSilent() const
    {
        for (const auto& channel : outputData)
            for (const float sample : channel)
                if (sample != 0.0f)
                    return false;
        return true;
    }
};
} // namespace

TEST_F (PlayerFixture, RoutedInputsReachThePlugInAndTheOutputsStaySilent)
{
    RoutingMatrix matrix (6);
    matrix.setRouting (0, 127, true); // the 128th input is summed into channel 1
    matrix.setRouting (1, 129, true); // beyond the 128th: never
    matrix.setRouting (1, 1, false);
    matrix.publish();
    OrvexAudioProcessorPlayer player (6, &matrix);
    RecordingProcessor plugin;
    FakeAudioDevice device (FakeDeviceSpec{});
    device.open ({}, {}, 48000.0, n);
    player.audioDeviceAboutToStart (&device);
    player.setProcessor (&plugin);

    play (player);
    EXPECT_EQ (plugin.channels, 6);
    EXPECT_EQ (plugin.firstSamples, (std::vector<float>{1.0f + 128.0f, 0.0f, 3, 4, 5, 6}));
    EXPECT_TRUE (outputsSilent());

    plugin.suspendProcessing (true);
    play (player);
    EXPECT_EQ (plugin.blocks, 1);
    EXPECT_TRUE (outputsSilent());
    player.setProcessor (nullptr);
}

TEST_F (PlayerFixture, ThePlayHeadPlaysAt60BpmAnd25FpsFromZeroAtEachDeviceStart)
{
    OrvexAudioProcessorPlayer player (6, nullptr);
    RecordingProcessor plugin;
    FakeAudioDevice device (FakeDeviceSpec{});
    device.open ({}, {}, 48000.0, n);
    player.setProcessor (&plugin);
    for (int start = 0; start < 2; ++start)
    {
        player.audioDeviceAboutToStart (&device);
        play (player);
        play (player);
        ASSERT_TRUE (plugin.position.hasValue());
        const auto& position = *plugin.position;
        EXPECT_EQ (position.getTimeInSamples().orFallback (-1), n); // before the second block
        EXPECT_DOUBLE_EQ (position.getTimeInSeconds().orFallback (-1.0), n / 48000.0);
        EXPECT_DOUBLE_EQ (position.getBpm().orFallback (0.0), 60.0);
        EXPECT_EQ (
            position.getFrameRate().orFallback (juce::AudioPlayHead::FrameRate()).getBaseRate(),
            25);
        EXPECT_EQ (position.getTimeSignature()
                       .orFallback (juce::AudioPlayHead::TimeSignature{4, 4})
                       .numerator,
                   0);
        EXPECT_TRUE (position.getIsPlaying());
        player.audioDeviceStopped();
    }
    player.setProcessor (nullptr);
}

namespace
{
/** A plug-in stand-in that keeps, without allocating, each block's length and play-head time
    and every sample of its first two channels. */
class PartsRecorder : public StandInProcessor
{
public:
    static constexpr int maxBlocks = 16, maxSamples = 1024;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const int length = buffer.getNumSamples();
        if (blocks < maxBlocks)
        {
            lengths[(size_t)blocks] = length;
            times[(size_t)blocks] =
                getPlayHead()->getPosition()->getTimeInSamples().orFallback (-1);
        }
        for (size_t c = 0; c < samples.size(); ++c)
            for (int i = 0; i < length && received + i < maxSamples; ++i)
                samples[c][(size_t)(received + i)] = buffer.getSample ((int)c, i);
        received += length;
        ++blocks;
    }

    std::array<int, maxBlocks> lengths{};
    std::array<juce::int64, maxBlocks> times{};
    std::array<std::array<float, maxSamples>, 2> samples{};
    int blocks = 0, received = 0;
};
} // namespace

// A JACK server's block size can grow while the device runs, with no restart: the plug-in still
// gets no block longer than it was prepared for, and every sample in order, routed, under a play
// head that counts each part, with nothing allocated on the device thread.
TEST_F (PlayerFixture, ABlockLongerThanPreparedReachesThePlugInInPartsOfThePreparedLength)
{
    RoutingMatrix matrix (6);
    matrix.setRouting (1, 0, true); // channel 2 sums inputs 1 and 2
    matrix.publish();
    PartsRecorder plugin;
    OrvexAudioProcessorPlayer player (6, &matrix);
    FakeAudioDevice device (FakeDeviceSpec{});
    device.open ({}, {}, 48000.0, n);
    player.audioDeviceAboutToStart (&device);
    player.setProcessor (&plugin);

    constexpr int longer = 3 * n + 17;
    std::array<std::array<float, longer>, 2> in{}, out{};
    for (int i = 0; i < longer; ++i)
    {
        in[0][(size_t)i] = (float)i;
        in[1][(size_t)i] = 1000.0f + (float)i;
    }
    for (auto& channel : out)
        channel.fill (0.5f);
    const float* inPointers[] = {in[0].data(), in[1].data()};
    float* outPointers[] = {out[0].data(), out[1].data()};
    // Nothing else runs in this process meanwhile: the heap's bytes in use show any allocation
    // the block keeps, JUCE's buffers included, which take their memory from malloc.
    const auto heapBefore = mallinfo2().uordblks;
    player.audioDeviceIOCallbackWithContext (inPointers, 2, outPointers, 2, longer, {});
    EXPECT_EQ (mallinfo2().uordblks, heapBefore) << "bytes allocated by the block";

    ASSERT_EQ (plugin.received, longer);
    ASSERT_EQ (plugin.blocks, 4);
    for (int b = 0, start = 0; b < plugin.blocks; start += plugin.lengths[(size_t)b++])
    {
        EXPECT_EQ (plugin.lengths[(size_t)b], juce::jmin (n, longer - start)) << "block " << b;
        EXPECT_EQ (plugin.times[(size_t)b], start) << "block " << b;
    }
    for (size_t i = 0; i < (size_t)longer; ++i)
    {
        ASSERT_EQ (plugin.samples[0][i], in[0][i]) << "sample " << i;
        ASSERT_EQ (plugin.samples[1][i], in[0][i] + in[1][i]) << "sample " << i;
    }
    for (const auto& channel : out)
        EXPECT_TRUE (
            std::all_of (channel.begin(), channel.end(), [] (float v) { return v == 0.0f; }));
}

namespace
{
/** A plug-in stand-in that counts the blocks it is given while not prepared. */
class PreparedOnlyProcessor : public StandInProcessor
{
public:
    void prepareToPlay (double, int) override { prepared = true; }
    void releaseResources() override { prepared = false; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override
    {
        if (!prepared)
            ++unprepared;
        ++blocks;
    }

    std::atomic<bool> prepared{false};
    std::atomic<int> unprepared{0}, blocks{0};
};
} // namespace

TEST_F (PlayerFixture, AProcessorSwappedWhileBlocksRunIsReleasedOnlyAfterItsLastBlock)
{
    OrvexAudioProcessorPlayer player (6, nullptr);
    FakeAudioDevice device (FakeDeviceSpec{});
    device.open ({}, {}, 48000.0, n);
    player.audioDeviceAboutToStart (&device);
    PreparedOnlyProcessor plugins[2];
    std::atomic<bool> done{false};
    std::thread deviceThread (
        [&]
        {
            while (!done)
                play (player);
        });
    // Swapped until each has played many blocks, however the two threads are scheduled.
    const auto end = juce::Time::getMillisecondCounter() + 20000;
    for (int swap = 0; (plugins[0].blocks < 200 || plugins[1].blocks < 200) &&
                       juce::Time::getMillisecondCounter() < end;
         ++swap)
        player.setProcessor (&plugins[swap % 2]);
    player.setProcessor (nullptr);
    done = true;
    deviceThread.join();
    EXPECT_GE (plugins[0].blocks, 200);
    EXPECT_GE (plugins[1].blocks, 200);
    EXPECT_EQ (plugins[0].unprepared + plugins[1].unprepared, 0);
}
