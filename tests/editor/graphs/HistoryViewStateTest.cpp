#include "editor/graphs/HistoryViewState.h"

#include <gtest/gtest.h>

namespace lumox
{

namespace
{
/** A 30 s view on 300 pixels ending at `end`. */
HistoryViewState viewEndingAt (double end, int scrollMode)
{
    HistoryViewState view;
    view.setWidth (300);
    view.setScrollMode (scrollMode);
    view.setView (end);
    return view;
}

HistoryViewState::Targets dataEndingAt (double dataEnd)
{
    HistoryViewState::Targets targets;
    targets.dataEnd = dataEnd;
    return targets;
}
} // namespace

TEST (HistoryViewState, FollowingKeepsTheTargetInsideTheMarginsAndGlidesToIt)
{
    struct Case
    {
        double dataEnd;
        double firstEnd;
        bool smoothing;
    };
    const Case cases[] = {
        {20.0, 30.0, false},       // inside the margins: nothing moves
        {28.0, 30.0, false},       // no further than the data end
        {40.0, 31.0, true},        // a tenth of the way
        {10000.0, 10000.0, false}, // over 100 spans: jumps
        {30.1, 30.1, false},       // under 2 pixels: jumps
    };
    for (const auto& c : cases)
    {
        auto view = viewEndingAt (30.0, HistoryViewState::followData);
        view.follow (dataEndingAt (c.dataEnd));
        EXPECT_DOUBLE_EQ (view.getViewEnd(), c.firstEnd) << c.dataEnd;
        EXPECT_EQ (view.isSmoothing(), c.smoothing) << c.dataEnd;
        for (int frame = 0; frame < 200; ++frame)
            view.follow (dataEndingAt (c.dataEnd));
        EXPECT_DOUBLE_EQ (view.getViewEnd(), juce::jmax (30.0, c.dataEnd)) << c.dataEnd;
        EXPECT_FALSE (view.isSmoothing());
    }

    // A target before the view brings it into the left margin.
    auto back = viewEndingAt (130.0, HistoryViewState::followData);
    back.follow (dataEndingAt (0.0));
    EXPECT_DOUBLE_EQ (back.getViewEnd(), 0.9 * 130.0 + 0.1 * 26.25);
    for (int frame = 0; frame < 200; ++frame)
        back.follow (dataEndingAt (0.0));
    EXPECT_DOUBLE_EQ (back.getViewEnd(), 26.25);
}

TEST (HistoryViewState, EachScrollModeFollowsItsOwnTargetButNotPastTheData)
{
    HistoryViewState::Targets targets;
    targets.dataEnd = 10000.0;
    targets.newestTime = 500.0;
    targets.currentTime = 5000.0;

    auto newest = viewEndingAt (30.0, HistoryViewState::followNewest);
    newest.follow (targets);
    EXPECT_DOUBLE_EQ (newest.getViewEnd(), 0.9 * 30.0 + 0.1 * (500.0 + 3.75));

    auto current = viewEndingAt (30.0, HistoryViewState::followCurrentTime);
    current.follow (targets);
    EXPECT_DOUBLE_EQ (current.getViewEnd(), 5000.0 + 3.75);
    targets.dataEnd = 40.0;
    current.setView (30.0);
    current.follow (targets);
    EXPECT_DOUBLE_EQ (current.getViewEnd(), 0.9 * 30.0 + 0.1 * 40.0);

    // "Elapsed" jumps to the current time, past the data too.
    targets.elapsedMode = true;
    auto elapsed = viewEndingAt (30.0, HistoryViewState::followCurrentTime);
    elapsed.follow (targets);
    EXPECT_DOUBLE_EQ (elapsed.getViewEnd(), 5000.0);

    auto manual = viewEndingAt (30.0, HistoryViewState::followData);
    manual.setManualPosition (130.0, false);
    EXPECT_EQ (manual.getScrollMode(), HistoryViewState::manualScroll);
    EXPECT_DOUBLE_EQ (manual.getViewEnd(), 30.0);
    manual.follow (targets);
    EXPECT_DOUBLE_EQ (manual.getViewEnd(), 40.0);
    manual.setManualPosition (500.0, true);
    EXPECT_DOUBLE_EQ (manual.getViewEnd(), 500.0);
}

TEST (HistoryViewState, ANewSpanKeepsTheAnchorOfTheScrollMode)
{
    // Following the data: the data end stays at its place in the view.
    auto data = viewEndingAt (100.0, HistoryViewState::followData);
    data.setTimeSpan (6, dataEndingAt (85.0));
    EXPECT_DOUBLE_EQ (data.getSpanSeconds(), 60.0);
    EXPECT_DOUBLE_EQ (data.getViewEnd(), 85.0 + 60.0 * 0.5);

    // Manual: the view centre stays, and the glide target moves along.
    auto manual = viewEndingAt (100.0, HistoryViewState::manualScroll);
    manual.setTimeSpan (6, {});
    EXPECT_DOUBLE_EQ (manual.getViewStart() + 30.0, 85.0);
    EXPECT_DOUBLE_EQ (manual.getManualEnd(), manual.getViewEnd());

    // Unknown or unchanged spans change nothing.
    for (int index : {-1, 49, 6})
    {
        manual.setTimeSpan (index, {});
        EXPECT_EQ (manual.getSpanIndex(), 6);
        EXPECT_DOUBLE_EQ (manual.getViewEnd(), 115.0);
    }
}

TEST (HistoryViewState, DraggingScrollsByThePixelsMovedInManualMode)
{
    auto view = viewEndingAt (100.0, HistoryViewState::followCurrentTime);
    view.beginDrag();
    EXPECT_EQ (view.getScrollMode(), HistoryViewState::manualScroll);
    view.dragBy (-100);
    EXPECT_DOUBLE_EQ (view.getViewEnd(), 110.0);
    view.dragBy (50);
    EXPECT_DOUBLE_EQ (view.getViewEnd(), 95.0);
    EXPECT_DOUBLE_EQ (view.getManualEnd(), 95.0);
}

} // namespace lumox
