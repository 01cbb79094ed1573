// Writes the starting inputs of every fuzz program from genuine saved bytes: a processor, a VST3
// component and the VST2 module that each measured a few seconds of a tone, the settings files
// they left, and a host settings file of the module's program. Usage: lumox_fuzz_seeds <folder>;
// each program's inputs go into a subfolder named after it.

#include "fuzz/GenuineSession.h"
#include "fuzz/Vst2Module.h"
#include "host/OzrFile.h"
#include "platform/SettingsStore.h"
#include "processor/formats/vst3/VST3Processor.h"

// These two warnings are silenced for the SDK header alone and apply again to the code below.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wunused-parameter")
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstdio>

using namespace lumox;
using namespace lumox::fuzzing;

namespace
{
// Numbers the inputs of one fuzz program from genuine-1 upwards. The count belongs to the object,
// so a second SeedFolder for the same program would start again at 1 and overwrite the first one's
// files.
class SeedFolder
{
public:
    SeedFolder (const juce::File& root, const char* program)
        : m_folder (root.getChildFile (program))
    {
        m_folder.createDirectory();
    }

    void add (const juce::MemoryBlock& bytes)
    {
        // A later run into the same folder replaces files of the same name and leaves those with
        // higher numbers in place.
        m_folder.getChildFile ("genuine-" + juce::String (++m_count))
            .replaceWithData (bytes.getData(), bytes.getSize());
    }

    // Uses the same savedForm as checkLoad, so the seed is a bare store form that starts at byte
    // 0, where checkLoad begins to read.
    template <typename Store> void addSavedForm (Store& store) { add (savedForm (store)); }

private:
    juce::File m_folder;
    int m_count = 0;
};

// Saves the whole session state as one seed, then each store's form by itself, so that the store
// programs start from content of the same measurement. The folder names have to match the names of
// the fuzz programs.
void writeStoreSeeds (const juce::File& root, GenuineSession& session)
{
    auto& p = session.processor();
    SeedFolder blocks (root, "session_state");
    blocks.add (session.genuineState());

    SeedFolder histories (root, "history_data");
    for (int i = 0; i < Lum1770Processor::numHistories; ++i)
        histories.addSavedForm (*p.histories (i));

    SeedFolder timelines (root, "run_length");
    for (auto* timeline :
         {p.invalidityTimeline.get(), p.storedValueTimeline.get(), p.dialogueTimeline.get()})
        timelines.addSavedForm (*timeline);

    SeedFolder paged (root, "paged_values");
    for (int i = 0; i < Lum1770Processor::numPagedStores; ++i)
        paged.addSavedForm (p.pagedStore (i));

    SeedFolder loudness (root, "loudness_histogram");
    loudness.addSavedForm (p.momentaryIntegratedStore);
    loudness.addSavedForm (p.shortTermIntegratedStore);

    SeedFolder maxima (root, "value_histogram");
    for (auto* histogram :
         {&p.momentaryMaxHistogram, &p.shortTermMaxHistogram, &p.truePeakMaxHistogram})
        maxima.addSavedForm (*histogram);
}

void writeVst3Seeds (const juce::File& root)
{
    using namespace Steinberg;
    // owned takes over the reference that new created without adding another, so the pointer
    // releases the component exactly once.
    IPtr<VST3Processor> component = owned (new VST3Processor());
    component->initialize (nullptr);
    SeedFolder seeds (root, "vst3_state");
    // Gives two states that differ in parameter 5, first 0.3 and then 0.5.
    for (int set = 0; set < 2; ++set)
    {
        component->getProcessor().setParameterWithUndo (5, 0.3f + 0.2f * (float)set, false, false,
                                                        false);
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 512, 48000.0};
        component->setupProcessing (setup);
        // A new stream for each state keeps the second from following the first in one seed. The
        // bytes are copied into the block before the stream goes.
        MemoryStream stream;
        component->getState (&stream);
        seeds.add (juce::MemoryBlock (stream.getData(), (size_t)stream.getSize()));
    }
    component->terminate();
}

void writeVst2Seeds (const juce::File& root)
{
    Vst2Module module;
    // Playing comes before both chunks are fetched, so they hold measured content and not that of
    // a new instance.
    module.play (GenuineSession::measuredSeconds);
    SeedFolder seeds (root, "vst2_chunk");
    seeds.add (module.getChunk (0));
    const auto program = module.getChunk (1);
    seeds.add (program);

    // The host's settings file of that program.
    host::OzrFile::Program described;
    described.uniqueId = 0x4C569832;
    described.pluginVersion = 2028;
    described.numPrograms = 1;
    described.name = "Default";
    // The headers state the chunk's size, so it must equal the number of bytes appended after
    // them.
    described.chunkSize = program.getSize();
    auto file = *host::OzrFile::makeHeaders (described);
    file.append (program.getData(), program.getSize());
    SeedFolder (root, "ozr_file").add (file);
}

/** Every values file the instances above left in the settings root, and one of each kind. */
void writeSettingsSeeds (const juce::File& root, const juce::File& settingsRoot)
{
    using platform::SettingsStore;
    // These values are written before the search below, which then finds their file along with the
    // others.
    const juce::String key = "SOFTWARE\\ORVEX Audio\\Seeds";
    // The size of 7 counts the six characters and the terminating zero.
    SettingsStore::write (SettingsStore::Root::user, key, "Install Folder",
                          {SettingsStore::Kind::string, juce::MemoryBlock ("/opt/x", 7)});
    // The length is given explicitly because the data contains zero bytes, at which a C string
    // would end.
    SettingsStore::write (SettingsStore::Root::user, key, "UsingCustomLocation",
                          {SettingsStore::Kind::dword, juce::MemoryBlock ("\1\0\0\0", 4)});
    SettingsStore::write (SettingsStore::Root::user, key, "Width <&\"'>",
                          {SettingsStore::Kind::binary, juce::MemoryBlock ("\0\0\200?", 4)});
    SeedFolder seeds (root, "settings_file");
    for (const auto& file :
         settingsRoot.findChildFiles (juce::File::findFiles, true, SettingsStore::valuesFileName))
    {
        // loadFileAsData appends to what a block already holds, so each file needs an empty one.
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        seeds.add (bytes);
    }
}
} // namespace

// Returns 2 for a wrong number of arguments, before anything is written.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    // A relative path is taken from the working directory; an absolute one is used as it stands.
    const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    root.createDirectory();
    {
        // The session lives in its own scope, so it is gone before the VST2 part sets up its
        // settings. The settings seeds come last in it because they collect what the earlier steps
        // wrote.
        GenuineSession session;
        writeStoreSeeds (root, session);
        writeVst3Seeds (root);
        // The session's settings root holds every file the processor wrote.
        writeSettingsSeeds (
            root, platform::SettingsStore::getRootFolder (platform::SettingsStore::Root::user));
    }
    {
        // Declared before the module is created inside the call, so these settings outlast it.
        testing::TempSettingsRoot settings;
        writeVst2Seeds (root);
    }
    return 0;
}
