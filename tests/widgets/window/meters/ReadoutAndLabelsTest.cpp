// Readouts (the split of value and title, the alert look, the width reference), labels with
// their sub label and sub image, the radio light and its side label, the reset click area, the
// border background and the container, as parts and on the screen.

#include "support/EditorWidgetTestSupport.h"

#include "widgets/controls/OxJuceRadioButton.h"
#include "widgets/controls/ResetListener.h"
#include "widgets/gl/OxJuceControlContainer.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/layout/OxJuceBorderBackround.h"
#include "widgets/meters/OxJuceLabel.h"
#include "widgets/meters/OxJuceOffsetLabel.h"
#include "widgets/meters/OxJuceReadout.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
// Dark and far from the text and outline colours, so that a search by colour doesn't pick up the
// backdrop.
const juce::Colour background (20, 20, 60);

/** The first and last local rows and columns of the area holding pixels near the colour;
    empty when none. */
juce::Rectangle<int> extentOf (GlWindowTest& test, const juce::Image& shot,
                               juce::Rectangle<int> area, juce::Colour colour, int tolerance = 60)
{
    // Grows from the first matching pixel to cover every other one. Matches at (5, 7) and (9, 8)
    // give x 5, y 7, width 5, height 2. The flag tells the first match from later ones.
    juce::Rectangle<int> found;
    bool any = false;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (closeTo (test.pixel (shot, {x, y}), colour, tolerance))
            {
                const juce::Rectangle<int> p (x, y, 1, 1);
                found = any ? found.getUnion (p) : p;
                any = true;
            }
    return found;
}
} // namespace

// Shared by the readout tests and, through Labels, by the label tests. Tests that check only parts
// make an editor without a window; those that read pixels call openWindow() first.
class Readouts : public GlWindowTest
{
protected:
    void openWindow()
    {
        open (500, 300, {60, 60, 520, 320}, {10, 10});
        // Added before all other widgets and as large as the editor, so it lies behind them and
        // gives every pixel check a known colour.
        auto& backdrop = make<ColourBox> ("backdrop", background);
        backdrop.setBounds (0, 0, 500, 300);
        addWidget (*editor, ogl(), backdrop);
    }

    // Needs the editor from openWindow(). The title is set before the bounds, and the caller gets
    // a reference to set fonts, colours and text before frames start.
    OxJuceReadout& addReadout (juce::Rectangle<int> bounds, const juce::String& title)
    {
        auto& readout = make<OxJuceReadout> ("readout");
        readout.setTitle (title);
        readout.setBounds (bounds);
        editor->addOglChild (readout);
        return readout;
    }
};

TEST_F (Readouts, ValueAndTitleShareTheHeightLessThreeInsets)
{
    editor = std::make_unique<TestEditor> (*processor, 400, 300);
    // One readout 100 px wide and the bounds its parts must get. At height 60 and inset 3, t = 60
    // - 9 = 51, so the value gets 34 and the title 17. At 61, t is 52, the value is rounded down
    // to 34 and the title takes the odd pixel, 18.
    struct Case
    {
        int height;
        const char* titleText;
        // With 1 the value is on top and the title starts at 3 + 34 + 3 = 40. With 0 the title is
        // on top and the value starts at 3 + 17 + 3 = 23.
        int layoutMode;
        int inset;
        // An empty title leaves the value the full height less two insets, 60 - 6 = 54; the
        // title's bounds are then not checked.
        juce::Rectangle<int> value, title;
    };
    // t = height - 3 x inset, value 2t / 3, title the rest.
    const Case cases[] = {
        {60, "Short", 1, 3, {3, 3, 94, 34}, {3, 40, 94, 17}},
        {60, "", 1, 3, {3, 3, 94, 54}, {}},
        {60, "Short", 0, 3, {3, 23, 94, 34}, {3, 3, 94, 17}},
        {120, "Short", 1, 6, {6, 6, 88, 68}, {6, 80, 88, 34}},
        {61, "Short", 1, 3, {3, 3, 94, 34}, {3, 40, 94, 18}},
    };
    for (const Case& c : cases)
    {
        OxJuceReadout readout ("readout");
        readout.setBounds (0, 0, 100, c.height);
        readout.setTitle (c.titleText);
        readout.setLayoutMode (c.layoutMode);
        // An inset of 3 is what a readout has without any call, so those cases test the built-in
        // outline and only the other one sets an image.
        if (c.inset != 3)
            readout.setOutlineImage (loadPngResource ("ReadoutOutlineLarge"), c.inset, 24);
        const bool titled = juce::String (c.titleText).isNotEmpty();
        const juce::String what = juce::String (c.height) + " px, title \"" + c.titleText + "\"";
        EXPECT_EQ (readout.getValuePart().getBounds(), c.value) << what;
        EXPECT_EQ (readout.getTitlePart().isVisible(), titled) << what;
        if (titled)
        {
            EXPECT_EQ (readout.getTitlePart().getBounds(), c.title) << what;
        }
        // Outline and background cover the whole readout; the insets apply to the value and title
        // only.
        EXPECT_EQ (readout.getOutline().getBounds(), juce::Rectangle<int> (0, 0, 100, c.height));
        EXPECT_EQ (readout.getBackgroundPart().getBounds(), readout.getOutline().getBounds());
    }

    OxJuceReadout readout ("Int");
    const juce::StringArray names{"Int:Background", "Int:Border", "Int:Value", "Int:Title"};
    ASSERT_EQ (readout.getNumChildComponents(), 4);
    // Children are drawn in index order, so this list also fixes which part covers which.
    for (int i = 0; i < 4; ++i)
    {
        auto* part = dynamic_cast<OxJuceControl*> (readout.getChildComponent (i));
        ASSERT_NE (part, nullptr);
        EXPECT_EQ (part->getName(), names[i]) << "child order, the title on top";
        EXPECT_TRUE (part->isDisabled());
        EXPECT_EQ (part->getAlpha(), 1.0f) << "disabled, not dimmed";
        // Both flags start as true, so a false can only come from the part itself.
        bool self = true, children = true;
        part->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self) << "clicks reach the readout";
    }
    // The editor given to the readout must reach its parts as well.
    readout.setEditor (editor.get());
    EXPECT_EQ (readout.getValuePart().getEditor(), editor.get());
    EXPECT_EQ (readout.getOutline().getEditor(), editor.get());
}

TEST_F (Readouts, AlertSwitchesEveryPartAndBack)
{
    editor = std::make_unique<TestEditor> (*processor, 400, 300);
    OxJuceReadout readout ("readout");
    ControlRecorder recorder;
    // Attached before the first change, so the recorder sees every state the value part goes
    // through.
    readout.getValuePart().addListener (&recorder);
    // State 1 is the normal look and 0 the alert look, for all parts alike.
    EXPECT_EQ (readout.getValuePart().getState(), 1);
    EXPECT_EQ (readout.getTitlePart().getState(), 1);
    EXPECT_EQ (readout.getOutline().getState(), 1);

    readout.setAlert (true);
    // A braced list in a range-for needs one element type, hence the casts of the outline and
    // background to their common base.
    for (auto* part : {&readout.getValuePart(), &readout.getTitlePart(),
                       static_cast<OxJuceButton*> (&readout.getOutline()),
                       static_cast<OxJuceButton*> (&readout.getBackgroundPart())})
        EXPECT_EQ (part->getState(), 0) << part->getName();
    readout.setAlert (false);
    for (auto* part : {&readout.getValuePart(), &readout.getTitlePart(),
                       static_cast<OxJuceButton*> (&readout.getOutline()),
                       static_cast<OxJuceButton*> (&readout.getBackgroundPart())})
        EXPECT_EQ (part->getState(), 1) << part->getName();
    // One event for each switch, 0 for the alert and 1 for the way back; the initial state sends
    // none.
    EXPECT_EQ (recorder.events, juce::StringArray ({"0.000", "1.000"})) << "with notification";

    readout.setValueText ("-23.4", "-23.0");
    EXPECT_EQ (readout.getValuePart().getText(), "-23.4");
    EXPECT_TRUE (readout.getValuePart().isFillMode());
    // The qualified call reaches the font user's own text, which holds the width reference, while
    // the plain getText() above gives the digits shown.
    EXPECT_EQ (readout.getValuePart().OxJuceOglFontUser::getText(), "-23.0");
    // An empty reference has to replace the earlier one, or the new text would still be placed by
    // the width of "-23.0".
    readout.setValueText ("-", "");
    EXPECT_EQ (readout.getValuePart().OxJuceOglFontUser::getText(), "") << "reference cleared";
}

TEST_F (Readouts, DrawTheirNormalAndAlertLookWithTheValueAboveTheTitle)
{
    openWindow();
    // The colours lie far enough apart for the search tolerance of 60, so each one found in the
    // picture belongs to one kind of part.
    const juce::Colour ok (juce::Colours::white), alarm (255, 40, 40);
    const juce::Colour ring (60, 200, 60), alarmRing (255, 160, 0);
    const juce::Colour titleColour (juce::Colours::yellow);
    OxJuceReadout* readouts[2];
    for (int i = 0; i < 2; ++i)
    {
        // The two readouts stand at x = 20 and x = 150 and differ only in the alert, which is set
        // after the loop.
        auto& r = addReadout ({20 + i * 130, 20, 110, 60}, "LUFS");
        r.setValueFont (ogl().getTextFont (18));
        r.setTitleFont (ogl().getTextFont (11));
        r.setValueText ("-23.4", "-23.0");
        r.setValueColours (ok, alarm);
        r.setBackgroundColours (ring, alarmRing);
        // Set for all states, so the title must stay yellow in the alert readout too.
        r.getTitlePart().setTextColour (titleColour, OxJuceButton::allStates);
        readouts[i] = &r;
    }
    readouts[1]->setAlert (true);
    // The same digits with and without a wider reference: the reference moves them left.
    auto& anchored = addReadout ({20, 120, 110, 40}, "");
    // Without a title the value has the whole height. Both readouts show "-5" in the same font, so
    // only the reference can shift the digits.
    anchored.setValueFont (ogl().getTextFont (18));
    anchored.setValueText ("-5", "-50.0");
    anchored.setBackgroundColours (ring, ring);
    auto& free = addReadout ({150, 120, 110, 40}, "");
    free.setValueFont (ogl().getTextFont (18));
    free.setValueText ("-5", "");
    free.setBackgroundColours (ring, ring);
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const juce::Image shot = takeScreenshot ("readouts");

    for (int i = 0; i < 2; ++i)
    {
        const int x = 20 + i * 130;
        const juce::Colour value = i == 0 ? ok : alarm;
        // The first layout case moved into the window: the value starts at 20 + 3 = 23 and the
        // title at 20 + 40 = 60, both 110 - 6 = 104 px wide.
        const juce::Rectangle<int> valueArea (x + 3, 23, 104, 34), titleArea (x + 3, 60, 104, 17);
        // The search covers the whole readout rather than the expected part, so text that spills
        // out of its area makes the contains() checks fail.
        const auto valueText = extentOf (*this, shot, {x, 20, 110, 60}, value);
        const auto titleText = extentOf (*this, shot, {x, 20, 110, 60}, titleColour);
        EXPECT_FALSE (valueText.isEmpty()) << i;
        EXPECT_FALSE (titleText.isEmpty()) << i;
        EXPECT_TRUE (valueArea.contains (valueText)) << i << ": " << valueText.toString();
        EXPECT_TRUE (titleArea.contains (titleText)) << i << ": " << titleText.toString();
        EXPECT_LT (valueText.getBottom(), titleText.getY()) << "value above the title";
        // The outline's left edge, half way down, in the tint of the state.
        EXPECT_GT (countPixels (*this, shot, {x, 45, 3, 10}, i == 0 ? ring : alarmRing, 60), 0)
            << i;
    }
    EXPECT_EQ (countPixels (*this, shot, {150, 20, 110, 60}, ok, 30), 0)
        << "no normal-coloured value in the alert readout";

    const auto anchoredText = extentOf (*this, shot, {20, 120, 110, 40}, ok);
    const auto freeText = extentOf (*this, shot, {150, 120, 110, 40}, ok);
    ASSERT_FALSE (anchoredText.isEmpty());
    ASSERT_FALSE (freeText.isEmpty());
    auto* font = ogl().getTextFont (18);
    // The reference is centred and the digits start at its left edge. Centring puts a text of
    // width w at (area - w) / 2, so the two starts differ by half the difference in widths: 40 px
    // against 16 px would give 12.
    const int shift = (font->getStringWidth ("-50.0") - font->getStringWidth ("-5")) / 2;
    // Each start is taken relative to its own readout, at x = 150 and x = 20. One pixel is allowed
    // for the rounding of halves.
    EXPECT_NEAR ((freeText.getX() - 150) - (anchoredText.getX() - 20), shift, 1);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

//==============================================================================
class Labels : public Readouts
{
};

TEST_F (Labels, SubLabelAndSubImageSitAfterTheTextAndLetClicksThrough)
{
    editor = std::make_unique<TestEditor> (*processor, 400, 300);
    // Two sizes are needed because the main text decides where the sub parts start across, while a
    // font's height decides how far down they sit.
    auto* big = ogl().getTextFont (14);
    auto* small = ogl().getTextFont (10);
    ASSERT_NE (big, nullptr);
    ASSERT_NE (small, nullptr);
    OxJuceLabel label ("lblMMaxNormal");
    label.setEditor (editor.get());
    label.setFont (big);
    label.setText ("M", OxJuceButton::allStates);
    EXPECT_TRUE (label.isFillMode());
    EXPECT_EQ (label.getJustification(), OxJuceOglFontUser::centred);

    OxJuceLabel sub ("lblMMaxSub");
    sub.setText ("MAX", OxJuceButton::allStates);
    // The call makes the sub label a child, gives it the small font and sizes it to its text. It
    // starts where the "M" ends, 2 px less than its own height from the top.
    label.setSubLabel (&sub, small, editor.get());
    const int textWidth = big->getStringWidth ("M");
    EXPECT_EQ (sub.getParentComponent(), &label);
    EXPECT_EQ (sub.getFont(), small);
    EXPECT_EQ (sub.getBounds(),
               juce::Rectangle<int> (textWidth, small->getHeight() - 2,
                                     small->getStringWidth ("MAX"), small->getHeight()));

    // The label makes the image part itself, names it after the label and passes on the editor.
    // The part starts 1 px after the text.
    label.setSubImage (loadPngResource ("MaxLabel"), big);
    auto* image = label.getSubImage();
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (image->getName(), "lblMMaxNormal sub image");
    EXPECT_EQ (image->getParentComponent(), &label);
    EXPECT_EQ (image->getEditor(), editor.get());
    EXPECT_EQ (image->getBounds(),
               juce::Rectangle<int> (textWidth + 1, big->getHeight() - 3, 14, 5));
    // Placing it again with another font moves it by that font's height less 3, without loading
    // the image anew.
    label.placeSubImage (small);
    EXPECT_EQ (image->getY(), small->getHeight() - 3);

    // Both parts lie over the label, so they must let clicks pass or the label would miss them.
    for (juce::Component* part :
         {static_cast<juce::Component*> (&sub), static_cast<juce::Component*> (image)})
    {
        bool self = true, children = true;
        part->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self) << part->getName();
    }
}

TEST_F (Labels, DrawTheirTextWithoutBackgroundAndOffsetLabelsSixPixelsHigher)
{
    openWindow();
    auto& plain = make<OxJuceLabel> ("plain");
    auto& raised = make<OxJuceOffsetLabel> ("raised");
    int x = 20;
    // Both labels get the same text, font and size, 120 px apart, so any difference in the picture
    // comes from the offset label itself.
    for (OxJuceLabel* label : {&plain, static_cast<OxJuceLabel*> (&raised)})
    {
        label->setFont (ogl().getTextFont (14));
        label->setText ("Loudness", OxJuceButton::allStates);
        label->setBounds (x, 40, 100, 40);
        editor->addOglChild (*label);
        x += 120;
    }
    auto& border = make<OxJuceBorderBackround> ("hmsBorder");
    border.setBounds (20, 120, 100, 30);
    addWidget (*editor, ogl(), border);
    auto& container = make<OxJuceControlContainer> ("multilineLogoGroup");
    container.setBounds (140, 120, 100, 60);
    addWidget (*editor, ogl(), container);
    auto& inside = make<ColourBox> ("inside", juce::Colours::orange);
    // Relative to the container at (140, 120), so the box covers x 150 to 169 and y 130 to 149 of
    // the editor.
    inside.setBounds (10, 10, 20, 20);
    addWidget (*editor, container, inside);
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const juce::Image shot = takeScreenshot ("labels");

    const auto plainText = extentOf (*this, shot, {20, 40, 100, 40}, juce::Colours::white);
    const auto raisedText = extentOf (*this, shot, {140, 40, 100, 40}, juce::Colours::white);
    ASSERT_FALSE (plainText.isEmpty());
    ASSERT_FALSE (raisedText.isEmpty());
    // Both boxes start at y = 40, so the rows can be compared directly; the columns first need the
    // 120 px between the labels taken off.
    EXPECT_EQ (raisedText.getY(), plainText.getY() - 6);
    EXPECT_EQ (raisedText.getX() - 120, plainText.getX()) << "centred alike";
    EXPECT_TRUE (closeTo (pixel (shot, {22, 42}), background, 4)) << "no label background";

    const juce::Colour grey (86, 86, 86);
    // The middle of each edge, on the outermost pixels: the border spans y 120 to 149 and x 20 to
    // 119.
    for (auto p : {juce::Point<int> (60, 120), {60, 149}, {20, 135}, {119, 135}})
        EXPECT_TRUE (closeTo (pixel (shot, p), grey, 4)) << "outline at " << p.toString();
    EXPECT_TRUE (closeTo (pixel (shot, {60, 135}), background, 4)) << "inside the outline";
    // This point is inside the container but outside its child. It must show the backdrop, as the
    // container paints nothing of its own.
    EXPECT_TRUE (closeTo (pixel (shot, {145, 125}), background, 4)) << "the container itself";
    EXPECT_TRUE (closeTo (pixel (shot, {160, 140}), juce::Colours::orange, 4)) << "its child";
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (Labels, RadioLightsTakeTheirVariantsSizeAndPlaceTheirLabel)
{
    editor = std::make_unique<TestEditor> (*processor, 400, 300);
    OxJuceRadioButton light ("btnOverLight");
    EXPECT_EQ (light.getName(), "Radio button btnOverLight");
    // A choice of light colour and size, with the side length the button must then take.
    struct Case
    {
        bool red, large;
        int size;
    };
    for (const Case& c :
         {Case{false, false, 9}, Case{false, true, 15}, Case{true, true, 15}, Case{true, false, 9}})
    {
        light.setImageVariant (c.red, c.large);
        EXPECT_EQ (light.getBounds().getWidth(), c.size) << c.red << c.large;
        EXPECT_EQ (light.getBounds().getHeight(), c.size) << c.red << c.large;
        // State 1 is the lit frame. Its centre pixel shows which light was loaded: more red than
        // green for the red variant, and not for the other.
        const juce::Image on = light.getStateImage (1);
        const juce::Colour centre = on.getPixelAt (on.getWidth() / 2, on.getHeight() / 2);
        EXPECT_EQ (centre.getRed() > centre.getGreen(), c.red) << "the on frame's light";
        // Read at the place found in the lit frame, so both frames are compared at the same spot.
        const juce::Colour off =
            light.getStateImage (0).getPixelAt (on.getWidth() / 2, on.getHeight() / 2);
        EXPECT_LT (off.getBrightness(), centre.getBrightness()) << "the off frame is dark";
    }
    // The loop ended with red and small. Repeating that choice must not load the images again, so
    // the size of 30 set by hand has to survive.
    light.setSize (30, 30);
    light.setImageVariant (true, false);
    EXPECT_EQ (light.getWidth(), 30) << "the same choice changes nothing";

    OxJuceLabel caption ("caption");
    caption.setFont (ogl().getTextFont (11));
    light.setLabel (&caption, "TC");
    EXPECT_EQ (caption.getText(), "TC");
    EXPECT_EQ (caption.getParentComponent(), &light);
    EXPECT_EQ (caption.getX(), 45) << "1.5 x the button's width";
    // A new choice resizes the button to 15, and the caption must follow: 1.5 x 15 = 22.5, cut to
    // 22, with the button's height and the width of its text.
    light.setImageVariant (false, true);
    EXPECT_EQ (caption.getBounds(),
               juce::Rectangle<int> (22, 0, ogl().getTextFont (11)->getStringWidth ("TC"), 15));
}

TEST_F (Labels, AResetAreaFlipsItsValueOnEveryRealClickAndDrawsNothing)
{
    openWindow();
    auto& readout = addReadout ({20, 20, 110, 60}, "LUFS");
    readout.setValueText ("-18.0", "");
    auto& reset = make<ResetListener> ("msReset");
    EXPECT_FALSE (reset.isVisible()) << "built hidden";
    reset.setEditor (editor.get());
    OxOglTree::addChild (readout, reset);
    // Local bounds, because the area is a child of the readout and should cover all of it.
    reset.setBounds (readout.getLocalBounds());
    ControlRecorder recorder;
    reset.addListener (&recorder);
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    // Taken with the area in place but not yet clicked, as the reference for the comparison at the
    // end.
    const juce::Image before = takeScreenshot ("reset-area-before");

    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE (clickOn (reset));
        // Waits for each click's event before the next click, so the events can't run together and
        // a lost click is reported with its number.
        ASSERT_TRUE (runUntil ([&] { return recorder.events.size() == i + 1; }, 5000)) << i;
    }
    // The value starts at 0 and flips each time, so three clicks give 1, 0, 1.
    EXPECT_EQ (recorder.events, juce::StringArray ({"1.000", "0.000", "1.000"}));
    reset.setDisabled (true);
    ASSERT_TRUE (clickOn (reset));
    // A disabled area sends nothing that could be waited for, so a few frames give the click time
    // to arrive before the count is checked.
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    EXPECT_EQ (recorder.events.size(), 3) << "disabled";

    const juce::Image after = takeScreenshot ("reset-area-after");
    // Every third pixel of the readout must be exactly as before, without tolerance: neither the
    // clicks nor the disabling may leave a trace. The first difference ends the test.
    for (int y = 20; y < 80; y += 3)
        for (int x = 20; x < 130; x += 3)
            ASSERT_EQ (pixel (after, {x, y}), pixel (before, {x, y})) << x << ", " << y;
}
