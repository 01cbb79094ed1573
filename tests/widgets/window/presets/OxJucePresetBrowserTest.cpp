// The preset browser on the meter processor's 27 factory sets and its user set: pages for exact
// and inexact multiples of the page size, hit-testing against the drawn rows, what a choice
// loads and logs, the text buttons, the category mask and a font without rows. Mouse events are
// made by hand on an editor without a window.

#include "support/EditorWidgetTestSupport.h"

#include "processor/Lum1770FactoryPresets.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/presets/OxJucePresetBrowserTriggerButton.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
constexpr int factoryCount = 27;
constexpr int userCount = 1;
constexpr int standardsMask = (int)factoryPresetCategoryStandards; // 24 factory sets, the user's
constexpr int deliveryMask = (int)factoryPresetCategoryDelivery;   // 3 factory sets, the user's
constexpr int scaleId = 10;
} // namespace

// Each test opens the pop-up with open(), which returns the browser, and then works on it through
// click() or hitTestOption(). Expected positions come from the browser's own areas, so the tests
// don't depend on fixed pixel places.
class PresetBrowserRules : public GlWindowTest
{
protected:
    // The page test calls this again after every case, so it has to replace both the editor and
    // the trigger and can't count on running once.
    void SetUp() override
    {
        editor = std::make_unique<TestEditor> (*processor, 600, 500);
        trigger = &make<OxJucePresetBrowserTriggerButton> ("presets");
        trigger->setBounds (10, 10, 60, 20);
        editor->addOglChild (*trigger);
    }

    /** Opens the pop-up with the frame at that size, columns of one set's width when asked. */
    OxJucePresetBrowser& open (int mask, int rows, int columns = 0)
    {
        // The mask is set before the click because it decides which sets the browser counts and
        // lays out. The first opening, at 500 x 400, also serves to read the width of one column,
        // which the second opening needs.
        trigger->setCategoryMask (mask);
        trigger->getFrame().setBounds (40, 40, 500, 400);
        click (*trigger, {2, 2});
        auto& b = *trigger->getBrowser();
        const int h = font().getHeight();
        // Integer division: a font height of 13 gives rows of 13 + 3 = 16. It has to match the
        // browser's own row height, or the row counts asserted in the page test come out wrong.
        const int rowHeight = h + h / 4;
        const int pitch = b.getOptionArea (0).getWidth();
        if (rows > 0)
        {
            // The frame is resized while the pop-up is closed, and a second click opens it at the
            // new size. The reference b stays in use across this, so the trigger has to keep the
            // same browser when it closes.
            trigger->closePopup();
            // Half a column is added so that rounding can't lose a column, yet no further one
            // fits: with h = 12, a column of 100 and two columns asked for, the width is 12 + 200
            // + 50 = 262.
            const int width = columns > 0 ? h + columns * pitch + pitch / 2 : 500;
            trigger->getFrame().setBounds (40, 40, width,
                                           rowHeight + h + h + (rows + 1) * rowHeight);
            click (*trigger, {2, 2});
        }
        return b;
    }

    OxJuceOglFont& font() { return *ogl().getTextFont (11); }

    // The move comes first because the browser picks its target from the pointer position, as
    // hitTestOption() and getHover() show. The point is relative to the component passed in.
    void click (juce::Component& c, juce::Point<int> at)
    {
        c.mouseMove (mouseAt (c, at, at));
        c.mouseDown (mouseAt (c, at, at));
        c.mouseUp (mouseAt (c, at, at));
    }

    OxJucePresetBrowserTriggerButton* trigger = nullptr;
};

TEST_F (PresetBrowserRules, PagesHoldEveryVisibleSetAndNoPageIsEmpty)
{
    struct Rule
    {
        int visible, perPage, pages;
    };
    // Pages are rounded up and never fall below one: 25 sets at 10 a page need 3 and 20 need
    // exactly 2. No sets, or a page size of 0, still give one page, so nothing divides by zero.
    for (const Rule r : {Rule{25, 10, 3}, Rule{20, 10, 2}, Rule{10, 10, 1}, Rule{11, 10, 2},
                         Rule{0, 10, 1}, Rule{5, 0, 1}, Rule{0, 0, 1}})
        EXPECT_EQ (OxJucePresetBrowser::pageCountFor (r.visible, r.perPage), r.pages)
            << r.visible << " at " << r.perPage;

    struct Case
    {
        int mask;
        int rows;
        int columns;
        int visible;
        int pages;
        int lastPageSets;
    };
    // A mask of -1 has every bit set and lets all 27 + 1 = 28 sets through. With 5 rows in 2
    // columns a page holds 10, so there are 3 pages and 8 sets on the last.
    const Case cases[] = {
        {deliveryMask, 2, 1, 4, 2, 2}, // an exact multiple: the last page is full
        {deliveryMask, 4, 1, 4, 1, 4},   {deliveryMask, 3, 1, 4, 2, 1},
        {-1, 7, 2, 28, 2, 14},           {-1, 5, 2, 28, 3, 8},
        {standardsMask, 5, 1, 25, 5, 5}, {0, 10, 1, 0, 1, 0}, // nothing passes the mask
    };
    for (const Case& c : cases)
    {
        auto& b = open (c.mask, c.rows, c.columns);
        const juce::String what = juce::String (c.visible) + " sets, " + juce::String (c.rows) +
                                  " x " + juce::String (c.columns);
        // These three are assertions because the page numbers below are worked out from the same
        // rows and columns; with another layout the later failures would mean nothing.
        ASSERT_EQ (b.getNumVisibleOptions(), c.visible) << what;
        ASSERT_EQ (b.getRowsPerColumn(), c.rows) << what;
        ASSERT_EQ (b.getColumnsPerPage(), c.columns) << what;
        EXPECT_EQ (b.getPageCount(), c.pages) << what;
        // Next to the last page, then once more: it stays there.
        for (int page = 0; page < c.pages + 1; ++page)
            click (b, b.getNextArea().getCentre());
        EXPECT_EQ (b.getPage(), c.pages - 1) << what;
        // For 28 sets at 5 x 2 this is (3 - 1) * 10 = 20, so sets 20 to 27 should have an area. A
        // set that is not on the current page has an empty one.
        const int first = (c.pages - 1) * c.rows * c.columns;
        int drawn = 0;
        for (int n = first; n < c.visible; ++n)
            drawn += b.getOptionArea (n).isEmpty() ? 0 : 1;
        EXPECT_EQ (drawn, c.lastPageSets) << what;
        for (int page = 0; page < c.pages + 1; ++page)
            click (b, b.getPreviousArea().getCentre());
        EXPECT_EQ (b.getPage(), 0) << what;
        trigger->closePopup();
        // The next case starts with a new trigger and browser, so neither the page nor the frame
        // size carries over.
        widgets.clear();
        SetUp();
    }
}

TEST_F (PresetBrowserRules, AClickLoadsTheSetDrawnUnderThePointer)
{
    auto& b = open (-1, 4, 2);
    click (b, b.getNextArea().getCentre()); // page 1: sets 8 to 15
    ASSERT_EQ (b.getPage(), 1);
    for (int n : {8, 11, 12, 15})
    {
        const auto area = b.getOptionArea (n);
        ASSERT_FALSE (area.isEmpty()) << n;
        // The right and bottom edges of a JUCE rectangle lie outside it, so one pixel is taken off
        // each to get the last point that still belongs to the set.
        for (auto p : {area.getTopLeft(), area.getBottomRight() - juce::Point<int> (1, 1)})
        {
            b.hitTestOption (p);
            EXPECT_EQ (b.getHover(), n) << n << " at " << p.toString();
        }
    }
    // Sets 7 and 16 are the neighbours on the pages before and after, so this pins both ends of
    // the page.
    EXPECT_TRUE (b.getOptionArea (7).isEmpty() && b.getOptionArea (16).isEmpty());
    // Left of the first column, above the first row and right of the last column: no set.
    const auto firstArea = b.getOptionArea (8);
    const auto lastArea = b.getOptionArea (15);
    for (auto p : {firstArea.getTopLeft() - juce::Point<int> (1, 0),
                   firstArea.getTopLeft() - juce::Point<int> (0, 1),
                   lastArea.getTopRight() + juce::Point<int> (1, 0)})
    {
        b.hitTestOption (p);
        EXPECT_LT (b.getHover(), 0) << p.toString();
    }

    // A factory set (26, on the last page) renames the current program and sets its values.
    b.setPage (3);
    // With 8 sets a page, page 3 starts at set 24 and shows 24 to 27, so both the last factory set
    // and the user set can be clicked without turning the page.
    const auto& set = processor->getReadOnlySet (26);
    click (b, b.getOptionArea (26).getCentre());
    EXPECT_EQ (processor->getProgramName (processor->getCurrentProgram()), set.name);
    EXPECT_FLOAT_EQ (processor->getParameterValue (scaleId), set.values[scaleId]);
    // The value is the set's index divided by 1000, counted over factory and user sets together:
    // 26 gives 0.026, and the user set at 27 gives 0.027.
    EXPECT_FLOAT_EQ (b.getValue(), 0.026f);
    EXPECT_TRUE (trigger->isPopupOpen()) << "close after choice is off";

    // The user set, after the factory sets.
    click (b, b.getOptionArea (factoryCount).getCentre());
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ (b.getValue(), (float)factoryCount / 1000.0f);

    // Read only after both choices, since each writes its own line. The factory line carries the
    // index among all sets, the user line the index within the user sets, 27 - 27 = 0.
    const auto log =
        settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log").loadFileAsString();
    EXPECT_TRUE (log.contains ("OxJucePresetBrowser::selectCurrentOption set from readonly "
                               "paramSet = 26"));
    EXPECT_TRUE (log.contains ("OxJucePresetBrowser::selectCurrentOption set paramSet 0"));
}

TEST_F (PresetBrowserRules, AFactoryLoadIsOneUndoStepAndSetsOnlyItsRange)
{
    const float before = processor->getParameterValue (scaleId);
    auto& b = open (-1, 0);
    trigger->setPresetParameterRange (scaleId + 1, 90); // leaves the scale out
    // A set whose scale equals the present one would pass the range check even if the load ignored
    // the range, so the first set that differs is looked up.
    int differing = -1;
    for (int i = 0; i < factoryCount && differing < 0; ++i)
        if (processor->getReadOnlySet (i).values[scaleId] != before)
            differing = i;
    ASSERT_GE (differing, 0);
    click (b, b.getOptionArea (differing).getCentre());
    EXPECT_FLOAT_EQ (processor->getParameterValue (scaleId), before) << "outside the range";

    trigger->setPresetParameterRange (0, 90);
    processor->beginNewParameterTransaction();
    // These writes form a step of their own just before the load. If the load joined that step,
    // the single undo below would take them back as well.
    processor->setParameterWithUndo (81, 0.0f, true, false, false);
    processor->setParameterWithUndo (81, 1.0f, true, false, false);
    click (b, b.getOptionArea (differing).getCentre());
    EXPECT_FLOAT_EQ (processor->getParameterValue (scaleId),
                     processor->getReadOnlySet (differing).values[scaleId]);
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (scaleId), before) << "the whole set at once";
    EXPECT_FLOAT_EQ (processor->getParameterValue (81), 1.0f) << "the step before stays";
}

TEST_F (PresetBrowserRules, TheTextButtonsCloseStoreTheDefaultAndCloseAfterAChoice)
{
    auto& b = open (-1, 0);
    EXPECT_FALSE (trigger->getCloseButton().isVisible()) << "the pop-up's own is off";
    // The area is asked for although the button is off; the click there must neither hover it nor
    // close the pop-up, which the next block does once the button is shown.
    click (b, b.getSetAsDefaultArea().getCentre());
    EXPECT_NE (b.getHover(), OxJucePresetBrowser::hoverSetAsDefault) << "not shown";
    EXPECT_TRUE (trigger->isPopupOpen());
    click (b, b.getCloseArea().getCentre());
    EXPECT_FALSE (trigger->isPopupOpen());
    EXPECT_FALSE (b.isVisible());

    // Close after choice, and "Set current as default" stores the values a new processor
    // starts from.
    trigger->setCloseAfterChoice (true);
    trigger->setShowSetAsDefault (true);
    click (*trigger, {2, 2});
    ASSERT_TRUE (b.isVisible());
    EXPECT_GT (b.getSetAsDefaultArea().getWidth(), 0);
    // A value set by hand, so that finding it in a newly made processor shows that the default was
    // stored outside this instance.
    processor->setParameterWithUndo (scaleId, 0.004f, true, false, false);
    click (b, b.getSetAsDefaultArea().getCentre());
    EXPECT_FALSE (trigger->isPopupOpen());
    EXPECT_FLOAT_EQ (Lum1770Processor (1).getParameterValue (scaleId), 0.004f);

    click (*trigger, {2, 2});
    click (b, b.getOptionArea (3).getCentre());
    EXPECT_FALSE (trigger->isPopupOpen()) << "a choice closes it";
    EXPECT_EQ (processor->getProgramName (processor->getCurrentProgram()),
               processor->getReadOnlySet (3).name);
}

TEST_F (PresetBrowserRules, MaskNamesAndAFontWithoutRows)
{
    auto& b = open (deliveryMask, 0);
    EXPECT_EQ (b.getNumVisibleOptions(), 3 + userCount);
    EXPECT_EQ (b.getOptionName (0), "Discovery - DCL Spec v4.0");
    EXPECT_TRUE (b.isVisibleReadOnly (2));
    EXPECT_FALSE (b.isVisibleReadOnly (3));
    // Visible positions skip the sets the mask hides: positions 0 to 2 are the delivery sets, and
    // position 3 is the user set, whose index over all sets is 27.
    EXPECT_EQ (b.getPresetIndexOfVisible (3), factoryCount);
    EXPECT_EQ (b.getOptionName (3 + userCount), "ERROR");
    EXPECT_EQ (b.getVisiblePreset (-1), nullptr);
    processor->changeProgramName (0, "Renamed");
    EXPECT_EQ (b.getOptionName (3), "Renamed") << "names are read each time";

    // A font without metrics: no row height, no rows, one page, no set under any point.
    OxJuceOglFont empty;
    trigger->setBrowserFont (&empty);
    EXPECT_EQ (b.getRowHeight(), 0);
    EXPECT_EQ (b.getRowsPerColumn(), 0);
    EXPECT_EQ (b.getPageCount(), 1);
    for (auto p : {juce::Point<int> (0, 0), {20, 20}, {250, 200}})
    {
        b.hitTestOption (p);
        EXPECT_LT (b.getHover(), 0);
    }
    // The font is a local that ends with this test while the trigger lives on in the fixture, so
    // the pointer has to be taken back first.
    trigger->setBrowserFont (nullptr);
}
