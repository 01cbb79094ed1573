// The VST3 component state as a host hands it back: to the component of a prepared, active
// instance and to its controller; the component then processes a block with what it took.

#include "fuzz/FuzzCheck.h"
#include "processor/formats/vst3/VST3Controller.h"
#include "processor/formats/vst3/VST3Processor.h"
#include "support/TempSettingsRoot.h"

// Keeps one component and controller pair for the whole run. Each input is loaded into both as
// state, one block is processed, and the component then gets back the state captured at
// construction, so the next input does not start from this one's component state. Results of
// loading an input are not looked at, as a refusal is a valid outcome; only the restore has to
// succeed.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wunused-parameter")
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <array>
#include <cmath>

using namespace lumox;
using namespace lumox::fuzzing;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
class Instance
{
public:
    static constexpr int blockSize = 512;

    Instance()
    {
        // owned takes over the reference that new created, without adding a second one.
        m_component = owned (new VST3Processor());
        m_component->initialize (nullptr);
        m_controller = owned (new VST3Controller()); // pairs with the newest free component
        m_controller->initialize (nullptr);
        // The setup has to come before activation, and activation before processing starts.
        ProcessSetup setup{kRealtime, kSample32, blockSize, 48000.0};
        m_component->setupProcessing (setup);
        m_component->setActive (true);
        m_component->setProcessing (true);
        // A step of 0.13 radians is about 993 Hz at 48 kHz. The block is filled once and reused
        // for each process call.
        for (auto& channel : m_input)
            for (int i = 0; i < blockSize; ++i)
                channel[(size_t)i] = 0.1f * std::sin (0.13f * (float)i);
        for (int i = 0; i < 2; ++i)
        {
            m_inPointers[(size_t)i] = m_input[(size_t)i].data();
            m_outPointers[(size_t)i] = m_output[(size_t)i].data();
        }
        m_component->getState (&m_genuine);
    }

    void load (const void* data, size_t size)
    {
        // The stream reads the caller's memory in place, so the data must outlive this call.
        MemoryStream stream (const_cast<void*> (data), (TSize)size);
        m_component->setState (&stream);
        // The component's read has moved the position; without the rewind the controller would not
        // start at the first byte.
        stream.seek (0, IBStream::kIBSeekSet, nullptr);
        m_controller->setComponentState (&stream);
    }

    void process()
    {
        AudioBusBuffers in{}, out{};
        in.numChannels = out.numChannels = 2;
        in.channelBuffers32 = m_inPointers.data();
        out.channelBuffers32 = m_outPointers.data();
        // Zeroed, so parameter changes, events and the process context stay null.
        ProcessData data{};
        data.numSamples = blockSize;
        data.symbolicSampleSize = kSample32;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        m_component->process (data);
    }

    /** Back to the state the instance started with. */
    void restore()
    {
        // Writing or an earlier restore left the position past the start.
        m_genuine.seek (0, IBStream::kIBSeekSet, nullptr);
        check (m_component->setState (&m_genuine) == kResultTrue,
               "the genuine component state no longer loads");
    }

private:
    // Declared before the component and controller, so the private settings folder and JUCE are
    // ready when those are created.
    testing::TempSettingsRoot m_settings;
    juce::ScopedJuceInitialiser_GUI m_juce;
    IPtr<VST3Processor> m_component;
    IPtr<VST3Controller> m_controller;
    MemoryStream m_genuine;
    std::array<std::array<float, blockSize>, 2> m_input{}, m_output{};
    std::array<float*, 2> m_inPointers{}, m_outPointers{};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    static auto* instance = new Instance(); // lives for the whole run
    static SilentLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    instance->load (data, size);
    instance->process();
    instance->restore();
    return 0;
}
