/*
 * Checks where the readout box sits next to the mouse and how it moves and fades. Entering the
 * view places it at once, while moving within the view lets it glide to a new side, one step for
 * each place call. advanceFade moves the opacity by a tenth a frame, so a full fade takes ten
 * frames.
 */
#include "editor/graphs/HistoryReadout.h"

#include <gtest/gtest.h>

namespace lumox
{

namespace
{
// The limits behind the expected places: the box fits as long as its corner stays within x 300 and
// y 160.
const juce::Point<int> box{100, 40};
const juce::Point<int> view{400, 200};

/** A readout shown at the mouse, placed once. */
HistoryReadout readoutAt (juce::Point<int> mouse)
{
    HistoryReadout readout;
    readout.mouseEntered (mouse);
    readout.advanceFade();
    readout.place (box, view);
    return readout;
}
} // namespace

TEST (HistoryReadout, SitsBesideTheMouseBelowItAtTheRightEdgeOrLeftOfItInTheCorner)
{
    struct Case
    {
        juce::Point<int> mouse;
        juce::Point<int> at;
        int side;
    };
    // Right of the mouse is x + 16, which at 350 would end at 466, past 400. Below is y + 24: from
    // 130 the box ends at 194 and fits, from 140 it would end at 204, so it goes left, to 350 -
    // 100 - 2 = 248.
    const Case cases[] = {
        {{100, 50}, {116, 50}, HistoryReadout::rightOfMouse},
        {{100, 180}, {116, 160}, HistoryReadout::rightOfMouse},
        {{350, 50}, {300, 74}, HistoryReadout::belowMouse},
        {{350, 170}, {248, 160}, HistoryReadout::leftOfMouse},
        {{350, 140}, {248, 140}, HistoryReadout::leftOfMouse},
        {{350, 130}, {300, 154}, HistoryReadout::belowMouse},
    };
    for (const auto& c : cases)
    {
        HistoryReadout readout;
        readout.mouseEntered (c.mouse);
        readout.advanceFade();
        EXPECT_EQ (readout.place (box, view), c.at) << c.mouse.toString();
        EXPECT_EQ (readout.getMouseState(), c.side) << c.mouse.toString();
    }
}

TEST (HistoryReadout, GlidesOverFramesWhenItChangesSides)
{
    auto readout = readoutAt ({350, 50});
    readout.mouseMoved ({350, 170});
    std::vector<juce::Point<int>> path;
    for (int frame = 0; frame < 20; ++frame)
        path.push_back (readout.place (box, view));
    // Half the way from (300, 74) to (248, 160): the first frame after the move already covers
    // half the distance.
    EXPECT_EQ (path.front(), juce::Point<int> (274, 117));
    EXPECT_EQ (path.back(), juce::Point<int> (248, 160));
    EXPECT_FALSE (readout.isGliding());
    int steps = 0;
    // Ends at the latest on the last element, which equals itself.
    while (path[(size_t)steps] != path.back())
        ++steps;
    EXPECT_GE (steps, 3);
    EXPECT_LT (steps, 12);

    // Entering again places it at once.
    readout.mouseEntered ({100, 50});
    readout.advanceFade();
    EXPECT_EQ (readout.place (box, view), juce::Point<int> (116, 50));
}

TEST (HistoryReadout, FadesInWhileOverTheViewAndOutWhenLeftOrDragging)
{
    auto readout = readoutAt ({100, 50});
    // readoutAt has already advanced the fade once, so nine more make ten.
    for (int frame = 0; frame < 9; ++frame)
        readout.advanceFade();
    EXPECT_FLOAT_EQ (readout.getOpacity(), 1.0f);
    EXPECT_EQ (readout.getFade(), HistoryReadout::shown);

    readout.setDragging (true);
    // Five frames more than the fade needs: the opacity has to stop at zero. The readout still
    // counts as visible, and fades in again after the drag without a new mouseEntered.
    for (int frame = 0; frame < 15; ++frame)
        readout.advanceFade();
    EXPECT_FLOAT_EQ (readout.getOpacity(), 0.0f);
    EXPECT_TRUE (readout.isVisible());
    readout.setDragging (false);
    readout.advanceFade();
    EXPECT_NEAR (readout.getOpacity(), 0.1f, 1e-6);

    for (int frame = 0; frame < 9; ++frame)
        readout.advanceFade();
    EXPECT_FLOAT_EQ (readout.getOpacity(), 1.0f);

    // Leaving, unlike dragging, ends visibility, but only with the tenth frame, when the opacity
    // reaches zero.
    readout.mouseLeft();
    for (int frame = 0; frame < 9; ++frame)
        readout.advanceFade();
    EXPECT_TRUE (readout.isVisible());
    readout.advanceFade();
    EXPECT_FALSE (readout.isVisible());
    EXPECT_FLOAT_EQ (readout.getOpacity(), 0.0f);
}

} // namespace lumox
