// Frames run without pause while the message thread works the editor widgets: readouts, labels
// with sub labels and sub images, radio lights and lines in a grid whose rows come and go
// (deleting the widgets they own), a size switch re-filled and resized, a slider moved and
// re-bounded, the bar between two columns dragged and its ratio applied, and the window resized
// by its corner handle, while an audio thread plays into the processor. Meant to run under the
// address sanitizer as well.

#include "support/EditorWidgetTestSupport.h"
#include "support/GlAudioThread.h"

#include "widgets/controls/OxJuceRadioButton.h"
#include "widgets/controls/OxJuceSlider.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/layout/OxJuceGridResizer.h"
#include "widgets/layout/OxJuceOglGridComponent.h"
#include "widgets/layout/OxJuceResizingBandUser.h"
#include "widgets/layout/OxJuceSizeSwitch.h"
#include "widgets/meters/OxJuceLabel.h"
#include "widgets/meters/OxJuceLines.h"
#include "widgets/meters/OxJuceReadout.h"

#include <array>

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

// Puts a tree of widgets through seeded random edits while other threads draw frames and play
// audio. build() sets up an outer grid that owns an inner grid, a bar and a size switch, and
// places a slider and a corner handle beside it. change() then picks one kind of edit per call and
// works through the raw pointers that build() stored. The test repeats this for three windows, and
// in each round stops the render thread before it takes any widget apart.
class EditorWidgetsStress : public GlWindowTest
{
protected:
    static constexpr int ratioId = 80;

    // Both wrappers pass on the fixture's own generator, so colours and fonts come from the same
    // seeded sequence as the other choices.
    juce::Colour randomColour() { return editorwidgets::randomColour (random); }
    OxJuceOglFont* randomFont() { return editorwidgets::randomFont (random, ogl()); }

    // nextFloat() stays below 1, so the value lies above -70 and reaches at most 0: a draw of 0.5
    // gives -35. The decimals argument is 0, 1 or 2.
    juce::String randomNumber()
    {
        return juce::String (random.nextFloat() * -70.0f, random.nextInt (3));
    }

    // Returns a plain new object that nobody owns yet. The caller has to hand it to a grid that
    // owns its components, or delete it.
    juce::Component* newCellWidget()
    {
        switch (random.nextInt (4))
        {
        case 0:
        {
            auto* r = new OxJuceReadout ("readout");
            r->setTitle (random.nextBool() ? "Short-Term" : "");
            r->setValueText (randomNumber(), "-00.0");
            return r;
        }
        case 1:
        {
            auto* label = new OxJuceLabel ("label");
            label->setText ("LUFS", OxJuceButton::allStates);
            return label;
        }
        case 2:
            return new OxJuceRadioButton ("light");
        default:
        {
            auto* lines = new OxJuceLines ("lines");
            lines->addPoint (0.0f, 0.5f, randomColour());
            lines->addPoint (1.0f, 0.5f, randomColour());
            return lines;
        }
        }
    }

    // Leaves about one cell in four empty, so lookups also meet cells without a widget. The result
    // of setComponent() is not looked at here, so the row must already exist; both callers insert
    // it just before.
    void fillRow (int row)
    {
        for (int column = 0; column < content->getNumColumns(); ++column)
            if (random.nextInt (4) != 0)
                content->setComponent (column, row, newCellWidget());
    }

    // Draws one random cell and returns its widget if it has the requested type. Null can mean a
    // grid without cells, an empty cell or a widget of another type, so callers must test the
    // result.
    template <typename Widget> Widget* pick()
    {
        // Random::nextInt() needs a bound above zero, and removals can take the grid down to no
        // rows at all.
        if (content->getNumColumns() == 0 || content->getNumRows() == 0)
            return nullptr;
        return dynamic_cast<Widget*> (content->getComponent (
            random.nextInt (content->getNumColumns()), random.nextInt (content->getNumRows())));
    }

    void changeReadout (OxJuceReadout& r)
    {
        switch (random.nextInt (6))
        {
        case 0:
            r.setValueText (randomNumber(), random.nextBool() ? "-00.0" : "");
            break;
        case 1:
            r.setTitle (random.nextBool() ? "Momentary" : "");
            break;
        case 2:
            r.setAlert (random.nextBool());
            r.setValueColours (randomColour(), randomColour());
            r.setBackgroundColours (randomColour(), randomColour());
            break;
        case 3:
            if (random.nextBool())
                r.setOutlineImage (largeOutline, 6, 24);
            else
                r.setOutlineImage (outline, 3, 12);
            break;
        case 4:
            r.setValueFont (randomFont());
            r.setTitleFont (randomFont());
            r.setLayoutMode (random.nextInt (2));
            break;
        default:
            // One draw in eight passes null, so a readout also gets changed and drawn without an
            // editor until this case picks it again.
            r.setEditor (random.nextInt (8) == 0 ? nullptr : editor.get());
            break;
        }
    }

    void changeLabel (OxJuceLabel& label)
    {
        switch (random.nextInt (3))
        {
        case 0:
            label.setText (randomNumber(), OxJuceButton::allStates);
            label.setTextColour (randomColour(), OxJuceButton::allStates);
            break;
        case 1:
            label.setSubImage (maxImage, randomFont());
            break;
        default:
            label.setFont (randomFont());
            label.placeSubImage (randomFont());
            break;
        }
    }

    // Each pick() draws a fresh cell, so the chain is up to four separate tries, not four type
    // tests on one widget. When all of them miss, the call changes nothing.
    void changeCell()
    {
        if (auto* r = pick<OxJuceReadout>())
            changeReadout (*r);
        else if (auto* light = pick<OxJuceRadioButton>())
        {
            light->setImageVariant (random.nextBool(), random.nextBool());
            light->setValue (random.nextBool() ? 1.0f : 0.0f, false);
        }
        else if (auto* label = pick<OxJuceLabel>())
            changeLabel (*label);
        else if (auto* lines = pick<OxJuceLines>())
        {
            // A set of lines can stay in its cell through many changes; without the limit of 40
            // points its list would keep growing for as long as it lives.
            if (lines->getPoints().size() < 40)
                lines->addPoint (random.nextFloat(), random.nextFloat(), randomColour(),
                                 random.nextInt (8) - 1);
            lines->setColour (randomColour());
        }
    }

    void changeContent()
    {
        switch (random.nextInt (5))
        {
        case 0:
        {
            // The bound is one more than the row count so that the position after the last row can
            // come up too: with 4 rows the draw is 0 to 4, and an empty grid gets row 0.
            const int row = random.nextInt (content->getNumRows() + 1);
            content->insertRow (row);
            fillRow (row);
            break;
        }
        case 1:
            // jmax keeps the bound at 1 for an empty grid, which means removeRow (0) is also
            // called when there is no row to remove.
            content->removeRow (random.nextInt (juce::jmax (1, content->getNumRows())));
            break;
        case 2:
        {
            // A grid without rows refuses the widget and leaves it with the caller.
            std::unique_ptr<juce::Component> widget (newCellWidget());
            // On success the grid owns the widget, so release() lets go of it without deleting;
            // keeping it in the unique_ptr would delete it a second time.
            if (content->setComponent (random.nextInt (3),
                                       random.nextInt (juce::jmax (1, content->getNumRows())),
                                       widget.get()))
                widget.release();
            break;
        }
        default:
            changeCell();
            break;
        }
    }

    void changeSizeSwitch()
    {
        // One call in four rebuilds the list while frames run. It then starts with a null entry of
        // size 0 by 0, which the list from build() does not have. The boxes can be added again
        // because the switch only refers to them.
        if (random.nextInt (4) == 0)
        {
            logos->removeAllComponents();
            logos->addComponent (nullptr, 0, 0);
            for (auto* box : boxes)
                logos->addComponent (box, box->getWidth(), box->getHeight());
        }
        // The shift sets exactly one bit, giving a value from 1 to 128.
        logos->setJustification (1 << random.nextInt (8));
        // Widths run from 0 to 119 and heights from 0 to 79, so the switch is at times smaller
        // than the smallest box, 20 by 10, and at times larger than the largest, 80 by 50.
        logos->setSize (random.nextInt (120), random.nextInt (80));
    }

    void changeSlider()
    {
        slider->setValue (random.nextFloat(), random.nextBool());
        if (random.nextInt (4) == 0)
            slider->setImage (
                loadPngResource (random.nextBool() ? "SliderTriangle_S" : "SliderTriangle_L"), 0);
        // Width and height may both be drawn as 0, so an empty track is among the cases.
        slider->setBoundsAroundTrack (
            {random.nextInt (40), 230, random.nextInt (150), random.nextInt (30)}, true);
        slider->setThumbColour (randomColour());
    }

    // Plays a whole gesture within one call, so the bar is never left pressed when the next change
    // comes. The press at x = 3 is the middle of the 6 px column that build() gives the bar.
    void dragBar()
    {
        const juce::Point<int> press (3, 50);
        bar->mouseDown (mouseAt (*bar, press, press));
        // The count is lowered before the test, so a draw of 3 makes three moves and a draw of 0
        // makes none, leaving a plain click. Each move is measured from the press point, -80 to 79
        // px sideways, not from the move before.
        for (int i = random.nextInt (4); --i >= 0;)
            bar->mouseDrag (mouseAt (*bar, press + juce::Point<int> (random.nextInt ({-80, 80}), 0),
                                     press, {}, true));
        bar->mouseUp (mouseAt (*bar, press, press));
        if (random.nextBool())
            bar->applyRatio();
    }

    // Edits to the inner grid get three draws in eight; the other four kinds and the outer grid's
    // size share the rest.
    void change()
    {
        switch (random.nextInt (8))
        {
        case 0:
        case 1:
        case 2:
            changeContent();
            break;
        case 3:
            changeSizeSwitch();
            break;
        case 4:
            changeSlider();
            break;
        case 5:
            dragBar();
            break;
        case 6:
            // With the draw above, the window is resized about once in 160 changes.
            if (random.nextInt (20) == 0)
            {
                const juce::Point<int> press (7, 7);
                handle->mouseDown (mouseAt (*handle, press, press));
                handle->mouseUp (mouseAt (
                    *handle, {random.nextInt ({-60, 60}), random.nextInt ({-60, 60})}, press));
            }
            break;
        default:
            // Gives the grid whatever width the window has by now, including one set through the
            // handle.
            outer->setSize (editor->getWidth(), random.nextInt ({100, 220}));
            break;
        }
    }

    // Runs once per round on a fresh window and overwrites the widget pointers. Objects from
    // make() are held by the fixture's widget list, while content, bar and logos are created with
    // new and belong to outer.
    void build()
    {
        outer = &make<OxJuceOglGridComponent> ("outer");
        outer->setBounds (0, 0, 400, 220);
        addWidget (*editor, ogl(), *outer);
        outer->setOwnsComponents (true);
        outer->setNumRows (1);
        outer->setNumColumns (3);
        outer->setColumnSize (1, 6, true);
        content = new OxJuceOglGridComponent ("content");
        content->setEditor (editor.get());
        content->setOwnsComponents (true);
        content->setNumColumns (3);
        for (int row = 0; row < 4; ++row)
        {
            content->insertRow (row);
            fillRow (row);
        }
        content->setLayoutEnabled (true);
        outer->setComponent (0, 0, content);
        bar = new OxJuceGridResizer ("bar");
        bar->setColour (juce::Colours::white);
        outer->setComponent (1, 0, bar);
        logos = new OxJuceSizeSwitch ("logoSwitch");
        logos->setSize (100, 60);
        outer->setCellJustification (2, 0, 1);
        outer->setComponent (2, 0, logos);
        outer->setLayoutEnabled (true);
        // The order matters: the bar has its cell and its grid before it looks up its position,
        // and its parameter before applyRatio() uses the stored split.
        bar->setGrid (outer);
        bar->findGridPosition();
        bar->setMinimumSizes (20, 20);
        bar->bindToParameter (ratioId, editor.get());
        bar->applyRatio();

        for (size_t i = 0; i < boxes.size(); ++i)
        {
            boxes[i] = &make<ColourBox> ("logo", randomColour());
            // The three boxes measure 20 by 10, 50 by 30 and 80 by 50.
            boxes[i]->setSize (20 + 30 * (int)i, 10 + 20 * (int)i);
            boxes[i]->setEditor (editor.get());
            logos->addComponent (boxes[i], boxes[i]->getWidth(), boxes[i]->getHeight());
        }
        slider = &make<OxJuceSlider> ("slider");
        slider->setImage (loadPngResource ("SliderTriangle_S"), 0);
        slider->setBoundsAroundTrack ({20, 240, 150, 11}, true);
        editor->addOglChild (*slider);
        handle = &make<OxJuceResizingBandUser> ("handle");
        // 385 + 15 = 400 and 285 + 15 = 300, so the handle sits exactly in the corner of the 400
        // by 300 window.
        handle->setBounds (385, 285, 15, 15);
        editor->addOglChild (*handle);
        handle->setComponentToResize (editor.get());
        handle->setMinimumSize (300, 250);
        handle->setMaximumSize (440, 320);
    }

    // The fixed seed repeats the same sequence of draws on each run, though how they fall between
    // frames still depends on thread timing. The rounds continue the sequence, so they differ from
    // one another.
    juce::Random random{1770};
    juce::Image outline = loadPngResource ("ReadoutOutline");
    juce::Image largeOutline = loadPngResource ("ReadoutOutlineLarge");
    juce::Image maxImage = loadPngResource ("MaxLabel");
    // These pointers own nothing. They are valid from build() until the round clears its widgets.
    OxJuceOglGridComponent* outer = nullptr;
    OxJuceOglGridComponent* content = nullptr;
    OxJuceGridResizer* bar = nullptr;
    OxJuceSizeSwitch* logos = nullptr;
    std::array<ColourBox*, 3> boxes{};
    OxJuceSlider* slider = nullptr;
    OxJuceResizingBandUser* handle = nullptr;
};

TEST_F (EditorWidgetsStress, FramesNeverSeeAWidgetMidChangeWhileAudioRuns)
{
    // Created ahead of the loop, so audio keeps running while windows are opened, changed and
    // destroyed.
    AudioThread audio (*processor);
    int errors = 0;
    for (int round = 0; round < 3; ++round)
    {
        open (400, 300, {40 + 30 * round, 40, 480, 360}, {0, 0});
        build();
        start();
        // The checks in the loop are EXPECT, not ASSERT: a failed one must not return early,
        // because the ordered teardown below still has to run.
        EXPECT_GT (changeWhileFramesRun (ogl(), 800, 11, [this] { change(); }), 10)
            << "round " << round;
        EXPECT_TRUE (waitForFrames (ogl(), 5)) << "round " << round;
        const float ratio = processor->getParameterValue (ratioId);
        // A NaN would fail this too, since both comparisons are then false.
        EXPECT_TRUE (ratio >= 0.0f && ratio <= 1.0f) << ratio;
        // Read while the window still exists, and summed so that one check at the end covers the
        // three rounds.
        errors += ogl().getGlErrorCount();
        // Has to come before the removals below, so that no frame is being drawn from widgets
        // while they are deleted.
        ogl().stopRenderThread();
        // The logo switch refers to boxes that go with the widgets: empty it first. The bound
        // bar leaves the editor's registry as it goes, so the widgets go before the editor.
        logos->removeAllComponents();
        widgets.clear();
        window.reset();
        editor.reset();
    }
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (errors, 0);
}
