// The selector and its row list: values from row clicks and the first index, the texts shown,
// where the list opens, what closes it and the gesture bracket around it; then the pop-up
// trigger's frame, its Close button and the controls that close it. Mouse events are made by
// hand on an editor without a window.

#include "support/EditorWidgetTestSupport.h"

#include "processor/Lum1770OptionLists.h"
#include "support/RecordingProcessorListener.h"
#include "widgets/controls/OxJucePopUpTriggerButton.h"
#include "widgets/controls/OxJuceSelectorControl.h"
#include "widgets/gl/OxJuceOglFont.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
constexpr int ballisticsId = 3;
constexpr int unrelatedId = 81; // "Show Graph Int"

/** A trigger that counts its openings and closings. */
struct CountingTrigger : OxJucePopUpTriggerButton
{
    using OxJucePopUpTriggerButton::OxJucePopUpTriggerButton;
    void popupOpened() override { ++opened; }
    void popupClosed() override { ++closed; }
    int opened = 0;
    int closed = 0;
};
} // namespace

/** Outlives the fixture's widgets: a selector destroyed with its list open ends its gesture. */
struct RecorderFirst
{
    ControlRecorder recorder;
};

// The order of the bases matters. They are built from left to right and destroyed in reverse, so
// the recorder is still alive when GlWindowTest takes down the widgets that report to it.
class SelectorRules : protected RecorderFirst, public GlWindowTest
{
protected:
    void SetUp() override { editor = std::make_unique<TestEditor> (*processor, 400, 300); }

    OxJuceSelectorControl& newSelector (juce::Rectangle<int> bounds, int firstIndex = 0)
    {
        auto& s = make<OxJuceSelectorControl> ("ballistics");
        s.setBounds (bounds);
        editor->addOglChild (s);
        s.setOptions (ballisticsNames, firstIndex);
        s.addListener (&recorder);
        return s;
    }

    // Sends the button-down event alone. Tests in which the release matters send mouseUp
    // themselves.
    void press (juce::Component& c, juce::Point<int> at) { c.mouseDown (mouseAt (c, at, at)); }

    // Aims one pixel below the row's top edge and moves there before pressing, as a real pointer
    // would. The events go straight to the list, so a row past the last one can be clicked too:
    // with five options, row 7 lies below the list's bottom edge.
    void clickRow (OxJuceSelectorControl& s, int row)
    {
        auto& list = s.getList();
        const juce::Point<int> at (5, row * list.getRowHeight() + 1);
        list.mouseMove (mouseAt (list, at, at));
        press (list, at);
    }
};

TEST_F (SelectorRules, ARowClickSetsFirstIndexPlusRowInThousandths)
{
    struct Case
    {
        int firstIndex;
        int row;
        float value;
        const char* text;
    };
    // The value is first index plus row, in thousandths, and the text is looked up from the value
    // by taking the first index off again. From 998, row 4 would be 1002, which is held at 1000;
    // 1000 - 998 = 2 then names the third option, Nordic, and not the fifth, which was clicked.
    const Case cases[] = {
        {0, 2, 0.002f, "Nordic"}, {1, 2, 0.003f, "Nordic"}, // the option at index 3 - 1
        {0, 0, 0.0f, "Instant"},  {0, 4, 0.004f, "PPM II"},
        {0, 7, 0.007f, ""},       // below the last row: no option, still a value
        {998, 4, 1.0f, "Nordic"}, // the index stops at 1000
    };
    for (const Case& c : cases)
    {
        auto& s = newSelector ({20, 20, 100, 20}, c.firstIndex);
        // Starts on row 1, which none of the cases clicks, so each click is a real change and a
        // value is told between begin and end.
        s.setValue (0.001f + (float)c.firstIndex / 1000.0f, false);
        recorder.events.clear();
        press (s, {5, 5});
        ASSERT_TRUE (s.isOpen());
        ASSERT_TRUE (s.getList().isVisible() && s.getBackdrop().isVisible());
        clickRow (s, c.row);
        EXPECT_FLOAT_EQ (s.getValue(), c.value) << c.firstIndex << " row " << c.row;
        EXPECT_EQ (s.getCurrentText(), c.text) << c.firstIndex << " row " << c.row;
        // The bracket spans two clicks: begin comes with the press that opens the list, the value
        // and end with the click on a row.
        const juce::StringArray expected{"begin", juce::String (c.value, 3), "end"};
        EXPECT_EQ (recorder.events, expected) << c.firstIndex << " row " << c.row;
        EXPECT_FALSE (s.isOpen());
        EXPECT_FALSE (s.getList().isVisible() || s.getBackdrop().isVisible());
        EXPECT_FALSE (s.isGestureActive());
    }
}

TEST_F (SelectorRules, TheListOpensUnderTheSelectorOrUpwardNearTheEditorsBottom)
{
    // Inside a container, so that the position is the one in the editor.
    auto& box = make<ColourBox> ("box", juce::Colours::darkblue);
    // The box's offset has to be added to the selector's own position: x is 40 + 10 = 50 in the
    // editor, and y is 30 plus the y of the case.
    box.setBounds (40, 30, 300, 260);
    editor->addOglChild (box);
    const int rowHeight = ogl().getTextFont (14)->getHeight() + 2;
    // The last y whose list still ends 10 px above the editor's bottom (300 - 10 = 30 + y + 20
    // + 5 rows), and the next.
    const int lastDown = 240 - 5 * rowHeight;
    struct Case
    {
        int y;
        bool upward;
    };
    for (const Case c : {Case{20, false}, Case{lastDown, false}, Case{lastDown + 1, true}})
    {
        auto& s = make<OxJuceSelectorControl> ("selector");
        s.setBounds (10, c.y, 90, 20);
        addWidget (*editor, box, s);
        s.setOptions (ballisticsNames, 0);
        s.showPopup();
        EXPECT_EQ (s.getList().getRowHeight(), rowHeight);
        // Downward, the list starts at the selector's bottom edge; upward, it ends there and so
        // covers the selector. With rows of 16 px, for example, lastDown is 160 and the list runs
        // from 210 to 290. One pixel lower it would pass 290, so it runs from 131 to 211.
        const int top = 30 + c.y + (c.upward ? 20 - 5 * rowHeight : 20);
        EXPECT_EQ (s.getList().getBounds(), juce::Rectangle<int> (50, top, 90, 5 * rowHeight))
            << c.y;
        if (c.upward)
            EXPECT_EQ (s.getList().getBottom(), 30 + c.y + 20) << "ends at the selector's bottom";
        else
            EXPECT_LE (s.getList().getBottom(), 300 - 10);
        EXPECT_EQ (s.getBackdrop().getBounds(), editor->getLocalBounds());
        s.hidePopup();
    }

    // The list takes the selector's font and text colour, the selector's font its row height.
    auto& s = newSelector ({20, 20, 100, 20});
    s.setFont (ogl().getTextFont (22));
    s.setFontColour (juce::Colours::orange);
    s.showPopup();
    EXPECT_EQ (s.getList().getFont(), ogl().getTextFont (22));
    EXPECT_EQ (s.getList().getFontColour(), juce::Colours::orange);
    EXPECT_EQ (s.getList().getRowHeight(), ogl().getTextFont (22)->getHeight() + 2);

    // An empty list opens with no height.
    auto& empty = make<OxJuceSelectorControl> ("empty");
    empty.setBounds (20, 60, 100, 20);
    editor->addOglChild (empty);
    empty.showPopup();
    EXPECT_EQ (empty.getList().getHeight(), 0);
}

TEST_F (SelectorRules, TheBackdropAndHidePopupCloseWithOneEndAndNoChange)
{
    auto& s = newSelector ({20, 20, 100, 20});
    s.setValue (0.003f, false);
    press (s, {5, 5});
    press (s.getBackdrop(), {300, 200});
    // The press has closed the list already, so the release must not add a second end.
    s.getBackdrop().mouseUp (mouseAt (s.getBackdrop(), {300, 200}, {300, 200}));
    EXPECT_EQ (recorder.events, (juce::StringArray{"begin", "end"}));
    EXPECT_FLOAT_EQ (s.getValue(), 0.003f);
    EXPECT_FALSE (s.getList().isVisible());
    EXPECT_FALSE (s.isOpen());

    // Closed already: closing from outside tells nothing.
    recorder.events.clear();
    s.hidePopup();
    EXPECT_TRUE (recorder.events.isEmpty());

    // Open: closing from outside ends the opening's gesture, once.
    s.showPopup();
    s.hidePopup();
    EXPECT_EQ (recorder.events, (juce::StringArray{"begin", "end"}));
    EXPECT_FALSE (s.getBackdrop().isVisible());

    // A second opening after a backdrop click still closes on the backdrop (a toggle that is
    // on now goes off, which is a change too).
    recorder.events.clear();
    s.showPopup();
    press (s.getBackdrop(), {300, 200});
    EXPECT_EQ (recorder.events, (juce::StringArray{"begin", "end"}));

    // Disabled, the selector does not open.
    recorder.events.clear();
    s.setDisabled (true);
    press (s, {5, 5});
    EXPECT_FALSE (s.isOpen());
    EXPECT_TRUE (recorder.events.isEmpty());
}

TEST_F (SelectorRules, TheFixedCaptionMarksNoRowUntilARowIsChosen)
{
    auto& s = newSelector ({20, 20, 100, 20});
    s.setPrefix ("TP: ");
    s.setFixedCaption ("Choose");
    s.setFixedCaptionShown (true);
    // The value points at row 1, DIN, yet the caption hides it: while it is shown the current row
    // is -1, so the list marks nothing.
    s.setValue (0.001f, false);
    EXPECT_EQ (s.getCurrentText(), "Choose");
    EXPECT_EQ (s.getCurrentRow(), -1);
    EXPECT_EQ (s.getRowText (1), "TP: DIN");
    s.setRowsWithoutPrefix (true);
    EXPECT_EQ (s.getRowText (1), "DIN");

    press (s, {5, 5});
    // Choosing a row switches the fixed caption off, and the text and the marked row follow the
    // value again, here 0.003.
    clickRow (s, 3);
    EXPECT_FALSE (s.isFixedCaptionShown());
    EXPECT_EQ (s.getCurrentText(), "PPM I");
    EXPECT_EQ (s.getCurrentRow(), 3);
}

TEST_F (SelectorRules, NewOptionsGetTheTextColourAndTheSameOptionsKeepTheirColours)
{
    auto& s = newSelector ({20, 20, 100, 20});
    s.setOptionColour (2, juce::Colours::red);
    s.setOptionColour (9, juce::Colours::red); // no such option: ignored
    // The names are the same as before, so only the first index changes and the red set above
    // survives.
    s.setOptions (ballisticsNames, 1);
    EXPECT_EQ (s.getOptionColour (2), juce::Colours::red);
    EXPECT_EQ (s.getFirstIndex(), 1);

    s.setFontColour (juce::Colours::yellow);
    // Different names drop the old colours, and each new option starts in the current text colour,
    // yellow.
    s.setOptions ({"One", "Two"}, 0);
    EXPECT_EQ (s.getNumOptions(), 2);
    EXPECT_EQ (s.getOptionColour (0), juce::Colours::yellow);
    EXPECT_EQ (s.getOptionColour (1), juce::Colours::yellow);
    EXPECT_EQ (s.getOptionName (2), "");
    EXPECT_EQ (s.getOptionName (-1), "");
}

TEST_F (SelectorRules, ABoundSelectorMakesOneUndoStepAndOneHostGesture)
{
    RecordingProcessorListener host;
    processor->addListener (&host);
    processor->beginNewParameterTransaction();
    processor->setParameterWithUndo (unrelatedId, 0.0f, true, false, false);

    auto& s = newSelector ({20, 20, 100, 20});
    s.bindToParameter (ballisticsId, editor.get());
    press (s, {5, 5});
    clickRow (s, 2);
    EXPECT_FLOAT_EQ (processor->getParameterValue (ballisticsId), 0.002f);
    // Opening the list and clicking a row are separate mouse events, but the host must see one
    // gesture around both.
    EXPECT_EQ (host.gestureBegins, std::vector<int>{ballisticsId});
    EXPECT_EQ (host.gestureEnds, std::vector<int>{ballisticsId});
    EXPECT_FALSE (processor->getParameterRecord (ballisticsId).inGesture);

    // Undoes the chosen row alone. The unrelated change went into the transaction that was open
    // before, and the selector has to start its own.
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (ballisticsId), 0.0f);
    EXPECT_FLOAT_EQ (processor->getParameterValue (unrelatedId), 0.0f) << "the step before stays";
    processor->removeListener (&host);
}

//==============================================================================
class PopUpTriggerRules : public SelectorRules
{
protected:
    CountingTrigger& newTrigger()
    {
        auto& t = make<CountingTrigger> ("colours");
        t.setBounds (300, 250, 40, 20);
        editor->addOglChild (t);
        t.addListener (&recorder);
        return t;
    }
};

TEST_F (PopUpTriggerRules, TheFrameIsTheEditorLessThirtyUnlessTheOwnerSizedIt)
{
    auto& t = newTrigger();
    press (t, {5, 5});
    EXPECT_EQ (t.opened, 1);
    EXPECT_TRUE (t.isPopupOpen());
    EXPECT_EQ (t.getBackdrop().getBounds(), editor->getLocalBounds());
    // 30 px are left free on each side of the 400 x 300 editor: 400 - 60 = 340 and 300 - 60 = 240.
    EXPECT_EQ (t.getFrame().getBounds(), juce::Rectangle<int> (30, 30, 340, 240));
    EXPECT_EQ (t.getBackdropColour(), juce::Colours::black.withAlpha ((juce::uint8)128));
    // Close: 74 px left of the frame's right edge, 28 px above the trigger's bottom edge.
    EXPECT_EQ (t.getCloseButton().getBounds(), juce::Rectangle<int> (296, 242, 52, 16));
    EXPECT_EQ (t.getCloseButton().getText(), "Close");
    EXPECT_TRUE (t.getCloseButton().isVisible());
    EXPECT_EQ (t.getCloseButton().getFont(), ogl().getTextFont (11));
    EXPECT_FLOAT_EQ (t.getValue(), 0.0f) << "opening changes nothing";
    t.closePopup();
    EXPECT_FALSE (t.getBackdrop().isVisible() || t.getFrame().isVisible() ||
                  t.getCloseButton().isVisible());

    // Bounds set by the owner replace the automatic ones for good, even after the trigger has
    // sized the frame itself. The second round shows that closing does not bring the automatic
    // size back.
    t.getFrame().setBounds (100, 50, 120, 80);
    for (int round = 0; round < 2; ++round)
    {
        press (t, {5, 5});
        EXPECT_EQ (t.getFrame().getBounds(), juce::Rectangle<int> (100, 50, 120, 80)) << round;
        t.closePopup();
    }

    t.setClearBackdrop (true);
    t.setShowCloseButton (false);
    press (t, {5, 5});
    EXPECT_TRUE (t.getBackdropColour().isTransparent());
    EXPECT_FALSE (t.getCloseButton().isVisible());
}

TEST_F (PopUpTriggerRules, CloseBackdropAndOtherControlsCloseAsTheSettingsSay)
{
    enum Clicked
    {
        backdrop,
        closeButton,
        frame,
        popupButton
    };
    struct Case
    {
        bool closeOnBackdrop;
        bool closeOnOthers;
        Clicked clicked;
        bool closes;
    };
    // The Close button works with both settings off, and a click on the frame closes nothing even
    // with both on. A pop-up button closes only through closeOnOthers. The backdrop counts as
    // another control as well, so closeOnOthers makes it close even when closeOnBackdrop is off.
    const Case cases[] = {
        {true, false, backdrop, true},     {false, false, backdrop, false},
        {false, false, closeButton, true}, {true, true, frame, false},
        {true, false, popupButton, false}, {false, true, popupButton, true},
        {false, true, backdrop, true},
    };
    for (const Case& c : cases)
    {
        // Each case gets a trigger of its own, so the closing count starts at 0 and the settings
        // of the case before do not carry over.
        auto& t = newTrigger();
        auto& extra = make<OxJuceButton> ("extra");
        extra.setBounds (60, 60, 40, 20);
        // This call is the only link between the button and the trigger. Without it a click on the
        // button could not close the pop-up.
        t.stylePopupButton (extra);
        t.setCloseOnBackdrop (c.closeOnBackdrop);
        t.setCloseOnOtherControls (c.closeOnOthers);
        recorder.events.clear();
        press (t, {5, 5});
        t.mouseUp (mouseAt (t, {5, 5}, {5, 5}));
        OxJuceButton* target = c.clicked == backdrop      ? &t.getBackdrop()
                               : c.clicked == closeButton ? &t.getCloseButton()
                               : c.clicked == frame       ? &t.getFrame()
                                                          : &extra;
        press (*target, {2, 2});
        target->mouseUp (mouseAt (*target, {2, 2}, {2, 2}));
        EXPECT_EQ (!t.isPopupOpen(), c.closes) << c.clicked << " " << c.closeOnBackdrop;
        EXPECT_EQ (t.closed, c.closes ? 1 : 0) << "the Close button's release closes nothing more";
        // Opening and closing are no gesture of the trigger: no end without a begin.
        EXPECT_TRUE (recorder.events.isEmpty()) << recorder.events.joinIntoString (" ");
    }
}

TEST_F (PopUpTriggerRules, APopupButtonBoundToAParameterMakesOneUndoStep)
{
    processor->beginNewParameterTransaction();
    // Sets the parameter that the toggle is bound to below, so the toggle starts at 0 and its
    // click leads to 1.
    processor->setParameterWithUndo (unrelatedId, 0.0f, true, false, false);
    auto& t = newTrigger();
    auto& toggle = make<OxJuceButton> ("showGraph");
    toggle.setBounds (60, 60, 40, 20);
    t.stylePopupButton (toggle);
    t.setCloseOnOtherControls (true);
    toggle.bindToParameter (unrelatedId, editor.get());
    EXPECT_EQ (toggle.getFont(), ogl().getTextFont (11));
    EXPECT_EQ (toggle.getFillColour(), juce::Colour ((juce::uint8)150, 150, 150, (juce::uint8)100));

    press (t, {5, 5});
    press (toggle, {2, 2});
    toggle.mouseUp (mouseAt (toggle, {2, 2}, {2, 2}));
    EXPECT_FALSE (t.isPopupOpen()) << "another control closes it";
    EXPECT_FLOAT_EQ (processor->getParameterValue (unrelatedId), 1.0f);
    EXPECT_FALSE (processor->getParameterRecord (unrelatedId).inGesture);
    // Must lead back to the 0 set at the start. If the click had joined that open transaction, one
    // undo would take back both changes and restore the value from before it.
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (unrelatedId), 0.0f) << "one step, the click";
}
