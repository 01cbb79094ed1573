// An AAX session: the chunks a host saves with an instance and loads into a new one carry the
// measurement and the parameter values; a damaged chunk is refused whole.

#include "processor/formats/aax/AaxTestHost.h"
#include "support/TempSettingsRoot.h"

#include <cstring>
#include <functional>

using namespace lumox;
using namespace lumox::aax;
using namespace lumox::testing;

namespace
{
// Gives one instance parameter values and a measurement, saves its chunks as a host would, and
// loads them into a second instance to compare the two. Comparison uses two snapshots: the
// processor's own state block, and the parameter values seen from the host's list and from the
// processor. The tests rely on the chunk order, parameters at index 0 and the session at index 1,
// when they load or damage a single chunk.
constexpr int stereoComponent = 1;
constexpr int offsetId = 4;
constexpr int gatingModeId = 8;

struct AaxSessionTest : ::testing::Test
{
    // The order matters: the module is destroyed first, while JUCE and the temporary settings
    // still exist.
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    AaxTestModule module;

    /** Seconds of a sine at the level through the instance's process procedure. */
    static void play (AaxTestInstance& instance, double seconds, double levelDb)
    {
        auto signal = makeSignal (2, seconds, sineSource (levelDb));
        // Each block overwrites the last one; the output is not examined, since these tests need
        // only the measurement that playing leaves behind.
        juce::AudioBuffer<float> out (2, 512);
        for (int start = 0; start + 512 <= signal.getNumSamples(); start += 512)
            instance.process (
                juce::AudioBuffer<float> (signal.getArrayOfWritePointers(), 2, start, 512), out);
    }

    static juce::MemoryBlock session (AaxTestInstance& instance)
    {
        juce::MemoryBlock block;
        // Taken straight from the processor, so the comparison does not depend on the chunk calls
        // under test.
        instance.processor().getStateInformation (block);
        return block;
    }

    /** Every registered parameter's value as the host sees it, and the processor's. */
    static std::vector<double> values (AaxTestInstance& instance)
    {
        // Each parameter adds two entries, the host's value and then the processor's, so a load
        // that updates just one side shows up. The bypass adds only the first, as its identifier
        // is no number.
        std::vector<double> result;
        const auto& list = instance.glue().Parameters();
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        for (int i = 0; i < list.size(); ++i)
        {
            result.push_back (list.value (i));
            if (list.info (i).identifier != LumoxAaxProcessor::bypassIdentifier)
                result.push_back (
                    instance.processor().getParameter (std::stoi (list.info (i).identifier)));
        }
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        return result;
    }
};
} // namespace

TEST_F (AaxSessionTest, ASavedSessionComesBackInANewInstance)
{
    AaxTestInstance first (module, stereoComponent);
    auto& p = first.processor();
    ASSERT_TRUE (p.isParameterExposedToHost (offsetId));
    // One value is set on the processor and the next through the host's interface, so the saved
    // chunks must cover changes from either side.
    p.setParameterWithUndo (offsetId, 0.6f, true, false, false); // in the window
    ASSERT_EQ (first.glue().SetParameterValue (std::to_string (gatingModeId), 0.002), AAX_SUCCESS);
    play (first, 10.0, -23.0);
    ASSERT_NEAR (p.getEngine().getIntegratedLoudness(), -23.0f, 0.1f);

    const auto chunks = saveChunks (first.glue());
    // Fatal on a mismatch, because the lines below index both chunks.
    ASSERT_EQ (chunks.size(), 2u);
    EXPECT_EQ (chunks[0].id, parameterChunkId);
    EXPECT_EQ (chunks[1].id, fourCharCode ("juce"));

    AaxTestInstance second (module, stereoComponent);
    for (const auto& chunk : chunks)
        EXPECT_EQ (loadChunk (second.glue(), chunk), AAX_SUCCESS);
    EXPECT_EQ (session (second), session (first));
    EXPECT_FLOAT_EQ (second.processor().getParameterValue (offsetId), 0.6f);
    EXPECT_FLOAT_EQ (second.processor().getParameterValue (gatingModeId), 0.002f);
    EXPECT_EQ (values (second), values (first));
}

// A restored session is no edit: Undo after it changes nothing.
TEST_F (AaxSessionTest, UndoAfterARestoreChangesNothing)
{
    AaxTestInstance first (module, stereoComponent);
    first.processor().setParameterWithUndo (offsetId, 0.6f, true, false, false);
    const auto chunks = saveChunks (first.glue());
    ASSERT_EQ (chunks.size(), 2u);
    AaxTestInstance second (module, stereoComponent);
    // An edit made before the load. Afterwards undo must find nothing to step back to, not even
    // this one.
    second.processor().setParameterWithUndo (offsetId, 0.3f, true, false, false);
    ASSERT_EQ (loadChunk (second.glue(), chunks[0]), AAX_SUCCESS);
    EXPECT_FLOAT_EQ (second.processor().getParameterValue (offsetId), 0.6f);
    EXPECT_FALSE (second.processor().undoParameterChange());
    // Checked again because a false answer from undo alone would not prove the value stayed at
    // 0.6.
    EXPECT_FLOAT_EQ (second.processor().getParameterValue (offsetId), 0.6f);
}

TEST_F (AaxSessionTest, ADamagedChunkChangesNothing)
{
    AaxTestInstance first (module, stereoComponent);
    first.processor().setParameterWithUndo (offsetId, 0.6f, true, false, false);
    play (first, 5.0, -23.0);
    const auto chunks = saveChunks (first.glue());
    ASSERT_EQ (chunks.size(), 2u);

    // The second instance differs from the saved one in offset, duration and level, so even a
    // partly applied chunk would change one of the snapshots taken below.
    AaxTestInstance second (module, stereoComponent);
    second.processor().setParameterWithUndo (offsetId, 0.3f, true, false, false);
    play (second, 3.0, -30.0);
    const auto sessionBefore = session (second);
    const auto valuesBefore = values (second);

    const auto notANumber = [] (std::vector<char>& b)
    {
        // Overwrites the last eight bytes, where the parameter chunk keeps its final value; the
        // length stays right, so only a check of the value itself can refuse it.
        const double value = std::nan ("");
        std::memcpy (b.data() + b.size() - sizeof (value), &value, sizeof (value));
    };
    struct Case
    {
        const char* name;
        // Index into the saved chunks: 0 for the parameters, 1 for the session.
        size_t chunk;
        std::function<void (SavedChunk&)> damage;
        AAX_Result answer;
    };
    const Case cases[] = {
        {"parameters cut short", 0, [] (SavedChunk& c) { c.bytes.pop_back(); }, errorDamagedChunk},
        {"parameters of another version", 0, [] (SavedChunk& c) { c.bytes[0] = 2; },
         errorDamagedChunk},
        {"a value that is not a number", 0, [&] (SavedChunk& c) { notANumber (c.bytes); },
         errorDamagedChunk},
        {"bytes beyond the last value", 0, [] (SavedChunk& c) { c.bytes.push_back (0); },
         errorDamagedChunk},
        {"session cut in half", 1, [] (SavedChunk& c) { c.bytes.resize (c.bytes.size() / 2); },
         errorDamagedChunk},
        {"session of another version", 1, [] (SavedChunk& c) { c.bytes[0] = 3; },
         errorDamagedChunk},
        {"a chunk the instance does not keep", 1,
         [] (SavedChunk& c) { c.id = fourCharCode ("xxxx"); }, errorUnknownChunk},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh copy for each case, so damage does not add up and every refusal has a single
        // cause.
        auto damaged = chunks[c.chunk];
        c.damage (damaged);
        EXPECT_EQ (loadChunk (second.glue(), damaged), c.answer);
        // The same instance serves all the cases, so its state is compared after each one and a
        // change is reported under the case that made it.
        EXPECT_EQ (session (second), sessionBefore);
        EXPECT_EQ (values (second), valuesBefore);
    }

    // A host buffer without the room for a chunk is refused too.
    std::uint32_t size = 0;
    ASSERT_EQ (second.glue().GetChunkSize (parameterChunkId, &size), AAX_SUCCESS);
    // One byte less than the size just asked for, the narrowest shortage a host could offer.
    std::vector<char> room (size - 1);
    AAX_SPlugInChunk small;
    // On the way in, fSize tells the instance how much room fData has.
    small.fSize = size - 1;
    small.fData = room.data();
    EXPECT_EQ (second.glue().GetChunk (parameterChunkId, &small), errorInvalidArgument);
}
