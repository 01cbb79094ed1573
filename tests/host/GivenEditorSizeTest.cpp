// The size the host window gives its editor: given again while the editor's native window
// holds another size, waited for while the plug-in has not caught up, and given up on for a
// plug-in that keeps its own size.

#include "host/GivenEditorSize.h"

#include <gtest/gtest.h>

using namespace lumox::host;
using Step = GivenEditorSize::Step;

namespace
{
const juce::Point<int> full{1280, 1004}, windowed{800, 453}, none;

struct Sync
{
    juce::Point<int> reported, nativeWindow;
    Step step;
};

void expectSteps (GivenEditorSize& given, std::initializer_list<Sync> syncs)
{
    int index = 0;
    for (const auto& s : syncs)
    {
        SCOPED_TRACE ("sync " + std::to_string (index++));
        EXPECT_EQ (given.next (s.reported, s.nativeWindow), s.step);
    }
}
} // namespace

TEST (GivenEditorSizeTest, ThePlugInCatchesUpLateAndItsOldRequestsAreUndone)
{
    GivenEditorSize given;
    EXPECT_EQ (given.next (windowed, windowed), Step::none);
    given.start (full, false);
    expectSteps (given, {
                            {windowed, none, Step::wait},       // its window is not open yet
                            {windowed, windowed, Step::give},   // opened at its own size
                            {windowed, full, Step::wait},       // resized, not yet seen
                            {windowed, {900, 680}, Step::give}, // an older request arrived
                            {windowed, full, Step::wait},
                            {full, full, Step::taken},
                            {windowed, windowed, Step::none}, // its own size from now on
                        });
}

TEST (GivenEditorSizeTest, AKeptSizeIsGivenAgainAfterTheEditorLeftIt)
{
    GivenEditorSize given;
    given.start (full, true);
    expectSteps (given, {
                            {full, full, Step::taken},
                            {full, full, Step::none},
                            {windowed, windowed, Step::give},
                            {full, full, Step::taken},
                        });
    // The same size again changes nothing; a new one is given.
    given.start (full, true);
    EXPECT_EQ (given.next (full, full), Step::none);
    given.start ({1000, 700}, true);
    EXPECT_TRUE (given.isGiving());
    EXPECT_EQ (given.next (full, full), Step::give);
}

TEST (GivenEditorSizeTest, APlugInThatKeepsItsOwnSizeIsLeftAloneUntilTheNextStart)
{
    GivenEditorSize given;
    given.start (full, true);
    for (int i = 0; i < GivenEditorSize::maximumGives; ++i)
        ASSERT_EQ (given.next (windowed, windowed), Step::give) << i;
    EXPECT_EQ (given.next (windowed, windowed), Step::leftAlone);
    EXPECT_FALSE (given.isGiving());
    given.start (full, true);
    EXPECT_EQ (given.next (windowed, windowed), Step::none);
    given.stop();
    given.start (full, true);
    EXPECT_EQ (given.next (windowed, windowed), Step::give);
}
