#pragma once

#include "host/OzrFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace lumox::host
{

/**
    The current program of a plug-in hosted through JUCE's VST2 hosting, taken and given as the
    plug-in's own program chunk. The chunk is asked from the effect directly: JUCE's program
    file writer drops a chunk over 128 MB and writes its size as 0.

    Message thread.
*/
class Vst2ProgramAccess
{
public:
    explicit Vst2ProgramAccess (juce::AudioPluginInstance& plugin) : m_plugin (plugin) {}

    /** Whether the instance is a VST2 effect that keeps its programs as chunks. */
    bool isAvailable() const;

    /** The effect's identity, the current program's name and its chunk, which stays valid
        until the next call into the plug-in; the chunk size is 0 when the effect gave none. */
    OzrFile::Program getCurrentProgram() const;

    /** Hands the chunk to the effect as the current program's, then gives the program the
        stored name. False when the instance takes no chunks or the effect refused this one: the
        meter answers the chunk call with -1 then (1 when taken; other effects answer 0, which
        tells nothing), and the name stays. */
    bool setCurrentProgram (const OzrFile::Program& program);

private:
    juce::AudioPluginInstance& m_plugin;
};

} // namespace lumox::host
