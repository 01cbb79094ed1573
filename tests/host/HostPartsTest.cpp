// The host's parts that need no display: the copy chosen by the saved input count, the routing
// of device inputs into plug-in channels, and the autostart entry's quoted Exec line.

#include "host/HostIdentity.h"
#include "host/RoutingMatrix.h"
#include "host/XdgAutostartEntry.h"
#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace lumox::host;

TEST (HostIdentityTest, TheSavedInputCountChoosesTheCopy)
{
    struct Case
    {
        const char* enabledInputs; // null: no saved state
        int count;
        const char* copy;
    };
    for (const auto& c :
         {Case{nullptr, 0, "ORVEX Lumox2_5.1"}, Case{"111111", 6, "ORVEX Lumox2_5.1"},
          Case{"1111110000", 6, "ORVEX Lumox2_5.1"}, Case{"1111111", 7, "ORVEX Lumox2_7.1"},
          Case{"11111111", 8, "ORVEX Lumox2_7.1"}, Case{"1x1y1z1-1 1+1", 7, "ORVEX Lumox2_7.1"}})
    {
        SCOPED_TRACE (c.count);
        juce::XmlElement state ("DEVICESETUP");
        if (c.enabledInputs != nullptr)
            state.setAttribute ("audioDeviceInChans", c.enabledInputs);
        const int counted =
            HostIdentity::countEnabledInputs (c.enabledInputs != nullptr ? &state : nullptr);
        EXPECT_EQ (counted, c.count);
        EXPECT_EQ (HostIdentity::getPluginBaseName (counted), c.copy);
    }
}

TEST (HostIdentityTest, TheCopyLiesBesideTheRunningProgram)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    EXPECT_EQ (HostIdentity::getPluginFile (8),
               program.getParentDirectory().getChildFile ("ORVEX Lumox2_7.1.so"));
    EXPECT_EQ (HostIdentity::getExecutableBaseName(), "lumox_host_tests");
}

TEST (RoutingMatrixTest, MixesTheRoutingPublishedLastFromTheInputsOffset)
{
    RoutingMatrix matrix (6);
    constexpr int n = 1100, offset = 300;
    // Two enabled inputs, valued 1 and 2 from the offset on (99 before it): 3 to 6 get none.
    std::vector<std::vector<float>> in (2, std::vector<float> (n + offset, 99.0f));
    const float* inputs[2];
    for (size_t i = 0; i < 2; ++i)
    {
        std::fill (in[i].begin() + offset, in[i].end(), (float)(i + 1));
        inputs[i] = in[i].data();
    }
    std::vector<std::vector<float>> data (6, std::vector<float> (n));
    float* channels[6];
    const auto mixed = [&]
    {
        for (int c = 0; c < 6; ++c)
        {
            std::fill (data[(size_t)c].begin(), data[(size_t)c].end(), (float)(c + 1));
            channels[c] = data[(size_t)c].data();
        }
        matrix.mixInputsToChannels (inputs, 2, offset, channels, n);
        std::vector<float> firsts;
        for (int c = 0; c < 6; ++c)
        {
            firsts.push_back (data[(size_t)c][0]);
            EXPECT_TRUE (std::all_of (data[(size_t)c].begin(), data[(size_t)c].end(),
                                      [&] (float v) { return v == firsts.back(); }))
                << "channel " << c;
        }
        return firsts;
    };
    // A second input summed into channel 3; input 1 also feeds 6.
    matrix.setRouting (2, 1, true);
    matrix.setRouting (5, 1, true);
    matrix.setRouting (5, 5, false);
    matrix.setRouting (9, 0, true);   // no such channel
    matrix.setRouting (0, 128, true); // no such input
    EXPECT_FALSE (matrix.isRouted (0, 128));
    EXPECT_FALSE (matrix.isRouted (9, 0));
    EXPECT_TRUE (matrix.isRouted (2, 1));
    // Until it is published, blocks mix the identity: an edit under way changes no block.
    EXPECT_EQ (mixed(), (std::vector<float>{1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
    matrix.publish();
    EXPECT_EQ (mixed(), (std::vector<float>{1.0f, 2.0f, 2.0f, 0.0f, 0.0f, 2.0f}));
    // Published twice before a block: the block takes the later one.
    matrix.setRouting (0, 1, true);
    matrix.publish();
    matrix.setRouting (0, 0, false);
    matrix.publish();
    EXPECT_EQ (mixed(), (std::vector<float>{2.0f, 2.0f, 2.0f, 0.0f, 0.0f, 2.0f}));
}

TEST (XdgAutostartEntryTest, TheExecValueFollowsTheDesktopEntryRules)
{
    // Inside the quotes a double quote, backquote, dollar sign and backslash take a backslash,
    // the value's own escapes then double every backslash, and a literal "%" is "%%" (a single
    // one starts a field code).
    struct Case
    {
        const char* path;
        const char* exec;
    };
    for (const auto& c : {Case{"/opt/50%off/host", "\"/opt/50%%off/host\""},
                          Case{"/opt/%f %U/host", "\"/opt/%%f %%U/host\""},
                          Case{"/opt/a`b`/host", "\"/opt/a\\\\`b\\\\`/host\""},
                          Case{"/opt/back\\slash/host", "\"/opt/back\\\\\\\\slash/host\""}})
        EXPECT_EQ (XdgAutostartEntry::quotedExec (juce::File (c.path)), juce::String (c.exec))
            << c.path;
}

TEST (XdgAutostartEntryTest, QuotesTheProgramAndTogglesTheEntry)
{
    const auto folder = lumox::testing::makeUniqueTempFolder ("lumox-autostart");
    folder.createDirectory();
    setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    const XdgAutostartEntry entry ("ORVEX Lumox2 Host");
    EXPECT_FALSE (entry.isEnabled());
    const juce::File program ("/opt/a \"b\" $c/ORVEX Lumox2 Host");
    ASSERT_TRUE (entry.enable (program));
    EXPECT_TRUE (entry.isEnabled());
    EXPECT_EQ (entry.getFile(), folder.getChildFile ("autostart/ORVEX Lumox2 Host.desktop"));
    EXPECT_TRUE (entry.getFile().loadFileAsString().contains (
        "Exec=\"/opt/a \\\\\"b\\\\\" \\\\$c/ORVEX Lumox2 Host\"\n"))
        << entry.getFile().loadFileAsString();
    EXPECT_TRUE (entry.disable());
    EXPECT_FALSE (entry.isEnabled());
    unsetenv ("XDG_CONFIG_HOME");
    folder.deleteRecursively();
}
