// The VST3 component and controller in-process, driven as a VST3 host drives them.

#include "processor/formats/vst3/VST3Processor.h"
#include "processor/Lum1770Processor.h"
#include "processor/formats/vst3/VST3Controller.h"
#include "support/TempSettingsRoot.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wunused-parameter")
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <thread>
#include <utility>

using namespace lumox;
using namespace lumox::testing;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
/** Reference counting for the host-side test objects. */
#define LUMOX_TEST_UNKNOWN(Interface)                                                              \
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override                        \
    {                                                                                              \
        if (FUnknownPrivate::iidEqual (iid, Interface::iid) ||                                     \
            FUnknownPrivate::iidEqual (iid, FUnknown::iid))                                        \
        {                                                                                          \
            *obj = this;                                                                           \
            return kResultOk;                                                                      \
        }                                                                                          \
        *obj = nullptr;                                                                            \
        return kNoInterface;                                                                       \
    }                                                                                              \
    uint32 PLUGIN_API addRef() override                                                            \
    {                                                                                              \
        return 1;                                                                                  \
    }                                                                                              \
    uint32 PLUGIN_API release() override                                                           \
    {                                                                                              \
        return 1;                                                                                  \
    }

/** One parameter's points of a block. */
struct Queue : IParamValueQueue
{
    Queue (ParamID parameter, std::vector<double> points) : id (parameter), values (points) {}
    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return (int32)values.size(); }
    tresult PLUGIN_API getPoint (int32 index, int32& offset, ParamValue& value) override
    {
        offset = index;
        value = values[(size_t)index];
        return kResultTrue;
    }
    tresult PLUGIN_API addPoint (int32, ParamValue, int32&) override { return kResultFalse; }
    LUMOX_TEST_UNKNOWN (IParamValueQueue)
    ParamID id;
    std::vector<double> values;
};

struct Changes : IParameterChanges
{
    int32 PLUGIN_API getParameterCount() override { return (int32)queues.size(); }
    IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return &queues[(size_t)index];
    }
    IParamValueQueue* PLUGIN_API addParameterData (const ParamID&, int32&) override
    {
        return nullptr;
    }
    LUMOX_TEST_UNKNOWN (IParameterChanges)
    std::vector<Queue> queues;
};

/** The attributes of a message: integers only. */
struct Attributes : IAttributeList
{
    tresult PLUGIN_API setInt (AttrID id, int64 value) override
    {
        ints[id] = value;
        return kResultOk;
    }
    tresult PLUGIN_API getInt (AttrID id, int64& value) override
    {
        const auto found = ints.find (id);
        if (found == ints.end())
            return kResultFalse;
        value = found->second;
        return kResultOk;
    }
    tresult PLUGIN_API setFloat (AttrID, double) override { return kResultFalse; }
    tresult PLUGIN_API getFloat (AttrID, double&) override { return kResultFalse; }
    tresult PLUGIN_API setString (AttrID, const TChar*) override { return kResultFalse; }
    tresult PLUGIN_API getString (AttrID, TChar*, uint32) override { return kResultFalse; }
    tresult PLUGIN_API setBinary (AttrID, const void*, uint32) override { return kResultFalse; }
    tresult PLUGIN_API getBinary (AttrID, const void*&, uint32&) override { return kResultFalse; }
    LUMOX_TEST_UNKNOWN (IAttributeList)
    std::map<std::string, int64> ints;
};

struct Message : IMessage
{
    FIDString PLUGIN_API getMessageID() override { return id.c_str(); }
    void PLUGIN_API setMessageID (FIDString text) override { id = text; }
    IAttributeList* PLUGIN_API getAttributes() override { return &attributes; }
    LUMOX_TEST_UNKNOWN (IMessage)
    std::string id;
    Attributes attributes;
};

/** A host's view of one chunk inside its preset file: positions are those of the file, reads end
    at the chunk's end, seeking outside the chunk is refused and nothing can be written. */
struct ChunkWindow : IBStream
{
    ChunkWindow (const char* file, int64 begin, int64 end)
        : bytes (file), position (begin), first (begin), last (end)
    {
    }
    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto count = (int32)juce::jlimit ((int64)0, last - position, (int64)numBytes);
        std::memcpy (buffer, bytes + position, (size_t)count);
        position += count;
        if (numBytesRead != nullptr)
            *numBytesRead = count;
        return kResultOk;
    }
    tresult PLUGIN_API write (void*, int32, int32*) override { return kResultFalse; }
    tresult PLUGIN_API seek (int64 offset, int32 mode, int64* result) override
    {
        const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : last;
        if (base + offset < first || base + offset > last)
            return kInvalidArgument;
        position = base + offset;
        if (result != nullptr)
            *result = position;
        return kResultOk;
    }
    tresult PLUGIN_API tell (int64* result) override
    {
        *result = position;
        return kResultOk;
    }
    LUMOX_TEST_UNKNOWN (IBStream)
    const char* bytes;
    int64 position, first, last;
};

/** A host's stream that takes only the first bytes written to it, answering each write with
    what it took. */
struct ShortStream : IBStream
{
    explicit ShortStream (int32 room) : left (room) {}
    tresult PLUGIN_API read (void*, int32, int32*) override { return kResultFalse; }
    tresult PLUGIN_API write (void*, int32 numBytes, int32* numBytesWritten) override
    {
        const auto taken = juce::jmin (left, numBytes);
        left -= taken;
        if (numBytesWritten != nullptr)
            *numBytesWritten = taken;
        return taken > 0 ? kResultOk : kResultFalse;
    }
    tresult PLUGIN_API seek (int64, int32, int64*) override { return kResultFalse; }
    tresult PLUGIN_API tell (int64*) override { return kResultFalse; }
    LUMOX_TEST_UNKNOWN (IBStream)
    int32 left;
};

/** The host's side of the controller: the edits it was sent. */
struct EditRecorder : IComponentHandler
{
    tresult PLUGIN_API beginEdit (ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (ParamID id, ParamValue value) override
    {
        edits.emplace_back ((int)id, (float)value);
        return kResultOk;
    }
    tresult PLUGIN_API endEdit (ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32) override
    {
        restarts.push_back (std::this_thread::get_id());
        return kResultOk;
    }
    LUMOX_TEST_UNKNOWN (IComponentHandler)
    std::vector<std::pair<int, float>> edits;
    std::vector<std::thread::id> restarts; // the threads restarts came on
};

/** The host's side of a block's parameter outputs: every point, by parameter. */
struct OutputChanges : IParameterChanges
{
    struct PointQueue : IParamValueQueue
    {
        ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return (int32)points->size(); }
        tresult PLUGIN_API getPoint (int32, int32&, ParamValue&) override { return kResultFalse; }
        tresult PLUGIN_API addPoint (int32, ParamValue value, int32& index) override
        {
            index = (int32)points->size();
            points->push_back (value);
            return kResultTrue;
        }
        LUMOX_TEST_UNKNOWN (IParamValueQueue)
        ParamID id = 0;
        std::vector<double>* points = nullptr;
    };

    int32 PLUGIN_API getParameterCount() override { return (int32)queues.size(); }
    IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return &queues[(size_t)index];
    }
    IParamValueQueue* PLUGIN_API addParameterData (const ParamID& id, int32& index) override
    {
        index = (int32)queues.size();
        auto& queue = queues.emplace_back();
        queue.id = id;
        queue.points = &points[id];
        return &queue;
    }
    LUMOX_TEST_UNKNOWN (IParameterChanges)
    std::deque<PointQueue> queues;
    std::map<ParamID, std::vector<double>> points;
};

/** A block of audio for the component, channels x samples. */
struct Block
{
    Block (int channels, int samples)
        : input ((size_t)channels, std::vector<float> ((size_t)samples)),
          output ((size_t)channels, std::vector<float> ((size_t)samples, 7.0f))
    {
        for (int c = 0; c < channels; ++c)
        {
            for (int i = 0; i < samples; ++i)
                input[(size_t)c][(size_t)i] = 0.25f * std::sin (0.05f * (float)(i + 100 * c));
            inPointers.push_back (input[(size_t)c].data());
            outPointers.push_back (output[(size_t)c].data());
        }
        inBus.numChannels = outBus.numChannels = channels;
        inBus.channelBuffers32 = inPointers.data();
        outBus.channelBuffers32 = outPointers.data();
        data.numSamples = samples;
        data.symbolicSampleSize = kSample32;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
    }

    std::vector<std::vector<float>> input, output;
    std::vector<float*> inPointers, outPointers;
    AudioBusBuffers inBus{}, outBus{};
    ProcessData data{};
};

struct VST3ProcessorTest : ::testing::Test
{
    VST3ProcessorTest()
    {
        component = owned (new VST3Processor());
        component->initialize (nullptr);
    }
    ~VST3ProcessorTest() override
    {
        component->terminate();
        component = nullptr;
    }

    Lum1770Processor& processor()
    {
        return dynamic_cast<Lum1770Processor&> (component->getProcessor());
    }

    std::string busName (BusDirection direction)
    {
        BusInfo info{};
        component->getBusInfo (kAudio, direction, 0, info);
        return juce::String (
                   juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*)info.name))
            .toStdString();
    }

    bool arrange (SpeakerArrangement in, SpeakerArrangement out)
    {
        return component->setBusArrangements (&in, 1, &out, 1) == kResultTrue;
    }

    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    IPtr<VST3Processor> component;
};
} // namespace

TEST_F (VST3ProcessorTest, BusArrangementsRenameTheBusesAndPrepareOnlyWhatWasAccepted)
{
    EXPECT_TRUE (arrange (SpeakerArr::k51, SpeakerArr::k51));
    EXPECT_EQ (busName (kInput), "5.1 In");
    EXPECT_EQ (busName (kOutput), "5.1 Out");
    EXPECT_EQ (processor().inputSpeakerArrangement, "5.1");
    EXPECT_EQ (processor().getTotalNumInputChannels(), 6);

    // Four channels: not a layout of the meter; from 5.1 the buses fall back to stereo.
    EXPECT_TRUE (arrange (SpeakerArr::k40Music, SpeakerArr::k40Music));
    EXPECT_EQ (busName (kInput), "Stereo In");
    EXPECT_EQ (processor().getTotalNumInputChannels(), 4);

    // Refused while stereo: the processor keeps what it was prepared with.
    EXPECT_TRUE (arrange (SpeakerArr::kStereo, SpeakerArr::kStereo));
    EXPECT_FALSE (arrange (SpeakerArr::k40Music, SpeakerArr::k40Music));
    EXPECT_EQ (processor().getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor().inputSpeakerArrangement, "Stereo");

    SpeakerArrangement two[] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    EXPECT_EQ (component->setBusArrangements (two, 2, two, 1), kResultFalse);
}

TEST_F (VST3ProcessorTest, ProcessCopiesUpToTenChannelsAndAppliesTheLastPointOfAutomatableIds)
{
    ProcessSetup setup{kRealtime, kSample32, 512, 0.0};
    component->setupProcessing (setup);
    EXPECT_EQ (processor().getSampleRate(), 44100.0); // a host that gives no rate

    Changes changes;
    changes.queues.emplace_back (5, std::vector<double>{0.2, 0.5, 0.7});
    changes.queues.emplace_back (0x62706173, std::vector<double>{0.9}); // 'bpas'
    changes.queues.emplace_back (9001, std::vector<double>{1.0});       // a global setting
    const float globalBefore = processor().getParameterValue (9001);

    Block block (12, 256);
    block.data.inputParameterChanges = &changes;
    EXPECT_EQ (component->process (block.data), kResultTrue);
    EXPECT_FLOAT_EQ (processor().getParameterValue (5), 0.7f);
    EXPECT_EQ (processor().getParameterValue (9001), globalBefore);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ (block.output[(size_t)c][10], c < 10 ? block.input[(size_t)c][10] : 7.0f) << c;
}

// A block with a bus whose buffers are missing passes no audio and still takes its automation.
TEST_F (VST3ProcessorTest, ABlockWithMissingChannelBuffersPassesNoAudio)
{
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    component->setupProcessing (setup);
    const auto withOutput = [] (Block& block) { block.outPointers[1] = nullptr; };
    const auto withInput = [] (Block& block) { block.inPointers[0] = nullptr; };
    const auto withoutBus = [] (Block& block) { block.inBus.channelBuffers32 = nullptr; };
    const std::function<void (Block&)> faults[] = {withOutput, withInput, withoutBus};
    for (size_t f = 0; f < std::size (faults); ++f)
    {
        SCOPED_TRACE (f);
        Changes changes;
        changes.queues.emplace_back (5, std::vector<double>{0.1 * (double)(f + 1)});
        Block block (2, 256);
        faults[f](block);
        block.data.inputParameterChanges = &changes;
        EXPECT_EQ (component->process (block.data), kResultTrue);
        EXPECT_FLOAT_EQ (processor().getParameterValue (5), 0.1f * (float)(f + 1));
        EXPECT_EQ (block.output[0][10], 7.0f);
    }
}

// A save the host's stream does not take whole is a failed save, and a stream that is not there
// a wrong call; a controller without a processor takes no state.
TEST_F (VST3ProcessorTest, ASaveTheStreamDoesNotTakeWholeFails)
{
    EXPECT_EQ (component->getState (nullptr), kInvalidArgument);
    for (const int32 room : {0, 6, 8 + 4 * 10})
    {
        ShortStream stream (room);
        EXPECT_EQ (component->getState (&stream), kResultFalse) << room;
    }
    MemoryStream whole;
    EXPECT_EQ (component->getState (&whole), kResultTrue);

    IPtr<VST3Controller> paired = owned (new VST3Controller());
    IPtr<VST3Controller> alone = owned (new VST3Controller());
    ASSERT_EQ (alone->getProcessorId(), 0);
    whole.seek (0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ (alone->setComponentState (&whole), kResultFalse);
    whole.seek (0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ (paired->setComponentState (&whole), kResultOk);
}

TEST_F (VST3ProcessorTest, TheComponentStateHoldsTheSetAndEveryParameter)
{
    auto& p = processor();
    p.setParameterWithUndo (5, 0.3f, false, false, false);
    p.setParameterWithUndo (60, 0.6f, false, false, false);
    MemoryStream stream;
    ASSERT_EQ (component->getState (&stream), kResultTrue);
    EXPECT_EQ (stream.getSize(), 368);

    IPtr<VST3Processor> other = owned (new VST3Processor());
    auto& q = dynamic_cast<Lum1770Processor&> (other->getProcessor());
    stream.seek (0, IBStream::kIBSeekSet, nullptr); // hosts hand the stream at the chunk
    ASSERT_EQ (other->setState (&stream), kResultTrue);
    EXPECT_FLOAT_EQ (q.getParameterValue (5), 0.3f);
    EXPECT_FLOAT_EQ (q.getParameterValue (60), 0.6f);

    // Cut after 40 values: what was read is applied, the rest stays, and the answer is false.
    MemoryStream cut (stream.getData(), 8 + 40 * 4);
    q.setParameterWithUndo (5, 0.9f, false, false, false);
    q.setParameterWithUndo (60, 0.1f, false, false, false);
    EXPECT_EQ (other->setState (&cut), kResultFalse);
    EXPECT_FLOAT_EQ (q.getParameterValue (5), 0.3f);
    EXPECT_FLOAT_EQ (q.getParameterValue (60), 0.1f);
}

// A restored session is no edit: Undo after it changes nothing.
TEST_F (VST3ProcessorTest, UndoAfterARestoreChangesNothing)
{
    auto& p = processor();
    p.setParameterWithUndo (5, 0.3f, false, false, false);
    MemoryStream saved;
    ASSERT_EQ (component->getState (&saved), kResultTrue);
    p.setParameterWithUndo (5, 0.8f, false, false, false);
    saved.seek (0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ (component->setState (&saved), kResultTrue);
    EXPECT_FLOAT_EQ (p.getParameterValue (5), 0.3f);
    EXPECT_FALSE (p.undoParameterChange());
    EXPECT_FLOAT_EQ (p.getParameterValue (5), 0.3f);
}

TEST_F (VST3ProcessorTest, TheComponentStateIsReadAndWrittenWhereTheHostsStreamStands)
{
    processor().setParameterWithUndo (5, 0.3f, false, false, false);
    processor().setParameterWithUndo (60, 0.6f, false, false, false);

    // A host's preset file: its header and chunk list, the component's chunk, its next chunk.
    const std::string header = "host header, chunk list:";
    const std::string trailer = "the controller's chunk";
    MemoryStream file;
    file.write ((void*)header.data(), (int32)header.size(), nullptr);
    ASSERT_EQ (component->getState (&file), kResultTrue);
    int64 chunkEnd = 0;
    file.tell (&chunkEnd);
    const auto chunkStart = (int64)header.size();
    ASSERT_EQ (chunkEnd - chunkStart, 368);
    file.write ((void*)trailer.data(), (int32)trailer.size(), nullptr);
    const std::string saved (file.getData(), (size_t)file.getSize());
    EXPECT_EQ (saved.substr (0, header.size()), header);
    EXPECT_EQ (saved.substr ((size_t)chunkEnd), trailer);

    // The component and the controller each read it from the file positioned at the chunk and
    // from a window onto the chunk alone.
    IPtr<VST3Processor> other = owned (new VST3Processor());
    auto& q = dynamic_cast<Lum1770Processor&> (other->getProcessor());
    IPtr<VST3Controller> controller = owned (new VST3Controller());
    controller->initialize (nullptr);
    struct Reader
    {
        std::function<tresult (IBStream*)> read;
        std::function<float()> value5;
    };
    const Reader readers[] = {
        {[&] (IBStream* s) { return other->setState (s); },
         [&] { return q.getParameterValue (5); }},
        {[&] (IBStream* s) { return controller->setComponentState (s); },
         [&] { return (float)controller->getParamNormalized (5); }},
    };
    for (const auto& reader : readers)
    {
        file.seek (chunkStart, IBStream::kIBSeekSet, nullptr);
        ChunkWindow window (saved.data(), chunkStart, chunkEnd);
        for (IBStream* stream : {(IBStream*)&file, (IBStream*)&window})
        {
            SCOPED_TRACE (&reader == readers ? "component" : "controller");
            q.setParameterWithUndo (5, 0.9f, false, false, false);
            controller->setParamNormalized (5, 0.9);
            ASSERT_EQ (reader.read (stream), kResultOk);
            EXPECT_FLOAT_EQ (reader.value5(), 0.3f);
            int64 position = 0;
            stream->tell (&position);
            EXPECT_EQ (position, chunkEnd); // the host reads its next chunk from here
        }
    }
    EXPECT_FLOAT_EQ (q.getParameterValue (60), 0.6f);
    EXPECT_EQ (std::string (file.getData(), (size_t)file.getSize()), saved);
    controller->terminate();
}

TEST_F (VST3ProcessorTest, TheHostsFrameRateReachesTheProcessorWithItsPullDown)
{
    struct Case
    {
        uint32 fps;
        uint32 flags;
        int code;
    };
    const Case cases[] = {
        {24, FrameRate::kPullDownRate, 0},
        {24, 0, 1},
        {25, 0, 2},
        {30, FrameRate::kPullDownRate | FrameRate::kDropRate, 3},
        {30, FrameRate::kPullDownRate, 4},
        {30, FrameRate::kDropRate, 5},
        {30, 0, 6},
    };
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    component->setupProcessing (setup);
    component->setActive (true);
    for (const auto& c : cases)
    {
        ProcessContext context{};
        context.state = ProcessContext::kPlaying | ProcessContext::kSmpteValid;
        context.sampleRate = 48000.0;
        context.frameRate.framesPerSecond = c.fps;
        context.frameRate.flags = c.flags;
        Block block (2, 64);
        block.data.processContext = &context;
        component->process (block.data); // the first block only activates the play head
        component->process (block.data);
        EXPECT_EQ (processor().getTimecodeFrameRateIndex(), c.code) << c.fps << " " << c.flags;
    }
}

TEST_F (VST3ProcessorTest, ControllersPairWithTheirOwnProcessorAndOutliveIt)
{
    // Two components first, then their controllers: each takes the oldest free processor.
    IPtr<VST3Processor> second = owned (new VST3Processor());
    IPtr<VST3Controller> first = owned (new VST3Controller());
    IPtr<VST3Controller> later = owned (new VST3Controller());
    EXPECT_EQ (first->getProcessorId(), component->getProcessorId());
    EXPECT_EQ (later->getProcessorId(), second->getProcessorId());

    // The component's message after the host connected a pair is what counts.
    Message message;
    message.setMessageID (VST3Processor::pairMessageId);
    message.attributes.setInt ("id", second->getProcessorId());
    EXPECT_EQ (first->notify (&message), kResultOk);
    EXPECT_EQ (first->getProcessorId(), second->getProcessorId());

    first->initialize (nullptr);
    EXPECT_GT (first->getParameterCount(), 80);
    second = nullptr; // the processor goes before its controller
    EXPECT_FALSE (first->withProcessor ([] (OxJuceProcessorBase&) {}));
    EXPECT_EQ (first->terminate(), kResultOk);
}

// A host may make the controller first: it publishes the parameters, and hears the processor's
// changes, once the host has connected it with its component.
TEST_F (VST3ProcessorTest, AControllerMadeBeforeItsProcessorPublishesOnceConnected)
{
    IPtr<VST3Controller> taken = owned (new VST3Controller()); // holds the fixture's component
    IPtr<VST3Controller> controller = owned (new VST3Controller());
    controller->initialize (nullptr);
    EXPECT_EQ (controller->getParameterCount(), 0);
    IPtr<VST3Processor> later = owned (new VST3Processor());
    later->initialize (nullptr);

    Message message;
    message.setMessageID (VST3Processor::pairMessageId);
    message.attributes.setInt ("id", later->getProcessorId());
    ASSERT_EQ (controller->notify (&message), kResultOk);
    EXPECT_GT (controller->getParameterCount(), 80);
    EditRecorder host;
    controller->setComponentHandler (&host);
    dynamic_cast<Lum1770Processor&> (later->getProcessor())
        .setParameterWithUndo (5, 0.375f, true, false, false);
    ASSERT_FALSE (host.edits.empty());
    EXPECT_EQ (host.edits.back(), std::make_pair (5, 0.375f));
    controller->terminate();
    later->terminate();
}

// A change that asks the host to read the component again, made on the audio thread (a preset
// stepped by automation), reaches the host on the host's thread.
TEST_F (VST3ProcessorTest, RestartsReachTheHostOnItsOwnThread)
{
    IPtr<VST3Controller> controller = owned (new VST3Controller());
    controller->initialize (nullptr); // this thread is the host's message thread
    EditRecorder host;
    controller->setComponentHandler (&host);
    std::thread ([&] { processor().updateHostDisplay(); }).join();
    EXPECT_TRUE (host.restarts.empty());
    for (int i = 0; i < 300 && host.restarts.empty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_EQ (host.restarts.size(), 1u) << "a restart on the host's thread within 3 s";
    EXPECT_EQ (host.restarts[0], std::this_thread::get_id());

    processor().updateHostDisplay(); // on the host's thread: at once
    EXPECT_EQ (host.restarts.size(), 2u);
    controller->terminate();
}

TEST_F (VST3ProcessorTest, EditsOffTheHostsThreadReachTheHostAsParameterOutputs)
{
    IPtr<VST3Controller> controller = owned (new VST3Controller());
    controller->initialize (nullptr); // this thread is the host's message thread
    ASSERT_EQ (controller->getProcessorId(), component->getProcessorId());
    EditRecorder host;
    controller->setComponentHandler (&host);
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    component->setupProcessing (setup);
    host.edits.clear(); // the preparation told the host every value

    controller->audioProcessorParameterChanged (&processor(), 70, 0.5f);
    ASSERT_EQ (host.edits.size(), 1u); // on the host's thread: an edit at once

    // The audio thread and the module's own message thread write at the same time; none of it
    // may reach the component handler, all of it comes out of the next blocks in order.
    constexpr int threads = 4;
    constexpr int editsPerThread = 400;
    std::atomic<int> waiting{threads};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back (
            [&, t]
            {
                for (--waiting; waiting > 0;)
                    std::this_thread::yield();
                for (int i = 1; i <= editsPerThread; ++i)
                    controller->audioProcessorParameterChanged (&processor(), 66 + t,
                                                                (float)i / (float)editsPerThread);
            });
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ (host.edits.size(), 1u);

    OutputChanges outputs;
    for (int block = 0; block < 3; ++block)
    {
        Block audio (2, 512);
        audio.data.outputParameterChanges = &outputs;
        ASSERT_EQ (component->process (audio.data), kResultTrue);
    }
    for (int t = 0; t < threads; ++t)
    {
        SCOPED_TRACE (t);
        const auto& points = outputs.points[(ParamID)(66 + t)];
        ASSERT_FALSE (points.empty());
        EXPECT_TRUE (std::is_sorted (points.begin(), points.end()));
        EXPECT_EQ (points.back(), 1.0); // whatever a full queue folds, the host ends on the last
    }
    controller->terminate();
}

namespace
{
/** One block of silence with these parameter points and, when given, outputs and context. */
void processBlock (VST3Processor& component, std::vector<Queue> queues,
                   OutputChanges* outputs = nullptr, ProcessContext* context = nullptr)
{
    Changes changes;
    changes.queues = std::move (queues);
    Block block (2, 512);
    block.data.inputParameterChanges = &changes;
    block.data.outputParameterChanges = outputs;
    block.data.processContext = context;
    component.process (block.data);
}

/** The first host-visible automatable id that read-only sets change. */
int firstPresetId (OxJuceProcessorBase& p)
{
    for (int id = 0; id < p.getAutomatableCount(); ++id)
        if (!p.isParameterExcludedFromPresets (id) && p.isParameterExposedToHost (id))
            return id;
    return -1;
}
} // namespace

// Host automation of the last split moves the splits before it, changes made on the audio
// thread, while the host's thread is inside the module with the processor (as when it builds the
// window): the block returns without waiting for the host's thread.
TEST_F (VST3ProcessorTest, ABlockWithDependentChangesNeverWaitsForTheHostsThread)
{
    IPtr<VST3Controller> controller = owned (new VST3Controller());
    controller->initialize (nullptr);
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    component->setupProcessing (setup);
    std::atomic<bool> inside{false}, blockDone{false}, sawBlockDone{false}, finished{false};
    const auto waitFor = [] (const std::atomic<bool>& flag)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (!flag && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    };
    std::thread host (
        [&]
        {
            SharedFilterHolder::getInstance().withProcessor (component->getProcessorId(),
                                                             [&] (OxJuceProcessorBase&)
                                                             {
                                                                 inside = true;
                                                                 waitFor (blockDone);
                                                                 sawBlockDone = blockDone.load();
                                                             });
            finished = true;
        });
    std::thread audio (
        [&]
        {
            waitFor (inside);
            processBlock (*component, {Queue (12, {1.0})});
            blockDone = true;
        });
    // The host's thread takes JUCE's lock through this thread's message loop.
    while (!finished)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    host.join();
    audio.join();
    EXPECT_TRUE (inside);
    EXPECT_TRUE (sawBlockDone) << "the block waited until the host's thread left the module";
    controller->terminate();
}

TEST_F (VST3ProcessorTest, AQueuedValueOlderThanAnEditIsNeitherAppliedNorReported)
{
    IPtr<VST3Controller> controller = owned (new VST3Controller());
    controller->initialize (nullptr); // this thread is the host's message thread
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    component->setupProcessing (setup);
    auto& p = processor();
    const int id = firstPresetId (p);
    ASSERT_GE (id, 0);
    const float edited = p.getReadOnlySet (0).values[id]; // what every edit below sets
    const float before = edited < 0.5f ? 0.75f : 0.25f;
    const float queued = edited < 0.5f ? 0.875f : 0.125f;
    p.setParameterWithUndo (id, edited, false, false, false);
    MemoryStream state;
    ASSERT_EQ (component->getState (&state), kResultTrue);

    struct Case
    {
        const char* edit;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"state load",
         [&]
         {
             state.seek (0, IBStream::kIBSeekSet, nullptr);
             component->setState (&state);
         }},
        {"preset", [&] { p.loadReadOnlyParameterSet (0, id, id + 1); }},
        {"user edit", [&] { p.setParameterWithUndo (id, edited, true, false, false); }},
        {"host edit between blocks", [&] { controller->setParamNormalized ((ParamID)id, edited); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.edit);
        p.setParameterWithUndo (id, before, false, false, false);
        processBlock (*component, {});
        // Before the edit the host queued a value for its next block, and the processor, on its
        // own message thread, a value for the host.
        std::thread ([&] { controller->audioProcessorParameterChanged (&p, id, queued); }).join();
        c.make();
        ASSERT_FLOAT_EQ (p.getParameterValue (id), edited);

        OutputChanges outputs;
        processBlock (*component, {Queue ((ParamID)id, {queued})}, &outputs);
        EXPECT_FLOAT_EQ (p.getParameterValue (id), edited);
        EXPECT_EQ (outputs.points.count ((ParamID)id), 0u);

        // A value the host queues for a later block is automation again.
        processBlock (*component, {Queue ((ParamID)id, {queued})});
        EXPECT_FLOAT_EQ (p.getParameterValue (id), queued);
    }
    controller->terminate();
}

TEST_F (VST3ProcessorTest, WhileTheTransportPlaysTheBlocksValuesOutrankTheControllers)
{
    IPtr<VST3Controller> controller = owned (new VST3Controller());
    controller->initialize (nullptr);
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    component->setupProcessing (setup);
    component->setActive (true);
    constexpr ParamID id = 5;
    ProcessContext context{};
    context.sampleRate = 48000.0;
    struct Case
    {
        bool playing;
        float after;
    };
    // A host mirrors its automation on the controller later than it plays it: while it plays,
    // the value that came with the block stays. Stopped, the controller's value is the host's.
    for (const Case c : {Case{true, 0.625f}, Case{false, 0.25f}})
    {
        context.state = c.playing ? ProcessContext::kPlaying : 0;
        for (int block = 0; block < 2; ++block) // the first block only activates the play head
            processBlock (*component, {Queue (id, {0.625})}, nullptr, &context);
        ASSERT_FLOAT_EQ (processor().getParameterValue (id), 0.625f);
        controller->setParamNormalized (id, 0.25);
        EXPECT_FLOAT_EQ (processor().getParameterValue (id), c.after) << "playing " << c.playing;
    }

    // Processing stopped mid-play: no block comes to outrank the controller, whose value is the
    // host's from then on, in the saved state too.
    context.state = ProcessContext::kPlaying;
    for (int block = 0; block < 2; ++block)
        processBlock (*component, {Queue (id, {0.625})}, nullptr, &context);
    component->setProcessing (false);
    controller->setParamNormalized (id, 0.25);
    EXPECT_FLOAT_EQ (processor().getParameterValue (id), 0.25f);
    MemoryStream state;
    ASSERT_EQ (component->getState (&state), kResultTrue);
    float saved = 0.0f;
    std::memcpy (&saved, state.getData() + 8 + 4 * id, sizeof (saved));
    EXPECT_FLOAT_EQ (saved, 0.25f);

    // A host that simply stops calling process mid-play: once no block has come for a while,
    // the controller's value is the host's again.
    component->setProcessing (true);
    for (int block = 0; block < 2; ++block)
        processBlock (*component, {Queue (id, {0.625})}, nullptr, &context);
    controller->setParamNormalized (id, 0.25);
    ASSERT_FLOAT_EQ (processor().getParameterValue (id), 0.625f);
    std::this_thread::sleep_for (
        std::chrono::milliseconds (OxJuceProcessorBase::blocksEndAfterMs + 100));
    controller->setParamNormalized (id, 0.25);
    EXPECT_FLOAT_EQ (processor().getParameterValue (id), 0.25f);
    controller->terminate();
}
