// The private command set of the standalone host, called as the VST2 layer calls it.

#include "processor/Lum1770Processor.h"
#include "processor/base/StandaloneWrapperProtocol.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

using namespace lumox;
using namespace lumox::testing;
namespace Protocol = lumox::StandaloneWrapperProtocol;

namespace
{
/** Records the rendered-file notice. */
class RecordingProcessor : public Lum1770Processor
{
public:
    // Wrapper type 1 is VST2, the format whose wrapper hands over these commands.
    RecordingProcessor() : Lum1770Processor (1) {}
    void onHostRenderedFile (const juce::String& path) override { renderedFile = path; }
    juce::String renderedFile;
};

struct Lum1770ProcessorCommandsTest : ::testing::Test
{
    // Members are built in this order and destroyed in reverse, so the processor lives wholly
    // within the temporary settings root and the JUCE initialiser.
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    RecordingProcessor p;

    // Supplies the valid marker; the wrong-marker test calls vendorSpecificVST2 directly instead.
    juce::pointer_sized_int send (juce::int32 command, void* ptr = nullptr, float opt = 0.0f)
    {
        return p.vendorSpecificVST2 (Protocol::marker, command, ptr, opt);
    }
};
} // namespace

TEST_F (Lum1770ProcessorCommandsTest, FlagsAndQueriesAnswerAsTheHostExpects)
{
    struct Case
    {
        juce::int32 command;
        float opt;
        juce::pointer_sized_int result;
    };
    // The rows run in order on one processor. Setting full screen returns the resulting state: 1.0
    // gives 1, while 0.0 and -1.0 both give 0. The editor size queries answer 0 because no editor
    // exists.
    const Case cases[] = {
        {Protocol::hostCmdSetFullScreen, 1.0f, 1},
        {Protocol::hostCmdSetFullScreen, 0.0f, 0},
        {Protocol::hostCmdSetFullScreen, -1.0f, 0},
        {Protocol::hostCmdQueryEditorWidth, 0.0f, 0},
        {Protocol::hostCmdQueryEditorHeight, 0.0f, 0},
        {Protocol::hostCmdQueryChannelOrder, 0.0f, 1},
        {Protocol::hostCmdQueryAlwaysOnTop, 0.0f, 0},
        {206, 0.0f, 0},
        {209, 0.0f, 0},
        {218, 0.0f, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (send (c.command, nullptr, c.opt), c.result) << c.command << " " << c.opt;
        if (c.command == Protocol::hostCmdSetFullScreen)
        {
            EXPECT_EQ (p.hostFullScreen, c.result == 1);
        }
    }

    // The menu state is held without an editor: the same query gives 0 before the open command and
    // 1 after it.
    EXPECT_EQ (send (Protocol::hostCmdQueryMenuOpen), 0);
    send (Protocol::hostCmdOpenMenu);
    EXPECT_EQ (send (Protocol::hostCmdQueryMenuOpen), 1);

    send (Protocol::hostCmdTransportStarted);
    EXPECT_TRUE (p.hostTransportRunning);
    send (Protocol::hostCmdTransportStopped);
    EXPECT_FALSE (p.hostTransportRunning);

    // Each pass has to end in realTime before the next begins, so the second start is tested from
    // the same state as the first.
    send (Protocol::hostCmdRenderPassStart);
    EXPECT_EQ (p.processingMode, OxJuceProcessorBase::renderPass);
    send (Protocol::hostCmdRenderPassEnd);
    EXPECT_EQ (p.processingMode, OxJuceProcessorBase::realTime);
    send (Protocol::hostCmdAnalysisPassStart);
    EXPECT_EQ (p.processingMode, OxJuceProcessorBase::analysisPass);
    send (Protocol::hostCmdAnalysisPassEnd);
    EXPECT_EQ (p.processingMode, OxJuceProcessorBase::realTime);
}

TEST_F (Lum1770ProcessorCommandsTest, AWrongMarkerChangesNothing)
{
    // With the right marker this command and value return 1 and set the flag, so 0 and an unset
    // flag show that the marker alone decided.
    EXPECT_EQ (
        p.vendorSpecificVST2 (Protocol::marker + 1, Protocol::hostCmdSetFullScreen, nullptr, 1.0f),
        0);
    EXPECT_FALSE (p.hostFullScreen);
    p.vendorSpecificVST2 (0, Protocol::hostCmdHostIsStandalone, nullptr, 0.0f);
    EXPECT_FALSE (p.runningInStandaloneHost);
    // Read before the accepted command as well as after it, so the line found later can only come
    // from the second call.
    const auto log = settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log");
    EXPECT_FALSE (log.loadFileAsString().contains ("stand-alone wrapper"));

    // An accepted announcement also returns 0, so acceptance shows in the flag and the log rather
    // than in the result.
    EXPECT_EQ (send (Protocol::hostCmdHostIsStandalone), 0);
    EXPECT_TRUE (p.runningInStandaloneHost);
    EXPECT_TRUE (log.loadFileAsString().contains (
        "PROCESSOR_CLASS::vendorSpecificVST2 Host is ORVEX stand-alone wrapper"));
}

TEST_F (Lum1770ProcessorCommandsTest, CommandDataIsTakenOnlyFromTheStandaloneHostAndChecked)
{
    // The preset text shows whether the processor wrote through the pointer; until the host has
    // announced itself, it must stay as it is.
    juce::String answer ("unset");
    send (Protocol::hostCmdQueryRenderBypassed, &answer); // before the host identified itself
    EXPECT_EQ (answer, "unset");
    send (Protocol::hostCmdQueryRenderBypassed, nullptr);

    send (Protocol::hostCmdHostIsStandalone);
    send (Protocol::hostCmdQueryRenderBypassed, &answer);
    EXPECT_EQ (answer, "False");

    // A relative path and one with a line break come first; the absolute path, whose space is
    // allowed, must be the one held at the end.
    for (const juce::String path : {"relative/file.wav", "/tmp/a\nb.wav", "/tmp/take 1.wav"})
    {
        juce::String rendered (path);
        send (Protocol::hostCmdRenderedFile, &rendered);
    }
    EXPECT_EQ (p.renderedFile, "/tmp/take 1.wav");

    juce::XmlElement details ("FILEDETAILS");
    // A path that is not absolute leaves the stored path empty; the same element is then taken
    // once its attribute is absolute.
    details.setAttribute ("FULLPATHNAME", "../../etc/passwd");
    send (Protocol::hostCmdFileDetails, &details);
    EXPECT_EQ (p.sourceFilePath, "");
    details.setAttribute ("FULLPATHNAME", "/media/session/mix.wav");
    send (Protocol::hostCmdFileDetails, &details);
    EXPECT_EQ (p.sourceFilePath, "/media/session/mix.wav");

    // The data is two 32-bit integers; the cast drops const because send takes a plain void
    // pointer.
    const juce::int32 size[] = {800, 600};
    EXPECT_EQ (send (Protocol::hostCmdSetEditorBounds, (void*)size, 2.0f), 0); // no editor yet
}
