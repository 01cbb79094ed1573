/*
 * Drives a plug-in binary through the VST2 C interface: it loads the shared library, asks the
 * entry point for an effect and then works through that effect's function pointers. The
 * constructor completes the start-up, so blocks and chunks can follow in whatever order the caller
 * likes. The sample counter carries over between calls to play, which keeps the tone continuous
 * across chunk loads.
 */
#pragma once

// The built plug-in module loaded as a VST2 host loads it: opened, given a rate and block size,
// switched on, and fed stereo blocks of a tone through processReplacing.

#include "fuzz/FuzzCheck.h"

#include <juce_core/juce_core.h>

#include <dlfcn.h>

#include <array>
#include <cmath>

namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
} // namespace Vst2

namespace lumox::fuzzing
{

class Vst2Module
{
public:
    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;

    Vst2Module()
    {
        const auto path = juce::String (LUMOX_PLUGIN_DIR) + "/ORVEX Lumox2.so";
        // RTLD_NOW resolves the functions at load, so a missing one fails here and not in the
        // middle of a run; RTLD_LOCAL keeps the module's symbols from serving libraries loaded
        // later.
        m_library = dlopen (path.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        check (m_library != nullptr, "the plug-in module does not load");
        using Entry = Vst2::AEffect* (*)(Vst2::audioMasterCallback);
        const auto entry = reinterpret_cast<Entry> (dlsym (m_library, "VSTPluginMain"));
        check (entry != nullptr, "the plug-in module has no VST2 entry point");
        m_effect = entry (&hostCallback);
        check (m_effect != nullptr, "the plug-in module made no effect");
        dispatch (Vst2::effOpen);
        // The rate travels in the float argument and the block size in the integer one. Both are
        // sent before effMainsChanged switches the effect on.
        dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, (float)sampleRate);
        dispatch (Vst2::effSetBlockSize, 0, blockSize);
        dispatch (Vst2::effMainsChanged, 0, 1);
        // These pointers refer to this object's own arrays, so they hold only while the object
        // stays where it is.
        for (size_t c = 0; c < 2; ++c)
        {
            m_in[c] = m_input[c].data();
            m_out[c] = m_output[c].data();
        }
    }

    Vst2::VstIntPtr dispatch (int opcode, int index = 0, Vst2::VstIntPtr value = 0,
                              void* ptr = nullptr, float opt = 0.0f)
    {
        return m_effect->dispatcher (m_effect, opcode, index, value, ptr, opt);
    }

    /** Blocks of a -20 dBFS 1 kHz tone covering the duration. */
    void play (double seconds)
    {
        // Rounds up to whole blocks: 0.05 s is 2400 samples, or 4.69 blocks, so five are played.
        const auto blocks = (int)std::ceil (seconds * sampleRate / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            for (auto& channel : m_input)
                for (int i = 0; i < blockSize; ++i)
                    channel[(size_t)i] =
                        0.1f *
                        (float)std::sin (2.0 * M_PI * 1000.0 * (double)(m_sample + i) / sampleRate);
            // Moves on only after both channels are filled, so they carry identical samples.
            m_sample += blockSize;
            m_effect->processReplacing (m_effect, m_in.data(), m_out.data(), blockSize);
        }
    }

    /** The chunk of the bank (index 0) or of the program (index 1). */
    juce::MemoryBlock getChunk (int index)
    {
        void* data = nullptr;
        const auto size = dispatch (Vst2::effGetChunk, index, 0, &data);
        // Copies the bytes out, since the effect keeps ownership of the memory it points to; a
        // missing or empty chunk becomes an empty block.
        return size > 0 && data != nullptr ? juce::MemoryBlock (data, (size_t)size)
                                           : juce::MemoryBlock();
    }

    void setChunk (int index, const void* data, size_t size)
    {
        dispatch (Vst2::effSetChunk, index, (Vst2::VstIntPtr)size, const_cast<void*> (data));
    }

private:
    static Vst2::VstIntPtr VSTCALLBACK hostCallback (Vst2::AEffect*, Vst2::VstInt32 opcode,
                                                     Vst2::VstInt32, Vst2::VstIntPtr, void*, float)
    {
        // Reports VST 2.4 when asked for the version and answers 0 to every other request.
        return opcode == Vst2::audioMasterVersion ? 2400 : 0;
    }

    void* m_library = nullptr;
    Vst2::AEffect* m_effect = nullptr;
    juce::int64 m_sample = 0;
    std::array<std::array<float, blockSize>, 2> m_input{}, m_output{};
    std::array<float*, 2> m_in{}, m_out{};
};

} // namespace lumox::fuzzing
