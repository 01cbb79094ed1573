// Buttons: fill and image mode, fitted texts, overlays, the nine-slice arithmetic, and what they
// draw in their four states and at several sizes, read back from screenshots.

#include "support/GlWindowTest.h"

#include "widgets/controls/OxJuceScalableButton.h"
#include "widgets/controls/OxJuceSelectorControl.h"
#include "widgets/gl/OxJuceOglFont.h"

#include <cmath>

using namespace lumox;
using namespace lumox::testing;

namespace
{
// The tests that need no drawing build a bare editor or single buttons and check their state
// directly. The drawing tests open a window, set up and place their widgets, start it, wait for
// some frames and then compare screenshot pixels with expected colours. Sample points are given
// relative to each widget, and the test pictures use plain, strongly different colours so that a
// wrong state or slice shows at once. Hover checks also wait until the highlight level has reached
// its end value, because the highlight fades in and out.
juce::Image solidImage (juce::Colour colour, int width = 16, int height = 16)
{
    // The image is not cleared on creation, since the next line fills every pixel.
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

/** 12 x 12 with 4-px slices: red corners, green top and bottom edges, blue left and right
    edges, a white centre. */
juce::Image nineSliceImage()
{
    juce::Image image = solidImage (juce::Colours::white, 12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
        {
            // Columns and rows 0 to 3 and 8 to 11 are borders and 4 to 7 the middle: (3, 3) is
            // still a red corner, (4, 0) is green and (0, 4) is blue.
            const bool edgeColumn = x < 4 || x >= 8;
            const bool edgeRow = y < 4 || y >= 8;
            if (edgeColumn && edgeRow)
                image.setPixelAt (x, y, juce::Colours::red);
            else if (edgeRow)
                image.setPixelAt (x, y, juce::Colour (0, 255, 0));
            else if (edgeColumn)
                image.setPixelAt (x, y, juce::Colours::blue);
        }
    return image;
}

struct Expectation
{
    // The pointer is not owned, so the widget has to outlive the check.
    juce::Component* widget;
    juce::Point<int> at; ///< in the widget
    juce::Colour colour;
    const char* what;
};

/** Pixels of the widget's bounds within tolerance of the colour. */
int countPixels (const juce::Image& shot, juce::Point<int> origin, juce::Rectangle<int> area,
                 juce::Colour colour, int tolerance)
{
    int n = 0;
    // The area is relative to the origin: callers pass the widget's place on the screenshot as
    // origin and its local bounds as area.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += closeTo (shot.getPixelAt (origin.x + x, origin.y + y), colour, tolerance) ? 1 : 0;
    return n;
}
} // namespace

class OxJuceButtons : public GlWindowTest
{
protected:
    void place (OxOglChildComponent& widget, juce::Rectangle<int> bounds)
    {
        widget.setBounds (bounds);
        editor->addOglChild (widget);
    }

    void expectPixels (const juce::Image& shot, std::initializer_list<Expectation> expected)
    {
        // A failed ASSERT leaves only this helper, so after an invalid screenshot the calling test
        // carries on with its next check.
        ASSERT_TRUE (shot.isValid());
        for (const Expectation& e : expected)
        {
            const juce::Colour actual = pixel (shot, e.widget->getPosition() + e.at);
            EXPECT_TRUE (closeTo (actual, e.colour, 4))
                << e.what << " at " << e.at.toString() << ": " << actual.toDisplayString (false)
                << " instead of " << e.colour.toDisplayString (false);
        }
    }

    // This colour shows wherever a widget draws nothing, and it also shines through half-opaque
    // ones.
    const juce::Colour background{30, 30, 90};
};

TEST_F (OxJuceButtons, FillModeFollowsTheImageAndTheSetterUsed)
{
    editor = std::make_unique<TestEditor> (*processor, 300, 200);
    enum Step
    {
        image0,
        image1,
        text,
        textAndFill,
        buttonColour
    };
    struct Case
    {
        std::vector<Step> steps;
        bool fillMode;
    };
    // The order of the calls matters. After a button colour, an image for state 0 leaves fill mode
    // on, but a plain text set after that turns it off. An image for state 1 does not have this
    // effect, so the text then gives fill mode. Setting the text together with the fill mode, or a
    // button colour, turns it on even when state 0 has an image.
    const Case cases[] = {
        {{text}, true},
        {{image0, text}, false},
        {{image1, text}, true},
        {{image0, textAndFill}, true},
        {{image0, buttonColour}, true},
        {{buttonColour, image0}, true},
        {{buttonColour, image0, text}, false},
        {{image0}, false},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new button, because the mode depends on the calls made before.
        OxJuceButton button ("mode");
        for (Step step : c.steps)
        {
            if (step == image0 || step == image1)
                button.setImage (solidImage (juce::Colours::red), step == image0 ? 0 : 1);
            else if (step == text)
                button.setText ("x", OxJuceButton::allStates);
            else if (step == textAndFill)
                button.setTextAndFillMode ("x", 0);
            else
                button.setButtonColour (juce::Colours::red, 2);
        }
        EXPECT_EQ (button.isFillMode(), c.fillMode) << c.steps.size() << " steps";
    }

    OxJuceButton button ("states");
    button.setImage (solidImage (juce::Colours::red), 4);
    button.setImage (solidImage (juce::Colours::red), -1);
    EXPECT_TRUE (button.getImageBounds().isEmpty()) << "only states 0 to 3 take images";
    // The 10 x 20 image of state 1 sets the bounds, and the 30 x 30 one added later for state 3
    // does not change them.
    button.setImage (solidImage (juce::Colours::red, 10, 20), 1);
    button.setImage (solidImage (juce::Colours::red, 30, 30), 3);
    EXPECT_EQ (button.getImageBounds(), juce::Rectangle<int> (0, 0, 10, 20));
    button.setText ("one", 1);
    button.setText ("all", OxJuceButton::allStates);
    // A text for one state replaces what allStates put there, and the button is in state 0, so
    // "zero" is what it returns.
    button.setText ("zero", 0);
    EXPECT_EQ (button.getText(), "zero");
}

TEST_F (OxJuceButtons, FittedTextsGiveWayInTheMiddleAndEndWhenNothingFits)
{
    editor = std::make_unique<TestEditor> (*processor, 300, 200);
    auto* font = editor->getOglComponent().getTextFont (14);
    ASSERT_NE (font, nullptr);
    const juce::String text = "Integrated Loudness";
    struct Case
    {
        int width;
        bool unchanged;
        bool empty;
    };
    // The width is measured, because it depends on the font. A text fits only if it is narrower
    // than the button less 10 px: at full + 11 there is 1 px to spare and it stays whole, at full
    // + 10 it is exactly as wide as the space and is shortened.
    const int full = font->getStringWidth (text);
    const Case cases[] = {
        {full + 11, true, false}, {full + 10, false, false}, {80, false, false}, {40, false, false},
        {20, false, true},        {5, false, true},          {0, false, true},
    };
    for (const Case& c : cases)
    {
        OxJuceButton button ("fitted");
        button.setEditor (editor.get());
        // The size is set before the text, because the text is fitted to the width the button has
        // at that moment.
        button.setSize (c.width, 20);
        button.setFittedText (text);
        const juce::String fitted = button.getText();
        EXPECT_EQ (fitted == text, c.unchanged) << c.width << ": " << fitted;
        EXPECT_EQ (fitted.isEmpty(), c.empty) << c.width << ": " << fitted;
        // A shortened text keeps its first and last letters around the ".. " in the middle. At a
        // width of 40 it has to stay under 30 px, while at 20 fewer than 10 px are left and the
        // result is empty.
        if (!c.unchanged && !c.empty)
        {
            EXPECT_TRUE (fitted.contains (".. ")) << fitted;
            EXPECT_LT (font->getStringWidth (fitted), c.width - 10) << fitted;
            EXPECT_TRUE (fitted.startsWith ("I") && fitted.endsWith ("s")) << fitted;
        }
        EXPECT_TRUE (button.isFillMode());
    }
}

TEST_F (OxJuceButtons, NineSliceBordersComeFromTheFirstImageAndNeedOne)
{
    OxJuceScalableButton standard ("standard");
    EXPECT_EQ (standard.getBorderSize(), juce::Point<int> (4, 4));
    EXPECT_EQ (standard.getImageBounds(), juce::Rectangle<int> (0, 0, 10, 10))
        << "the two frames of the default picture";
    // The borders are fractions of one frame: with 4 px on a 10 px frame the first ends at 4 / 10
    // = 0.4 and the last starts at (10 - 4) / 10 = 0.6.
    auto borders = standard.getTextureBorders();
    EXPECT_FLOAT_EQ (borders.left, 0.4f);
    EXPECT_FLOAT_EQ (borders.rightStart, 0.6f);
    EXPECT_FLOAT_EQ (borders.top, 0.4f);
    EXPECT_FLOAT_EQ (borders.bottomStart, 0.6f);
    // The two frames fill states 0 and 1, and state 2 stays without an image.
    EXPECT_TRUE (standard.getStateImage (1).isValid());
    EXPECT_FALSE (standard.getStateImage (2).isValid());

    // No picture: resizing must not divide by its width.
    OxJuceScalableButton missing ("missing", "NoSuchPicture", 3);
    missing.setBounds (0, 0, 50, 20);
    missing.setSize (60, 30);
    borders = missing.getTextureBorders();
    for (float value : {borders.left, borders.rightStart, borders.top, borders.bottomStart})
        EXPECT_TRUE (std::isfinite (value));
    // Without a picture the borders are 0 and 1, so the middle slice covers the whole range.
    EXPECT_EQ (borders.left, 0.0f);
    EXPECT_EQ (borders.rightStart, 1.0f);
    EXPECT_EQ (missing.getBorderSize(), juce::Point<int> (4, 4)) << "nothing was taken";

    OxJuceScalableButton small ("small", "ButtonXSmall", 2);
    EXPECT_EQ (small.getBorderSize(), juce::Point<int> (2, 2));
    // A border of 2 px on a frame 6 px wide gives 2 / 6.
    EXPECT_FLOAT_EQ (small.getTextureBorders().left, 2.0f / 6.0f);
    EXPECT_FALSE (small.getStateImage (1).isValid()) << "one frame";

    // A border of 0 keeps the stored one; at most four frames are taken.
    small.setNineSliceImage (solidImage (juce::Colours::white, 8, 40), 0, 0, 5);
    EXPECT_EQ (small.getBorderSize(), juce::Point<int> (2, 2));
    EXPECT_EQ (small.getImageBounds(), juce::Rectangle<int> (0, 0, 8, 8));
    EXPECT_TRUE (small.getStateImage (3).isValid());
    // The stored border of 2 is now measured against the new frame height: (8 - 2) / 8 = 0.75.
    EXPECT_FLOAT_EQ (small.getTextureBorders().bottomStart, 6.0f / 8.0f);
}

TEST_F (OxJuceButtons, DrawTheirFourStatesWithTintsOverlaysTextsAndBorders)
{
    open (400, 300, {40, 40, 440, 340}, {20, 20});
    ogl().getBackground().setImage (solidImage (background));

    auto& offFill = make<OxJuceButton> ("off fill");
    offFill.setButtonColour (juce::Colour (50, 50, 50), 0);
    auto& onFill = make<OxJuceButton> ("on fill");
    // Only state 0 is given a colour, yet the button is on. The lighter (80, 80, 80) expected
    // below shows that state 1 does not take over the colour of state 0.
    onFill.setButtonColour (juce::Colour (50, 50, 50), 0);
    onFill.setValue (1.0f, false);
    // States 0 and 1 are off and on, and 2 and 3 are the same two when hovered. Green is written
    // out as (0, 255, 0) because juce::Colours::green is a darker green.
    const juce::Colour stateColours[] = {juce::Colours::red, juce::Colour (0, 255, 0),
                                         juce::Colours::blue, juce::Colours::yellow};
    auto& imageOff = make<OxJuceButton> ("image off");
    auto& imageOn = make<OxJuceButton> ("image on");
    for (auto* b : {&imageOff, &imageOn})
        for (int s = 0; s < 4; ++s)
            b->setImage (solidImage (stateColours[s]), s);
    imageOn.setValue (1.0f, false);
    auto& tinted = make<OxJuceButton> ("tinted");
    tinted.setImage (solidImage (juce::Colours::white), 0);
    // The tint is multiplied with the picture, so a white one takes on exactly this colour.
    tinted.setImageColour (juce::Colour (255, 128, 0), 0);
    auto& disabled = make<OxJuceButton> ("disabled");
    disabled.setButtonColour (juce::Colour (200, 200, 200), OxJuceButton::allStates);
    // At half opacity (200, 200, 200) over the background (30, 30, 90) comes out at about (115,
    // 115, 145).
    disabled.setDisabled (true);
    auto& overlay = make<OxJuceButton> ("overlay");
    overlay.setButtonColour (juce::Colour (50, 50, 50), 0);
    overlay.setText ("hidden by the overlay", 0);
    // Red occurs nowhere else in this button, so a single red pixel would give away a text drawn
    // together with the overlay.
    overlay.setTextColour (juce::Colours::red, 0);
    overlay.setOverlayImage (solidImage (juce::Colours::white, 10, 10), OxJuceButton::allStates);
    overlay.setOverlayJustification (OxJuceButton::overlayRight | OxJuceButton::overlayTop, 0);
    // The 10 x 10 overlay sits at the top right of a 60 x 40 button, moved by -2 and 3, so it
    // covers x 48 to 57 and y 3 to 12. The sample at (52, 8) is inside it, (42, 8) is to its left
    // and (52, 15) is below it.
    overlay.setOverlayOffset ({-2, 3}, 0);
    overlay.setOverlayColour (juce::Colour (0, 255, 0), 0);
    auto& texted = make<OxJuceButton> ("texted");
    texted.setButtonColour (juce::Colour (50, 50, 50), 0);
    texted.setText ("Hg", 0);
    texted.setTextColour (juce::Colours::red, 0);
    auto& bordered = make<OxJuceButton> ("bordered");
    bordered.setButtonColour (juce::Colour (50, 50, 50), 0);
    bordered.setDrawBorder (true);
    bordered.setBorderColour (juce::Colour (0, 255, 255));

    place (offFill, {10, 10, 60, 24});
    place (onFill, {80, 10, 60, 24});
    place (imageOff, {10, 50, 60, 30});
    place (imageOn, {80, 50, 60, 30});
    place (tinted, {150, 50, 60, 30});
    place (disabled, {220, 50, 60, 30});
    place (overlay, {10, 100, 60, 40});
    place (texted, {80, 100, 60, 40});
    place (bordered, {150, 100, 60, 40});
    for (auto* b : {&imageOff, &imageOn})
        b->setHighlightArea (b->getLocalBounds());
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));

    const juce::Image shot = takeScreenshot ("buttons-states");
    expectPixels (shot, {{&offFill, {30, 12}, juce::Colour (50, 50, 50), "state 0 fill"},
                         {&onFill, {30, 12}, juce::Colour (80, 80, 80), "state 1 fill"},
                         {&imageOff, {30, 15}, juce::Colours::red, "state 0 image"},
                         {&imageOn, {30, 15}, juce::Colour (0, 255, 0), "state 1 image"},
                         {&tinted, {30, 15}, juce::Colour (255, 128, 0), "tinted image"},
                         {&disabled,
                          {30, 15},
                          blendOver (background, juce::Colour (200, 200, 200).withAlpha (0.5f)),
                          "disabled at half opacity"},
                         {&overlay, {52, 8}, juce::Colour (0, 255, 0), "overlay right, top"},
                         {&overlay, {5, 35}, juce::Colour (50, 50, 50), "fill beside it"},
                         {&overlay, {42, 8}, juce::Colour (50, 50, 50), "left of the overlay"},
                         {&overlay, {52, 15}, juce::Colour (50, 50, 50), "below the overlay"},
                         {&bordered, {0, 20}, juce::Colour (0, 255, 255), "border, left"},
                         {&bordered, {30, 39}, juce::Colour (0, 255, 255), "border, bottom"},
                         {&bordered, {30, 20}, juce::Colour (50, 50, 50), "inside the border"}});
    EXPECT_EQ (countPixels (shot, ogl().getScreenPosition() + overlay.getPosition(),
                            overlay.getLocalBounds(), juce::Colours::red, 60),
               0)
        << "a shown overlay replaces the text";
    EXPECT_GT (countPixels (shot, ogl().getScreenPosition() + texted.getPosition(),
                            texted.getLocalBounds(), juce::Colours::red, 60),
               8)
        << "the text of the state";

    // The real pointer hovers: highlight image 2 over state 0, image 3 over state 1.
    ASSERT_TRUE (moveTo (imageOff));
    // The highlight fades in, and a screenshot taken earlier would show a mix of the two images.
    ASSERT_TRUE (runUntil ([&] { return imageOff.getHighlightLevel() == 1.0f; }));
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    expectPixels (takeScreenshot ("buttons-hover-off"),
                  {{&imageOff, {30, 15}, juce::Colours::blue, "state 0 hovered: image 2"},
                   {&imageOn, {30, 15}, juce::Colour (0, 255, 0), "not hovered"}});
    ASSERT_TRUE (moveTo (imageOn));
    // Both fades have to end: the new button's up to 1 and the one just left back down to 0, or
    // the red expected there would still hold some blue.
    ASSERT_TRUE (runUntil (
        [&]
        { return imageOn.getHighlightLevel() == 1.0f && imageOff.getHighlightLevel() == 0.0f; }));
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    expectPixels (takeScreenshot ("buttons-hover-on"),
                  {{&imageOff, {30, 15}, juce::Colours::red, "faded out again"},
                   {&imageOn, {30, 15}, juce::Colours::yellow, "state 1 hovered: image 3"}});
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxJuceButtons, NineSlicesKeepTheirCornersAtEverySize)
{
    open (400, 200, {40, 40, 440, 240}, {20, 20});
    ogl().getBackground().setImage (solidImage (background));
    const auto makeSliced = [&] (const char* name, juce::Rectangle<int> bounds)
    {
        auto& b = make<OxJuceScalableButton> (name);
        b.setNineSliceImage (nineSliceImage(), 4, 4, 1);
        place (b, bounds);
        return &b;
    };
    auto* exact = makeSliced ("12 x 12", {10, 10, 12, 12});
    auto* medium = makeSliced ("40 x 20", {40, 10, 40, 20});
    auto* large = makeSliced ("160 x 60", {100, 10, 160, 60});
    // At 7 px this is narrower than its two 4 px borders together, so nothing may be drawn. The
    // next button is too low in the same way.
    auto* narrow = makeSliced ("too narrow", {280, 10, 7, 30});
    auto* flat = makeSliced ("too flat", {300, 10, 30, 7});
    auto* tinted = makeSliced ("tinted", {10, 90, 40, 20});
    tinted->setImageColour (juce::Colour (255, 128, 0), 0);
    auto* highlighted = makeSliced ("highlighted", {100, 90, 60, 30});
    // Passing false here switches the hover highlight on, which the last part of the test relies
    // on.
    highlighted->setNoHoverHighlight (false);
    highlighted->setImageColour (juce::Colours::blue, 2);
    auto& standardOff = make<OxJuceScalableButton> ("standard off");
    auto& standardOn = make<OxJuceScalableButton> ("standard on");
    standardOn.setValue (1.0f, false);
    place (standardOff, {200, 90, 40, 24});
    place (standardOn, {250, 90, 40, 24});
    auto* clipped = makeSliced ("text too wide", {10, 140, 20, 20});
    auto* overflowing = makeSliced ("text overflowing", {60, 140, 20, 20});
    for (auto* b : {clipped, overflowing})
    {
        b->setButtonColour (juce::Colour (50, 50, 50), OxJuceButton::allStates);
        // This word is much wider than the 20 px button. The two buttons differ only in the
        // overflow setting made below.
        b->setText ("Loudness", OxJuceButton::allStates);
        b->setTextColour (juce::Colours::yellow, OxJuceButton::allStates);
    }
    overflowing->setAllowTextOverflow (true);
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));

    const juce::Colour red = juce::Colours::red, green (0, 255, 0), blue = juce::Colours::blue,
                       white = juce::Colours::white;
    const juce::Image shot = takeScreenshot ("nine-slice-sizes");
    for (auto* b : {exact, medium, large})
    {
        // The samples lie on both sides of the slice limits. In the 160 x 60 button, x = 3 is the
        // last column of the left corner and x = 156 the first of the right one, just as 3 and 8
        // are in the 12 x 12 button.
        const int w = b->getWidth(), h = b->getHeight();
        expectPixels (shot, {{b, {1, 1}, red, "top-left corner"},
                             {b, {3, 3}, red, "last pixel of the corner"},
                             {b, {w - 4, 3}, red, "top-right corner"},
                             {b, {w - 2, h - 2}, red, "bottom-right corner"},
                             {b, {1, h - 4}, red, "bottom-left corner"},
                             {b, {w / 2, 1}, green, "top edge"},
                             {b, {w / 2, h - 2}, green, "bottom edge"},
                             {b, {1, h / 2}, blue, "left edge"},
                             {b, {w - 2, h / 2}, blue, "right edge"},
                             {b, {w / 2, h / 2}, white, "centre"}});
    }
    // With the whole picture stretched to 160 px, its 4 px corner would reach to about x = 53.
    // Kept at its own size it ends at x = 3, so (8, 2) belongs to the green edge.
    EXPECT_FALSE (closeTo (pixel (shot, large->getPosition() + juce::Point<int> (8, 2)), red, 40))
        << "a stretched corner would still be red here";
    // Multiplying by (255, 128, 0) turns white into that colour but leaves red as it is, since red
    // has no green or blue to scale.
    expectPixels (shot, {{narrow, {3, 15}, background, "narrower than two borders: nothing"},
                         {flat, {15, 3}, background, "flatter than two borders: nothing"},
                         {tinted, {20, 10}, juce::Colour (255, 128, 0), "tinted centre"},
                         {tinted, {1, 1}, red, "tinted red corner"}});
    // The look of the default picture is not fixed here, so the two states are compared with each
    // other and not with set colours.
    const juce::Colour off = pixel (shot, standardOff.getPosition() + juce::Point<int> (20, 12));
    const juce::Colour on = pixel (shot, standardOn.getPosition() + juce::Point<int> (20, 12));
    EXPECT_LT (off.getBrightness() + 0.1f, on.getBrightness())
        << "the default picture's second frame is the brighter";
    const auto origin = ogl().getScreenPosition();
    EXPECT_EQ (countPixels (shot, origin + clipped->getPosition(), clipped->getLocalBounds(),
                            juce::Colours::yellow, 60),
               0)
        << "a text wider than the button is not drawn";
    EXPECT_GT (countPixels (shot, origin + overflowing->getPosition(),
                            overflowing->getLocalBounds(), juce::Colours::yellow, 60),
               5)
        << "unless it may overflow";

    // The highlight draws the same slices in the colours of state 2.
    ASSERT_TRUE (moveTo (*highlighted));
    ASSERT_TRUE (runUntil ([&] { return highlighted->getHighlightLevel() == 1.0f; }));
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    // The blue tint of state 2 turns the white centre blue. The red corner has no blue and the
    // tint has no red, so their product is black.
    expectPixels (takeScreenshot ("nine-slice-highlight"),
                  {{highlighted, {30, 15}, blue, "white centre in the highlight's blue"},
                   {highlighted, {1, 1}, juce::Colours::black, "red corner under blue"}});
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxJuceButtons, ALinkOpensOnAClickButNotOnADragOrWhileDisabled)
{
    editor = std::make_unique<TestEditor> (*processor, 300, 200);
    auto handlers = std::make_unique<RecordingDesktop>();
    // The pointer is taken before the move, as the editor owns the handlers from then on. It stays
    // usable only while the editor keeps them.
    auto* desktop = handlers.get();
    editor->setDesktopHandlers (std::move (handlers));
    OxJuceButton link ("link");
    link.setEditor (editor.get());
    link.setMomentary (true);
    link.setUrl ("https://example.invalid/page");
    struct Case
    {
        bool dragged;
        bool disabled;
        int opened;
    };
    const Case cases[] = {{false, false, 1}, {true, false, 0}, {false, true, 0}};
    for (const Case& c : cases)
    {
        // The list is emptied for each case, so its size counts only the links opened by this one.
        desktop->urls.clear();
        link.setDisabled (c.disabled);
        // The button is pressed in all three cases, and the drag is reported only with the
        // release, so that is where the link has to be held back.
        link.mouseDown (mouseEventFor (link));
        link.mouseUp (mouseEventFor (link, {}, c.dragged));
        EXPECT_EQ (desktop->urls.size(), c.opened) << c.dragged << " " << c.disabled;
        // The momentary button has to be back at 0 after the release, whether or not the link was
        // opened.
        EXPECT_EQ (link.getValue(), 0.0f);
    }
}

TEST_F (OxJuceButtons, DisabledButtonsAndSelectorsDrawDimmedSlicesAndTexts)
{
    open (400, 140, {40, 40, 440, 180}, {20, 20});
    // Over black, half opacity simply halves a colour: (0, 200, 255) becomes about (0, 100, 128).
    ogl().getBackground().setImage (solidImage (juce::Colours::black));
    const juce::Colour text = juce::Colours::yellow;
    // Pairs, enabled then disabled: nine-slice buttons with a text, and selectors.
    const auto sliced = [&] (const char* name, int x)
    {
        auto& b = make<OxJuceScalableButton> (name);
        b.setNineSliceImage (solidImage (juce::Colours::white, 12, 12), 4, 4, 1);
        b.setImageColour (juce::Colour (0, 200, 255), OxJuceButton::allStates);
        b.setText ("Mark", OxJuceButton::allStates);
        b.setTextColour (text, OxJuceButton::allStates);
        b.setFont (ogl().getTextFont (14));
        place (b, {x, 10, 80, 30});
        return &b;
    };
    auto* enabledButton = sliced ("enabled", 10);
    auto* disabledButton = sliced ("disabled", 110);
    disabledButton->setDisabled (true);
    const auto selector = [&] (const char* name, int x)
    {
        auto& s = make<OxJuceSelectorControl> (name);
        // The fill's red of 60 is below the 90 that the dimmed text has to exceed, so the fill
        // alone cannot pass the check for a text that is still drawn.
        s.setFillColour (juce::Colour (60, 60, 60));
        s.setFont (ogl().getTextFont (14));
        s.setFontColour (text);
        s.setOptions ({"Regular", "Large"}, 0);
        place (s, {x, 70, 80, 30});
        return &s;
    };
    auto* enabledSelector = selector ("enabled selector", 10);
    auto* disabledSelector = selector ("disabled selector", 110);
    disabledSelector->setDisabled (true);
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const juce::Image shot = takeScreenshot ("disabled-look");
    const auto origin = ogl().getScreenPosition();
    // The point (5, 3) is near the top-left corner, away from the text, so it shows the colour of
    // the slices alone.
    const auto slice = [&] (juce::Component* b)
    { return pixel (shot, b->getPosition() + juce::Point<int> (5, 3)); };
    EXPECT_TRUE (closeTo (slice (enabledButton), juce::Colour (0, 200, 255), 4));
    EXPECT_TRUE (closeTo (slice (disabledButton), juce::Colour (0, 100, 128), 6))
        << "half the slices' colour over black: " << slice (disabledButton).toDisplayString (false);
    // The yellow text is where the red channel comes from: at full strength when enabled, at
    // about half when disabled.
    const auto mostRed = [&] (juce::Component* c)
    {
        int most = 0;
        const auto area = c->getBounds() + origin;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                most = juce::jmax (most, (int)shot.getPixelAt (x, y).getRed());
        return most;
    };
    for (auto [enabled, disabled] :
         {std::pair<juce::Component*, juce::Component*>{enabledButton, disabledButton},
          {enabledSelector, disabledSelector}})
    {
        EXPECT_GT (mostRed (enabled), 240) << enabled->getName();
        EXPECT_LT (mostRed (disabled), 200) << disabled->getName() << ": the text dimmed";
        EXPECT_GT (mostRed (disabled), 90) << disabled->getName() << ": still drawn";
    }
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
