// The slider's bounds around its track and the values a pointer gives it (Shift, reset click,
// a track without length), the size switch's choice and placement flags, and connector lines
// as points and on the screen.

#include "support/EditorWidgetTestSupport.h"

#include "widgets/controls/OxJuceSlider.h"
#include "widgets/layout/OxJuceSizeSwitch.h"
#include "widgets/meters/OxJuceLines.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
// The image is opaque white throughout, so its width and height are all it contributes: the slider
// takes its thumb size from them.
juce::Image thumbImage (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), juce::Colours::white);
    return image;
}

/** A slider with a thumb of that size around a track. */
struct TrackedSlider
{
    // The thumb point holds a width and a height, not a position. The image goes in before the
    // bounds because the bounds are the track grown by half a thumb at each end, which needs the
    // thumb's size.
    TrackedSlider (juce::Point<int> thumb, juce::Rectangle<int> track)
    {
        slider.setImage (thumbImage (thumb.x, thumb.y), 0);
        slider.setBoundsAroundTrack (track, true);
        slider.addListener (&recorder);
    }

    /** A press at the local point, an optional drag to another, and the release. */
    float pressAndDrag (juce::Point<int> press, juce::Point<int> to, juce::ModifierKeys mods = {})
    {
        // The second point is where the pointer is now, the third where the button went down.
        // Press, drag and release all carry the same press point and modifiers, as one real
        // gesture would.
        slider.mouseDown (mouseAt (slider, press, press, mods));
        // With equal points no drag is sent, so the value returned comes from the press alone.
        if (to != press)
            slider.mouseDrag (mouseAt (slider, to, press, mods, true));
        slider.mouseUp (mouseAt (slider, to, press, mods));
        return slider.getValue();
    }

    OxJuceSlider slider{"slider"};
    ControlRecorder recorder;
};

struct Child : juce::Component
{
};
} // namespace

// Tests on this fixture call neither open() nor start(); they send mouse events straight to the
// slider and read its geometry and values back.
struct Sliders : GlWindowTest
{
};

TEST_F (Sliders, BoundsAroundTheTrackLeaveHalfAThumbAtEachEnd)
{
    struct Case
    {
        juce::Point<int> thumb;
        juce::Rectangle<int> track;
        bool vertical;
        juce::Rectangle<int> bounds;
    };
    // Half a thumb is rounded down: a 13 pixel thumb on a track from 50, 100 long, gives 50 - 6 =
    // 44 and 100 + 12 = 112. A track wider than it is high makes the slider horizontal; the square
    // 10 by 10 one counts as vertical and grows in y, to -5 and 20.
    const Case cases[] = {
        {{10, 10}, {50, 20, 100, 10}, false, {45, 20, 110, 10}},
        {{10, 10}, {0, 50, 10, 100}, true, {0, 45, 10, 110}},
        {{10, 10}, {0, 0, 10, 10}, true, {0, -5, 10, 20}},
        {{13, 11}, {50, 0, 100, 11}, false, {44, 0, 112, 11}},
        {{13, 11}, {0, 50, 13, 100}, true, {0, 45, 13, 110}},
    };
    for (const Case& c : cases)
    {
        TrackedSlider s (c.thumb, c.track);
        EXPECT_EQ (s.slider.isVertical(), c.vertical) << c.track.toString();
        EXPECT_EQ (s.slider.getBounds(), c.bounds) << c.track.toString();
        // The way back from bounds to track must undo the rounding exactly, also for the odd thumb
        // sizes.
        EXPECT_EQ (s.slider.getTrack(), c.track) << c.track.toString();
    }

    // Bounds smaller than the thumb leave no track, never a negative one.
    TrackedSlider s ({10, 10}, {0, 0, 200, 10});
    // This call takes the outer bounds, not the track. The track starts half a thumb in, at 3 + 5
    // = 8, and its width 8 - 10 = -2 is held at 0. The slider stays horizontal although 8 by 10 is
    // higher than wide.
    s.slider.setTrackBoundsXYWH (3, 4, 8, 10);
    EXPECT_EQ (s.slider.getBounds(), juce::Rectangle<int> (3, 4, 8, 10));
    EXPECT_EQ (s.slider.getTrack(), juce::Rectangle<int> (8, 4, 0, 10));
    // Here the rectangle is the track again, so the bounds grow along y: 0 - 5 = -5 and 50 + 10 =
    // 60.
    s.slider.setBoundsWithOrientation (0, 0, 10, 50, true);
    EXPECT_TRUE (s.slider.isVertical());
    EXPECT_EQ (s.slider.getBounds(), juce::Rectangle<int> (0, -5, 10, 60));
}

TEST_F (Sliders, ThePointerPutsTheThumbCentreOnTheTrack)
{
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
    struct Case
    {
        bool vertical;
        juce::Point<int> press, to;
        juce::ModifierKeys mods;
        float value;
    };
    // Horizontal: bounds x 45, width 110 around the track at x 50, width 100 (local x 5..105);
    // vertical likewise from local y 5 (value 1) to 105 (value 0).
    const Case cases[] = {
        {false, {55, 5}, {55, 5}, {}, 0.5f},    {false, {30, 5}, {30, 5}, {}, 0.25f},
        {false, {2, 5}, {2, 5}, {}, 0.0f},      {false, {109, 5}, {109, 5}, {}, 1.0f},
        {false, {5, 5}, {105, 5}, {}, 1.0f},    {false, {5, 5}, {105, 5}, shift, 0.4f},
        {false, {5, 5}, {65, 5}, shift, 0.24f}, {true, {5, 55}, {5, 55}, {}, 0.5f},
        {true, {5, 5}, {5, 5}, {}, 1.0f},       {true, {5, 105}, {5, 5}, {}, 1.0f},
        {true, {5, 105}, {5, 5}, shift, 0.4f},
    };
    for (const Case& c : cases)
    {
        TrackedSlider s ({10, 10}, c.vertical ? juce::Rectangle<int> (0, 50, 10, 100)
                                              : juce::Rectangle<int> (50, 20, 100, 10));
        EXPECT_NEAR (s.pressAndDrag (c.press, c.to, c.mods), c.value, 1.0e-5f)
            << (c.vertical ? "vertical " : "horizontal ") << c.press.toString() << " to "
            << c.to.toString() << (c.mods.isShiftDown() ? " with Shift" : "");
        // A listener must see the gesture opened before the first value and closed after the last,
        // whatever the pointer did between.
        EXPECT_EQ (s.recorder.events[0], "begin");
        EXPECT_EQ (s.recorder.events[s.recorder.events.size() - 1], "end");
    }
}

TEST_F (Sliders, ResetClicksDisabledSlidersAndTracksWithoutLength)
{
    TrackedSlider reset ({10, 10}, {50, 20, 100, 10});
    // The press first sets the value under the pointer, (55 - 5) / 100 = 0.5, and the reset
    // follows it, so the listener hears both values inside one gesture.
    reset.pressAndDrag ({55, 5}, {55, 5}, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (reset.recorder.events, juce::StringArray ({"begin", "0.500", "0.000", "end"}))
        << "Ctrl-click restores the default (0 unbound) within the gesture";

    TrackedSlider disabled ({10, 10}, {50, 20, 100, 10});
    disabled.slider.setDisabled (true);
    disabled.pressAndDrag ({55, 5}, {80, 5});
    // A disabled slider does not even open a gesture, unlike the slider without a track below,
    // which reports an empty one.
    EXPECT_TRUE (disabled.recorder.events.isEmpty());
    EXPECT_EQ (disabled.slider.getValue(), 0.0f);

    // A slider no longer than its thumb: the value would be divided by a track of 0 pixels.
    for (bool vertical : {false, true})
    {
        // The first bounds are long enough to settle the orientation; the later ones cut the
        // length to 9, one less than the thumb, which leaves a track of 0.
        TrackedSlider s ({10, 10}, vertical ? juce::Rectangle<int> (0, 0, 10, 40)
                                            : juce::Rectangle<int> (0, 0, 40, 10));
        // False keeps this write from the listener, so the events below hold nothing but the
        // gesture.
        s.slider.setValue (0.3f, false);
        s.slider.setTrackBoundsXYWH (0, 0, vertical ? 10 : 9, vertical ? 9 : 10);
        // The drag moves in both x and y, so either orientation has movement along its own axis
        // that it must ignore.
        s.pressAndDrag ({4, 4}, {7, 2});
        EXPECT_EQ (s.slider.getValue(), 0.3f) << (vertical ? "vertical" : "horizontal");
        EXPECT_EQ (s.recorder.events, juce::StringArray ({"begin", "end"}));
    }
}

//==============================================================================
TEST (SizeSwitch, ShowsTheLargestLayoutThatFits)
{
    // Components need JUCE's message manager. Declared first, it is destroyed last, after the
    // components below.
    juce::ScopedJuceInitialiser_GUI juce;
    OxJuceSizeSwitch sizeSwitch ("switch");
    Child small, large;
    small.setSize (180, 90);
    large.setSize (380, 280);
    // The numbers are the least size the switch must have for this layout, apart from the child's
    // own size. The larger goes in first so that the sorting by area shows: 200 x 100 = 20000
    // comes before 400 x 300 = 120000.
    sizeSwitch.addComponent (&large, 400, 300);
    sizeSwitch.addComponent (&small, 200, 100);
    ASSERT_EQ (sizeSwitch.getEntries().size(), 2u);
    EXPECT_EQ (sizeSwitch.getEntries()[0].component, &small) << "ascending minimum area";
    EXPECT_EQ (sizeSwitch.getNumChildComponents(), 2);

    struct Case
    {
        juce::Point<int> size;
        juce::Component* shown;
    };
    // Width and height must both fit: 399 by 400 has more area than 400 by 300 but is one pixel
    // too narrow, so the small layout shows. The exact minimum is enough.
    const Case cases[] = {{{500, 400}, &large},
                          {{400, 300}, &large},
                          {{300, 200}, &small},
                          {{399, 400}, &small},
                          {{100, 100}, nullptr}};
    for (const Case& c : cases)
    {
        // One switch takes all the sizes in turn, so each choice must also hide the layout shown
        // before it.
        sizeSwitch.setSize (c.size.x, c.size.y);
        EXPECT_EQ (small.isVisible(), c.shown == &small) << c.size.toString();
        EXPECT_EQ (large.isVisible(), c.shown == &large) << c.size.toString();
    }
    // The default flags (0x12) centre the chosen layout.
    sizeSwitch.setSize (500, 400);
    // The child keeps its own size: (500 - 380) / 2 = 60 and (400 - 280) / 2 = 60.
    EXPECT_EQ (large.getBounds(), juce::Rectangle<int> (60, 60, 380, 280));

    // Equal areas keep their order; the empty entry shows nothing.
    OxJuceSizeSwitch logos ("logos");
    Child wide, tall;
    // With area 0 this entry sorts first and fits any size, so it is the fallback, index 0, when
    // neither child fits at 40 by 40.
    logos.addComponent (nullptr, 0, 0);
    logos.addComponent (&wide, 100, 50);
    logos.addComponent (&tall, 50, 100);
    // Both children fit here and have area 5000; the last fitting entry wins, which is the one
    // added later.
    logos.setSize (100, 100);
    EXPECT_TRUE (tall.isVisible()) << "the later of two equal areas";
    EXPECT_FALSE (wide.isVisible());
    logos.setSize (100, 60);
    EXPECT_TRUE (wide.isVisible());
    logos.setSize (40, 40);
    EXPECT_EQ (logos.getChosenIndex(), 0);
    EXPECT_FALSE (wide.isVisible() || tall.isVisible());

    logos.removeAllComponents();
    EXPECT_EQ (logos.getNumChildComponents(), 0);
    EXPECT_TRUE (logos.getEntries().empty());
}

TEST (SizeSwitch, PlacesTheChosenChildByItsFlags)
{
    const juce::Rectangle<int> area (0, 0, 200, 100);
    // The odd position 7, 9 makes an axis that the flags leave alone visible in the result.
    const juce::Rectangle<int> child (7, 9, 50, 40);
    struct Case
    {
        int flags;
        juce::Rectangle<int> placed;
    };
    // The cases fix the bits: 0x08 left, 0x10 centred, 0x20 right; 0x01 top, 0x02 middle, 0x04
    // bottom. An axis without a bit keeps its coordinate. Left beats centred in 0x18 and top beats
    // bottom in 0x05. 0x40 leaves the child as it is whatever else is set, and 0x80 fills the area
    // even with 0x12.
    const Case cases[] = {
        {0x12, {75, 30, 50, 40}},
        {0x14, {75, 60, 50, 40}},
        {0x09, {0, 0, 50, 40}},
        {0x24, {150, 60, 50, 40}},
        {0x20, {150, 9, 50, 40}},
        {0x02, {7, 30, 50, 40}},
        {0x00, child},
        {0x40 | 0x24, child},
        {0x80, area},
        {0x80 | 0x12, area},
        {0x18, {0, 9, 50, 40}},
        {0x05, {7, 0, 50, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ (OxJuceSizeSwitch::place (child, area, c.flags), c.placed)
            << juce::String::toHexString (c.flags);

    juce::ScopedJuceInitialiser_GUI juce;
    OxJuceSizeSwitch sizeSwitch ("switch");
    Child shown;
    shown.setBounds (child);
    sizeSwitch.setJustification (0x24);
    // A minimum of 0 by 0 fits at any size, so the resize below places this child by the flags
    // 0x24, at 200 - 50 = 150 and 100 - 40 = 60.
    sizeSwitch.addComponent (&shown, 0, 0);
    sizeSwitch.setSize (200, 100);
    EXPECT_EQ (shown.getBounds(), juce::Rectangle<int> (150, 60, 50, 40));
}

//==============================================================================
TEST (Lines, PointsGoInAtTheirIndexAndTakeOneColour)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OxJuceLines lines ("lines");
    EXPECT_TRUE (lines.isDisabled());
    EXPECT_EQ (lines.getAlpha(), 1.0f) << "disabled without dimming";
    lines.addPoint (0.0f, 0.0f, juce::Colours::red, 0);
    lines.addPoint (1.0f, 1.0f, juce::Colours::red, 5);
    lines.addPoint (0.5f, 0.5f, juce::Colours::red, 1);
    lines.addPoint (0.0f, 1.0f, juce::Colours::red, 0);
    lines.addPoint (1.0f, 0.0f, juce::Colours::red, -1);
    // Index 5 is past the end of a list of one, so that point is appended, as is the one at -1.
    // Index 1 goes between the first two, and the second index 0 pushes all of them back: (0, 1),
    // (0, 0), (0.5, 0.5), (1, 1), (1, 0).
    const float xs[] = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f};
    const float ys[] = {1.0f, 0.0f, 0.5f, 1.0f, 0.0f};
    // The points went in red; the colour set afterwards must replace that of each point already
    // held.
    lines.setColour (juce::Colours::blue);
    const auto points = lines.getPoints();
    ASSERT_EQ (points.size(), 5u);
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_EQ (points[i].x, xs[i]) << i;
        EXPECT_EQ (points[i].y, ys[i]) << i;
        EXPECT_EQ (points[i].colour, juce::Colours::blue) << i;
    }
}

struct LinesOnScreen : GlWindowTest
{
};

TEST_F (LinesOnScreen, TwoPointsDrawTheDiagonalAndOneDrawsNothing)
{
    open (300, 200, {60, 60, 320, 220}, {10, 10});
    const juce::Colour background (20, 20, 60);
    // The backdrop goes in first, under the lines. It is dark enough not to count as bright, and
    // its known colour lets the blended edge colour be worked out below.
    auto& backdrop = make<ColourBox> ("backdrop", background);
    backdrop.setBounds (0, 0, 300, 200);
    addWidget (*editor, ogl(), backdrop);
    auto& diagonal = make<OxJuceLines> ("diagonal");
    diagonal.setBounds (20, 20, 100, 100);
    // Points are fractions of the widget's bounds with y downwards: 0, 0 is its top left corner at
    // 20, 20 and 1, 1 its bottom right at 120, 120.
    diagonal.addPoint (0.0f, 0.0f, juce::Colours::white);
    diagonal.addPoint (1.0f, 1.0f, juce::Colours::white);
    addWidget (*editor, ogl(), diagonal);
    auto& single = make<OxJuceLines> ("single");
    single.setBounds (150, 20, 100, 100);
    single.addPoint (0.0f, 0.0f, juce::Colours::white);
    addWidget (*editor, ogl(), single);
    auto& bracket = make<OxJuceLines> ("bracket");
    bracket.setBounds (150, 140, 40, 40);
    // Four points in this order make three joined lines, along the bottom, up the left and along
    // the top. The last is not joined back to the first.
    const juce::Point<float> corners[] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    for (const auto& corner : corners)
        bracket.addPoint (corner.x, corner.y, juce::Colours::yellow);
    addWidget (*editor, ogl(), bracket);
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const juce::Image shot = takeScreenshot ("lines");

    // A 3 by 3 box around each point of the diagonal allows for a pixel of rounding: for 10 it
    // covers 29 to 31 in both directions.
    for (int i : {10, 50, 90})
        EXPECT_GT (brightPixels (*this, shot, {20 + i - 1, 20 + i - 1, 3, 3}), 0)
            << "diagonal at " << i;
    EXPECT_EQ (brightPixels (*this, shot, {20 + 60, 20 + 10, 30, 30}), 0) << "off the diagonal";
    EXPECT_EQ (brightPixels (*this, shot, {150, 20, 100, 100}), 0) << "one point: no line";
    // The bracket open to the right: bottom, left and top edges, nothing on the right. Its
    // lines run along pixel edges, so smoothing shares each between two rows or columns.
    const juce::Colour yellow = blendOver (background, juce::Colours::yellow.withAlpha (0.5f));
    // The bottom edge lies at 140 + 40 = 180, so rows 178 to 180 take in the pixels on both sides
    // of it.
    EXPECT_GT (countPixels (*this, shot, {160, 178, 20, 3}, yellow, 40), 0) << "bottom";
    EXPECT_GT (countPixels (*this, shot, {149, 150, 3, 20}, yellow, 40), 0) << "left";
    EXPECT_GT (countPixels (*this, shot, {160, 139, 20, 3}, yellow, 40), 0) << "top";
    // The right edge would be at x 190, inside columns 186 to 191. Rows 150 to 169 stay clear of
    // the top and bottom lines, which do reach that far.
    EXPECT_EQ (countPixels (*this, shot, {186, 150, 6, 20}, yellow, 40), 0) << "open right";
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
