// Reading the driver's version: null texts and the old-driver rule.

#include "widgets/gl/OxOglDriverInfo.h"

#include <gtest/gtest.h>

using namespace lumox;

TEST (OxOglDriverInfo, ReadsTheMajorVersionAndJudgesOldDrivers)
{
    struct Case
    {
        const char* version;
        const char* extensions;
        int major;
        bool old;
    };
    const Case cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "", 4, false},
        {"1.5.0 Vendor 1.2", "", 1, true},
        {"1.5.0", "GL_EXT_x GL_ARB_texture_non_power_of_two", 1, false},
        {"2.1", "", 2, false},
        {"12.0", "", 12, false},
        {"", "", 0, false}, // the driver gave no text: nothing to judge by
        {"unknown", "", 0, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ (OxOglDriverInfo::getMajorVersion (c.version), c.major) << c.version;
        EXPECT_EQ (OxOglDriverInfo::isOldDriver (c.version, c.extensions), c.old) << c.version;
    }
}

TEST (OxOglDriverInfo, AMissingDriverTextReadsEmpty)
{
    // No context is current here, so the driver has no text to give.
    EXPECT_TRUE (OxOglDriverInfo::readString (juce::gl::GL_VERSION).isEmpty());
}
