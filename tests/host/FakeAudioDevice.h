/*
 * Stands in for a sound card by answering JUCE's device calls from a spec that is copied from
 * manager to device type to device. Initialising the manager makes it ask for its types, and the
 * type then creates the device that the manager opens and starts. No thread or timer runs here: a
 * block happens when a test calls runBlock(), on the calling thread. The order is open(), which
 * fixes channels, rate and block size, then start(), which sets the callback, then runBlock().
 */
#pragma once

// A sound card of the test's own making for the host's parts that talk to JUCE's device
// manager: its name, channel counts and buffer sizes are chosen by the test, and its callback is
// run by the test, one block at a time.

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

namespace lumox::testing
{

struct FakeDeviceSpec
{
    juce::String name = "Fake Card";
    juce::String typeName = "Fake";
    int inputs = 8, outputs = 8;
    juce::Array<int> bufferSizes{128, 256, 512};
    int defaultBufferSize = 512;
    // The first rate is the fallback when a device is opened with a rate of zero or less, so keep
    // at least one entry.
    juce::Array<double> rates{44100.0, 48000.0};
};

class FakeAudioDevice : public juce::AudioIODevice
{
public:
    explicit FakeAudioDevice (const FakeDeviceSpec& spec)
        : juce::AudioIODevice (spec.name, spec.typeName), m_spec (spec)
    {
    }

    juce::StringArray getOutputChannelNames() override { return names ("out", m_spec.outputs); }
    juce::StringArray getInputChannelNames() override { return names ("in", m_spec.inputs); }
    juce::Array<double> getAvailableSampleRates() override { return m_spec.rates; }
    juce::Array<int> getAvailableBufferSizes() override { return m_spec.bufferSizes; }
    int getDefaultBufferSize() override { return m_spec.defaultBufferSize; }

    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate,
                       int bufferSize) override
    {
        // Requests may name more channels than the card has; the surplus bits are dropped, so the
        // active sets hold only channels the spec provides.
        m_inputs = onlyExisting (inputs, m_spec.inputs);
        m_outputs = onlyExisting (outputs, m_spec.outputs);
        m_rate = rate > 0.0 ? rate : m_spec.rates[0];
        m_bufferSize = bufferSize > 0 ? bufferSize : m_spec.defaultBufferSize;
        m_open = true;
        // An empty string is JUCE's sign that opening succeeded.
        return {};
    }
    void close() override { m_open = false; }
    bool isOpen() override { return m_open; }
    void start (juce::AudioIODeviceCallback* callback) override
    {
        // Stored before the callback is told, so isPlaying() is already true inside
        // audioDeviceAboutToStart(), which can read the rate, block size and channels that open()
        // set.
        m_callback = callback;
        if (callback != nullptr)
            callback->audioDeviceAboutToStart (this);
    }
    void stop() override
    {
        // Cleared before the callback hears of it, so a second stop() notifies nobody.
        if (auto* callback = std::exchange (m_callback, nullptr))
            callback->audioDeviceStopped();
    }
    bool isPlaying() override { return m_callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return m_bufferSize; }
    double getCurrentSampleRate() override { return m_rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return m_outputs; }
    juce::BigInteger getActiveInputChannels() const override { return m_inputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** Hands one block of the current buffer size to the started callback, as the card's thread
        would; nothing without one. */
    void runBlock()
    {
        if (m_callback == nullptr)
            return;
        const int inputs = m_inputs.countNumberOfSetBits();
        const int outputs = m_outputs.countNumberOfSetBits();
        // One buffer holds the inputs first and the outputs after them: with 2 inputs and 3
        // outputs, channels 0 and 1 are read and 2 to 4 written. It keeps at least one channel
        // even when none is active.
        juce::AudioBuffer<float> buffer (juce::jmax (1, inputs + outputs), m_bufferSize);
        // A new AudioBuffer's samples are uninitialised; clearing makes the inputs silent.
        buffer.clear();
        std::vector<const float*> in;
        std::vector<float*> out;
        for (int i = 0; i < inputs; ++i)
            in.push_back (buffer.getReadPointer (i));
        for (int o = 0; o < outputs; ++o)
            out.push_back (buffer.getWritePointer (inputs + o));
        // The arrays are packed: with device channels 0 and 2 active, in[1] is channel 2. What the
        // callback writes is discarded with the buffer.
        m_callback->audioDeviceIOCallbackWithContext (in.data(), inputs, out.data(), outputs,
                                                      m_bufferSize, {});
    }

private:
    // Clears every bit from count upwards on its own copy. With bits 0 to 255 set and a count of
    // 8, 248 bits from bit 8 are cleared, leaving 0 to 7. An empty set has highest bit -1 and
    // passes unchanged.
    static juce::BigInteger onlyExisting (juce::BigInteger channels, int count)
    {
        if (channels.getHighestBit() >= count)
            channels.setRange (count, channels.getHighestBit() + 1 - count, false);
        return channels;
    }

    static juce::StringArray names (const juce::String& prefix, int count)
    {
        juce::StringArray list;
        for (int i = 1; i <= count; ++i)
            list.add (prefix + " " + juce::String (i));
        return list;
    }

    const FakeDeviceSpec m_spec;
    juce::BigInteger m_inputs, m_outputs;
    double m_rate = 0.0;
    int m_bufferSize = 0;
    bool m_open = false;
    // Not owned; null means not playing.
    juce::AudioIODeviceCallback* m_callback = nullptr;
};

class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    explicit FakeDeviceType (const FakeDeviceSpec& spec)
        : juce::AudioIODeviceType (spec.typeName), m_spec (spec)
    {
    }

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return {m_spec.name}; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override
    {
        // Matches by name, not by object, so any device carrying the spec's name has index 0.
        return device != nullptr && device->getName() == m_spec.name ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override
    {
        // The caller takes ownership. Both requested names are ignored, as there is one card to
        // create.
        return new FakeAudioDevice (m_spec);
    }

private:
    const FakeDeviceSpec m_spec;
};

/** A device manager whose only device type is the fake card. */
class FakeDeviceManager : public juce::AudioDeviceManager
{
public:
    explicit FakeDeviceManager (const FakeDeviceSpec& spec) : m_spec (spec) {}

    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override
    {
        // The array owns the type. The base version is not called, which keeps the machine's real
        // device types out.
        types.add (new FakeDeviceType (m_spec));
    }

    /** Opens the card with all its channels, as the host does without a saved state. */
    juce::String openDefault() { return initialise (256, 256, nullptr, true); }

private:
    const FakeDeviceSpec m_spec;
};

} // namespace lumox::testing
