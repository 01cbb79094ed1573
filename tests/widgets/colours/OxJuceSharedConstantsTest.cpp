// The colours and the text that several widgets share: each channel of each colour, and the
// property name by which a tabbed component knows the pages it deletes.

#include "widgets/colours/OxJuceSharedConstants.h"

#include <gtest/gtest.h>

using namespace lumox;

TEST (OxJuceSharedConstants, ColoursAndTextHoldTheirValues)
{
    struct Case
    {
        const char* what;
        const juce::Colour& colour;
        int red, green, blue, alpha;
    };
    const Case cases[] = {
        {"colourBackdrop", colourBackdrop, 0, 0, 0, 128},
        {"colourPanel", colourPanel, 64, 64, 64, 240},
        {"colourTitle", colourTitle, 255, 255, 255, 255},
        {"colourMenuText", colourMenuText, 200, 200, 200, 255},
        {"colourAccentDim", colourAccentDim, 255, 128, 64, 100},
        {"colourAccent", colourAccent, 255, 128, 64, 255},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ (c.colour.getRed(), c.red) << c.what;
        EXPECT_EQ (c.colour.getGreen(), c.green) << c.what;
        EXPECT_EQ (c.colour.getBlue(), c.blue) << c.what;
        EXPECT_EQ (c.colour.getAlpha(), c.alpha) << c.what;
    }
    EXPECT_STREQ (tabComponentIdPrefix, "deleteByTabComp_");
}
