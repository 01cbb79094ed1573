// The colour picker in a window: the palette cells drawn where the grid lays them out, the
// current value and the cell under the real pointer outlined, and a real click on a cell set
// into the processor's colour parameter as one gesture and one undo step.

#include "support/EditorWidgetTestSupport.h"
#include "support/MenuTestSupport.h"

#include "widgets/colours/OxJuceColourPicker.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
constexpr int colourId = 27; // "Text Colour"
const juce::Colour pickerBackground (0x55, 0x55, 0x55);

float valueOf (int column, int shade)
{
    return (float)(column + 36 * shade) / 1000.0f;
}
} // namespace

class OxJuceColourPickerTest : public GlWindowTest
{
protected:
    OxJuceColourPickerTest()
    {
        open (300, 360, {40, 40, 300, 360}, {0, 0});
        picker = &make<OxJuceColourPicker> ("OxJuceColourPicker");
        picker->setBounds (20, 20, 220, 320);
        editor->addOglChild (*picker);
        picker->setLayoutNeeded();
    }

    /** The centre of the filled part of a grid cell, in the component's coordinates. */
    juce::Point<int> cellCentre (int column, int row) const
    {
        const auto area = picker->getGridFilter().getCellArea (column, row);
        return picker->getPosition() + area.getPosition() + juce::Point<int> (2, 2) +
               juce::Point<int> (area.getWidth() - 2, area.getHeight() - 2) / 2;
    }

    /** The top-left corner of the cell's outlines, in the component's coordinates. */
    juce::Point<int> cellCorner (int column, int row) const
    {
        return picker->getPosition() +
               picker->getGridFilter().getCellArea (column, row).getPosition();
    }

    int undoSteps() const { return processor->getUndoDescriptions().size(); }

    OxJuceColourPicker* picker = nullptr;
};

TEST_F (OxJuceColourPickerTest, DrawsThePaletteAndOutlinesTheValueAndTheHoveredCell)
{
    // Palette column 1 is not shown: its value is marked at column 3 (grid column 1).
    processor->setParameterWithUndo (colourId, valueOf (1, 4), false, false, false);
    picker->bindToParameter (colourId, editor.get());
    start();
    EXPECT_EQ (picker->getGridFilter().getCellWidth(), 19);
    EXPECT_EQ (picker->getGridFilter().getCellHeight(), 18) << "the header is kept free";
    ASSERT_TRUE (menu::movePointer (*picker, cellCentre (5, 9) - picker->getPosition()));
    // The pointer's entry and its move come with the same event.
    ASSERT_TRUE (runUntil ([&] { return picker->isHovered(); }, 5000));
    ASSERT_TRUE (waitForFrames (ogl(), 10));
    const juce::Image shot = takeScreenshot ("colour-picker");

    for (int row = 0; row < 16; row += 3)
        for (int column = 0; column < 11; ++column)
        {
            const int paletteColumn = OxJuceColourGridFilter::paletteColumnOf (column);
            EXPECT_TRUE (closeTo (pixel (shot, cellCentre (column, row)),
                                  OxJuceColourPicker::getPaletteColour (paletteColumn, row), 2))
                << column << "/" << row;
        }
    // Between cells and below the grid: the dark-grey background.
    EXPECT_TRUE (closeTo (pixel (shot, cellCorner (2, 2)), pickerBackground, 2));
    EXPECT_TRUE (closeTo (pixel (shot, picker->getPosition() + juce::Point<int> (100, 310)),
                          pickerBackground, 2));

    struct Outline
    {
        int column, row;
        juce::Colour colour;
    };
    const Outline outlines[] = {{1, 4, juce::Colours::white},
                                {5, 9, juce::Colour (0x80, 0x80, 0x80)}};
    for (const Outline& o : outlines)
    {
        // Two rows of outline over the cell's top gap and down its left gap.
        const auto corner = cellCorner (o.column, o.row);
        for (const auto offset : {juce::Point<int> (6, 0), juce::Point<int> (6, 1),
                                  juce::Point<int> (0, 6), juce::Point<int> (1, 6)})
            EXPECT_TRUE (closeTo (pixel (shot, corner + offset), o.colour, 2))
                << o.column << "/" << o.row << " at " << offset.toString();
    }
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxJuceColourPickerTest, ARealClickOnACellIsOneGestureAndOneUndoStep)
{
    processor->setParameterWithUndo (colourId, valueOf (0, 7), false, false, false);
    picker->bindToParameter (colourId, editor.get());
    ControlRecorder recorder;
    picker->addListener (&recorder);
    start();
    const int steps = undoSteps();

    ASSERT_TRUE (menu::clickAt (*picker, cellCentre (3, 7) - picker->getPosition()));
    ASSERT_TRUE (runUntil ([&] { return recorder.events.contains ("end"); }, 5000));
    EXPECT_EQ (recorder.events, juce::StringArray ({"begin", "0.261", "end"}));
    EXPECT_FLOAT_EQ (processor->getParameterValue (colourId), valueOf (9, 7));
    EXPECT_EQ (undoSteps(), steps + 1);
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (colourId), valueOf (0, 7));

    // Below the cells: a gesture without a value.
    recorder.events.clear();
    ASSERT_TRUE (menu::clickAt (*picker, {100, 310}));
    ASSERT_TRUE (runUntil ([&] { return recorder.events.contains ("end"); }, 5000));
    EXPECT_EQ (recorder.events, juce::StringArray ({"begin", "end"}));
    EXPECT_FLOAT_EQ (processor->getParameterValue (colourId), valueOf (0, 7));
}
