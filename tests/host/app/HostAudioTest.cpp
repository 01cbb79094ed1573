// Live input through the host: a JACK client plays a sine into the host's first two inputs;
// the meter inside measures it (read from the meter's own CSV log, written once a second) and
// the host's outputs stay silent in every block.

#include "host/app/HostTestRig.h"
#include "processor/base/RegistrySettings.h"

#include <cmath>

using namespace lumox::testing;

namespace
{
/** The last "I Loudness" value of a CSV log; NaN without one. */
float lastIntegratedLoudness (const juce::File& csv)
{
    juce::StringArray lines;
    lines.addLines (csv.loadFileAsString());
    lines.removeEmptyStrings();
    if (lines.size() < 2)
        return NAN;
    juce::StringArray header, last;
    header.addTokens (lines[0], ",", {});
    last.addTokens (lines[lines.size() - 1], ",", {});
    const int column = header.indexOf ("I Loudness");
    return column < 0 || column >= last.size() ? NAN : last[column].getFloatValue();
}
} // namespace

TEST (HostAudioTest, TheMeterMeasuresTheFirstTwoInputsAndTheOutputsStaySilent)
{
    HostTestRig rig;
    ASSERT_TRUE (rig.startJack());
    // The meter logs every second into its default folder under the test's home.
    ASSERT_TRUE (lumox::writeProductBinary ("CSVLogOnOff", 1.0f));
    ASSERT_TRUE (
        lumox::writeProductBinary ("LogFrequency", std::log (10.0f) / std::log (36000.0f)));
    rig.startHost (HostTestRig::builtPluginFolder());
    const auto window = HostTestRig::waitForWindow ("ORVEX Lumox2 Host");
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (rig.waitForJackPort ("JUCEJack:in_2"))
        << rig.root().getChildFile ("host.log").loadFileAsString() << rig.jackLog();

    juce::ChildProcess client;
    ASSERT_TRUE (client.start (juce::StringArray{LUMOX_JACK_TEST_CLIENT, "JUCEJack", "-23", "12"}));
    const auto report = client.readAllProcessOutput();
    client.waitForProcessToFinish (30000);
    // Two inputs fed, eight outputs recorded.
    EXPECT_TRUE (report.contains ("connections=10 ")) << report;
    const auto blocks = report.fromFirstOccurrenceOf ("blocks=", false, false).getIntValue();
    EXPECT_GT (blocks, 900) << report; // 12 s of 512-sample blocks at 48 kHz
    EXPECT_TRUE (report.contains ("nonsilent=0")) << report;

    const auto folder = rig.home().getChildFile ("Documents/ORVEX Audio/Lumox");
    const auto logs = folder.findChildFiles (juce::File::findFiles, false, "*.csv");
    ASSERT_EQ (logs.size(), 1) << folder.getFullPathName();
    EXPECT_NEAR (lastIntegratedLoudness (logs[0]), -23.0f, 0.1f) << logs[0].loadFileAsString();
    EXPECT_EQ (rig.quitHost (window), 0);
}
