#pragma once

// A stand-in for an AAX host: it starts the module through its entry points, collects the
// description, creates instances through the class factory, feeds their process procedure and
// runs AudioSuite passes window by window; it saves and loads an instance's session chunks.

#include "platform/aax/AAX_CHostProcessor.h"
#include "platform/aax/AaxEntryPoints.h"
#include "processor/Lum1770Processor.h"
#include "processor/formats/aax/LumoxAaxProcessor.h"
#include "support/ProcessorDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace lumox::testing
{

/** The module from start to shutdown, with the description it gave. */
class AaxTestModule
{
public:
    AaxTestModule()
    {
        EXPECT_EQ (ACFStartup(), aax::AAX_SUCCESS);
        EXPECT_EQ (ACFRegisterPlugin (&collection), aax::AAX_SUCCESS);
    }

    ~AaxTestModule() { ACFShutdown(); }

    const aax::AaxEffectDescriptor& effect() const { return collection.effects.at (0); }

    /** A new object of the procedure through the class factory. */
    template <typename T> static std::unique_ptr<T> create (aax::AAX_EProcedureKind kind)
    {
        aax::AaxCreateProc creator = nullptr;
        EXPECT_EQ (ACFGetClassFactory (kind, &creator), aax::AAX_SUCCESS);
        return std::unique_ptr<T> (dynamic_cast<T*> (creator()));
    }

    aax::AaxCollection collection;
};

/** One plug-in instance of a component, as the host sets it up. */
class AaxTestInstance
{
public:
    /** An instance of the component at index, from the class factory or, with a factory, around
        a processor the test makes. */
    AaxTestInstance (const AaxTestModule& module, int componentIndex,
                     LumoxAaxProcessor::ProcessorFactory factory = {})
        : m_component (module.effect().components.at ((size_t)componentIndex))
    {
        controller.inputStemFormat = m_component.property (aax::AAX_eProperty_InputStemFormat);
        controller.outputStemFormat = m_component.property (aax::AAX_eProperty_OutputStemFormat);
        if (factory)
            m_glue = std::make_unique<LumoxAaxProcessor> (std::move (factory));
        else
            m_glue =
                AaxTestModule::create<LumoxAaxProcessor> (aax::AAX_eProcedure_EffectParameters);
        EXPECT_EQ (m_glue->Initialize (&controller), aax::AAX_SUCCESS);
        EXPECT_EQ (m_glue->ResetFieldData (3, &m_context.privateData, 8), aax::AAX_SUCCESS);
    }

    LumoxAaxProcessor& glue() { return *m_glue; }
    Lum1770Processor& processor()
    {
        return dynamic_cast<Lum1770Processor&> (*m_glue->getProcessor());
    }

    /** One real-time buffer through the component's process procedure. */
    void process (const juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out)
    {
        const std::int32_t length = in.getNumSamples();
        m_context.audioInputs = in.getArrayOfReadPointers();
        m_context.audioOutputs = out.getArrayOfWritePointers();
        m_context.bufferLength = &length;
        aax::AaxAlgorithmContext* instances[] = {&m_context};
        m_component.processProc (instances, 1);
    }

    /** The AudioSuite host processor of this instance, initialised. */
    std::unique_ptr<aax::AAX_CHostProcessor> createHostProcessor()
    {
        auto host =
            AaxTestModule::create<aax::AAX_CHostProcessor> (aax::AAX_eProcedure_HostProcessor);
        EXPECT_EQ (host->Initialize (m_glue.get()), aax::AAX_SUCCESS);
        return host;
    }

    aax::AaxController controller;

private:
    const aax::AaxComponentDescriptor& m_component;
    std::unique_ptr<LumoxAaxProcessor> m_glue;
    aax::AaxAlgorithmContext m_context;
};

/** One chunk as a host keeps it in a session. */
struct SavedChunk
{
    aax::AAX_CTypeID id = 0;
    std::vector<char> bytes;
};

/** Every chunk of the instance, as a host saves a session: the chunk list, then for each chunk
    its size and the chunk itself. */
inline std::vector<SavedChunk> saveChunks (aax::AAX_CEffectParameters& effect)
{
    std::int32_t count = 0;
    EXPECT_EQ (effect.GetNumberOfChunks (&count), aax::AAX_SUCCESS);
    std::vector<SavedChunk> chunks ((size_t)count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        auto& saved = chunks[(size_t)i];
        EXPECT_EQ (effect.GetChunkIDFromIndex (i, &saved.id), aax::AAX_SUCCESS);
        std::uint32_t size = 0;
        EXPECT_EQ (effect.GetChunkSize (saved.id, &size), aax::AAX_SUCCESS);
        saved.bytes.resize (size);
        aax::AAX_SPlugInChunk chunk;
        chunk.fSize = size;
        chunk.fData = saved.bytes.data();
        EXPECT_EQ (effect.GetChunk (saved.id, &chunk), aax::AAX_SUCCESS);
        EXPECT_EQ (chunk.fChunkID, saved.id);
        saved.bytes.resize (chunk.fSize);
    }
    return chunks;
}

/** Hands a saved chunk back, as a host loads a session. */
inline aax::AAX_Result loadChunk (aax::AAX_CEffectParameters& effect, const SavedChunk& saved)
{
    aax::AAX_SPlugInChunk chunk;
    chunk.fChunkID = saved.id;
    chunk.fSize = (std::uint32_t)saved.bytes.size();
    chunk.fData = const_cast<char*> (saved.bytes.data());
    return effect.SetChunk (saved.id, &chunk);
}

/** Channel pointers of a buffer in an array of exactly its channel count, so that reading past
    the count is caught by the address sanitizer. */
inline std::vector<const float*> readPointers (const juce::AudioBuffer<float>& buffer, int start)
{
    std::vector<const float*> pointers;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        pointers.push_back (buffer.getReadPointer (c, start));
    return pointers;
}

inline std::vector<float*> writePointers (juce::AudioBuffer<float>& buffer, int start)
{
    std::vector<float*> pointers;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        pointers.push_back (buffer.getWritePointer (c, start));
    return pointers;
}

/** A whole analysis pass over the signal, in windows of at most windowSize samples. */
inline void analyse (aax::AAX_CHostProcessor& host, const juce::AudioBuffer<float>& signal,
                     int windowSize)
{
    EXPECT_EQ (host.PreAnalyze(), aax::AAX_SUCCESS);
    for (int start = 0; start < signal.getNumSamples(); start += windowSize)
    {
        std::int32_t window = juce::jmin (windowSize, signal.getNumSamples() - start);
        const auto inputs = readPointers (signal, start);
        EXPECT_EQ (host.AnalyzeAudio (inputs.data(), (std::int32_t)inputs.size(), &window),
                   aax::AAX_SUCCESS);
    }
    EXPECT_EQ (host.PostAnalyze(), aax::AAX_SUCCESS);
}

/** A whole render pass from the signal into out, in windows of at most windowSize samples. */
inline void render (aax::AAX_CHostProcessor& host, const juce::AudioBuffer<float>& signal,
                    juce::AudioBuffer<float>& out, int windowSize)
{
    EXPECT_EQ (host.PreRender(), aax::AAX_SUCCESS);
    for (int start = 0; start < signal.getNumSamples(); start += windowSize)
    {
        const std::int32_t length = juce::jmin (windowSize, signal.getNumSamples() - start);
        std::int32_t window = length;
        const auto inputs = readPointers (signal, start);
        const auto outputs = writePointers (out, start);
        EXPECT_EQ (host.RenderAudio (inputs.data(), (std::int32_t)inputs.size(), outputs.data(),
                                     (std::int32_t)outputs.size(), &window),
                   aax::AAX_SUCCESS);
        EXPECT_EQ (window, length);
    }
    EXPECT_EQ (host.PostRender(), aax::AAX_SUCCESS);
}

/** Seconds of the source at 48 kHz on the sounding channels (every channel when the list is
    empty), silence on the others. */
inline juce::AudioBuffer<float> makeSignal (int numChannels, double seconds,
                                            const AudioSource& source,
                                            std::vector<int> soundingChannels = {})
{
    juce::AudioBuffer<float> buffer (numChannels, (int)(seconds * 48000.0));
    buffer.clear();
    for (int c = 0; c < numChannels; ++c)
    {
        const bool sounding = soundingChannels.empty() ||
                              std::find (soundingChannels.begin(), soundingChannels.end(), c) !=
                                  soundingChannels.end();
        if (!sounding)
            continue;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, source (i, c));
    }
    return buffer;
}

} // namespace lumox::testing
