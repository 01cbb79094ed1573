// The embedded pictures: the name hash, lookups by exact name, and every picture the window uses.

#include "resources/EmbeddedResourceTable.h"
#include "widgets/gl/OxOglImages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace lumox;

namespace
{
// A picture and its expected size. With width 0 the height is ignored as well, and the picture
// just has to decode.
struct PictureName
{
    const char* name;
    int width; ///< 0 where no size is fixed
    int height;
};

// Every picture name the widget and window code looks up, as written there or composed from a
// base name and a suffix.
const PictureName picturesInUse[] = {
    {"ButtonLeftVSmallCrisp_png", 10, 10},
    {"ButtonLeftVSmall_png", 10, 10},
    {"ButtonRightVSmall_png", 10, 10},
    {"ButtonSmall_png", 10, 10},
    {"ButtonVSmall_png", 10, 10},
    {"ButtonXSmall_png", 6, 6},
    {"Button_Pause_Continue_Overlay_L_png", 0, 0},
    {"Button_Pause_Continue_Overlay_M_png", 0, 0},
    {"Button_Reset_Overlay_L_png", 0, 0},
    {"Button_Reset_Overlay_M_png", 0, 0},
    {"Button_Start_Continue_Overlay_L_png", 0, 0},
    {"Button_Start_Continue_Overlay_M_png", 0, 0},
    {"FONT_FontText10_png", 512, 180},
    {"FONT_FontText11_png", 480, 728},
    {"FONT_FontText12_png", 480, 844},
    {"FONT_FontText14_png", 480, 1092},
    {"FONT_FontText18_png", 480, 892},
    {"FONT_FontText20_png", 1024, 264},
    {"FONT_FontText22_png", 1024, 312},
    {"FONT_FontText24_png", 1024, 368},
    {"FONT_FontText28_png", 1024, 484},
    {"FONT_LumoxBigNums_png", 128, 56},
    {"FONT_LumoxBigNums40_png", 512, 128},
    {"Preset_L_png", 0, 0},
    {"Preset_S_png", 0, 0},
    {"ReadoutBackground_png", 0, 0},
    {"ReadoutOutline_png", 0, 0},
    {"ReadoutOutlineLarge_png", 0, 0},
    {"ResizableButton_png", 0, 0},
    {"Save_png", 0, 0},
    {"Triangle_Left_S_png", 0, 0},
    {"Triangle_Left_XM_png", 0, 0},
    {"Triangle_Right_S_png", 0, 0},
    {"Triangle_Right_XM_png", 0, 0},
    {"logo_48x48_png", 48, 48},
    {"logo_large_H_png", 0, 0},
    {"logo_small_H_png", 0, 0},
    {"plus_large_png", 0, 0},
    {"plus_small_png", 0, 0},
    {"tab_bg_png", 0, 0},
    {"tab_title_bar_png", 0, 0},
    {"SliderTriangle_S_png", 13, 11},
    {"SliderTriangle_L_png", 26, 22},
    {"HistoryTrackTime_S_png", 14, 20},
    {"HistoryTrackTime_L_png", 24, 34},
    {"HistorySave_S_png", 24, 17},
    {"HistorySave_L_png", 42, 30},
    {"HistoryLoad_S_png", 24, 17},
    {"HistoryLoad_L_png", 42, 30},
    {"RadioLightGreen_S_png", 0, 0},
    {"RadioLightGreen_L_png", 0, 0},
    {"RadioLightRed_S_png", 0, 0},
    {"RadioLightRed_L_png", 0, 0},
    {"MaxLabel_png", 14, 5},
    // The standalone host's own.
    {"stand_alone_splash_screen_png", 0, 0},
    {"Button_restore_png", 16, 16},
    {"Button_quit_png", 16, 16},
    {"tick_box_bls_copy_png", 16, 32},
};

// Takes the full name with its suffix. An unknown name and data that will not decode both give an
// invalid image, so the caller needs a single check.
juce::Image decode (const char* name)
{
    int size = 0;
    const unsigned char* data = findEmbeddedResource (name, size);
    if (data == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom (data, (size_t)size);
}

// "Aa" and "BB" share the hash 2112.
constexpr EmbeddedResourceEntry collidingTable[] = {{2112u, "Aa", nullptr, 0},
                                                    {2112u, "BB", nullptr, 0}};
// Both hashes are right, as a one-character name hashes to its character code; just the order is
// wrong.
constexpr EmbeddedResourceEntry unsortedTable[] = {{98u, "b", nullptr, 0}, {97u, "a", nullptr, 0}};
// 97 is the hash of "a", so this entry's name and hash disagree.
constexpr EmbeddedResourceEntry wrongHashTable[] = {{97u, "b", nullptr, 0}};
constexpr EmbeddedResourceEntry goodTable[] = {{97u, "a", nullptr, 0}, {98u, "b", nullptr, 0}};
} // namespace

TEST (EmbeddedResourceNameHash, MultipliesBy31AndAddsSignedBytes)
{
    // 97 * 31 * 31 + 98 * 31 + 99 = 93217 + 3038 + 99 = 96354.
    EXPECT_EQ (hashEmbeddedResourceName ("abc"), 96354u);
    EXPECT_EQ (hashEmbeddedResourceName (""), 0u);
    // 65 * 31 + 97 and 66 * 31 + 66 both give 2112, which is why a table needs a check for shared
    // hashes.
    EXPECT_EQ (hashEmbeddedResourceName ("Aa"), hashEmbeddedResourceName ("BB"));
    // A byte above 127 counts as negative: 0xE9 is -23.
    EXPECT_EQ (hashEmbeddedResourceName ("\xE9"), (std::uint32_t)-23);
    EXPECT_EQ (hashEmbeddedResourceName ("a\xE9"), 97u * 31u - 23u);
    // Wrap-around in 32 bits.
    std::uint32_t expected = 0;
    // Spells out the formula in unsigned arithmetic, where overflow wraps modulo 2^32 by
    // definition; signed overflow would be undefined.
    for (const char c : std::string ("FONT_FontText10_png"))
        expected = expected * 31u + (std::uint32_t) (int)c;
    EXPECT_EQ (hashEmbeddedResourceName ("FONT_FontText10_png"), expected);
}

TEST (EmbeddedResourceTable, TheBuildsCheckRejectsSharedHashes)
{
    // Evaluated while compiling, so a check that accepted a bad table would stop the build. The
    // three bad tables break one rule each: unique hashes, rising order, and a hash that matches
    // the name.
    static_assert (!isValidEmbeddedResourceTable (collidingTable));
    static_assert (!isValidEmbeddedResourceTable (unsortedTable));
    static_assert (!isValidEmbeddedResourceTable (wrongHashTable));
    static_assert (isValidEmbeddedResourceTable (goodTable));
    // Strictly less, so two neighbours with the same hash fail as well. Starts at 1 because an
    // entry is compared with the one before it.
    for (int i = 1; i < embeddedResourceCount; ++i)
        EXPECT_LT (embeddedResourceTable[i - 1].hash, embeddedResourceTable[i].hash);
}

TEST (EmbeddedResources, AreFoundByTheirExactNameOnly)
{
    // Starts at 1 so that the 0 checked below must come from the failed lookup. It is set again
    // before the next two lookups, as a leftover 0 would hide a lookup that leaves size alone.
    int size = 1;
    EXPECT_EQ (findEmbeddedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
    size = 1;
    EXPECT_EQ (findEmbeddedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);
    size = 1;
    EXPECT_EQ (findEmbeddedResource ("logo_48x48", size), nullptr);
    EXPECT_EQ (size, 0);
    // Case matters: the capital L makes this a different name.
    EXPECT_EQ (findEmbeddedResource ("Logo_48x48_png", size), nullptr);
    EXPECT_NE (findEmbeddedResource ("logo_48x48_png", size), nullptr);
    EXPECT_GT (size, 0);

    // loadPngResource takes the base name, whereas findEmbeddedResource needs the _png suffix.
    // Passing the suffix here gives an invalid image, as the check further down shows.
    const juce::Image logo = loadPngResource ("logo_48x48");
    ASSERT_TRUE (logo.isValid());
    EXPECT_EQ (logo.getWidth(), 48);
    EXPECT_EQ (logo.getHeight(), 48);
    EXPECT_FALSE (loadPngResource ("logo_48x48_png").isValid());
    EXPECT_FALSE (loadPngResource ("").isValid());
}

// Checks in both directions: the listed pictures must be found and decode, and the table's entries
// must be on the list.
TEST (EmbeddedResources, HoldEveryPictureTheWindowUsesAndNothingElse)
{
    // A set, so a name listed twice would count once against embeddedResourceCount.
    std::set<std::string> names;
    for (const PictureName& p : picturesInUse)
    {
        names.insert (p.name);
        const juce::Image image = decode (p.name);
        ASSERT_TRUE (image.isValid()) << p.name;
        if (p.width != 0)
        {
            EXPECT_EQ (image.getWidth(), p.width) << p.name;
            EXPECT_EQ (image.getHeight(), p.height) << p.name;
        }
    }
    // The decoding loop has shown that the listed names are in the table, so a difference here
    // means extra entries; the loop below then prints their names.
    EXPECT_EQ (embeddedResourceCount, (int)names.size());
    for (int i = 0; i < embeddedResourceCount; ++i)
        EXPECT_EQ (names.count (embeddedResourceTable[i].name), 1u)
            << embeddedResourceTable[i].name;
}

// A strip stacks its frames from top to bottom, so a frame keeps the strip's width and takes an
// equal share of its height.
TEST (EmbeddedResources, StackedFramesSplitIntoEqualFrames)
{
    struct Case
    {
        const char* base;
        int frames;
    };
    for (const Case c : {Case{"ResizableButton", 2}, Case{"tab_bg", 3}, Case{"RadioLightRed_S", 2}})
    {
        const juce::Image strip = loadPngResource (c.base);
        ASSERT_TRUE (strip.isValid()) << c.base;
        // A remainder would leave rows that belong to no frame: a height of 61 with 2 frames
        // leaves one over.
        EXPECT_EQ (strip.getHeight() % c.frames, 0) << c.base;
        // Frames count from 0. The last one ends at the strip's bottom edge, so too large an
        // offset would run past the picture.
        const juce::Image last = getFilmstripFrame (strip, c.frames - 1, c.frames);
        EXPECT_EQ (last.getHeight(), strip.getHeight() / c.frames) << c.base;
        EXPECT_EQ (last.getWidth(), strip.getWidth()) << c.base;
    }
}
