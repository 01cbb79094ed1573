// Frames run without pause while the message thread opens and closes colour pop-ups: swatches
// opened, cells and places outside them clicked, the backdrop and the Close button pressed,
// the frames re-placed and the window re-laid while open, and the colour and opacity
// parameters written from the program and from automation (also past the palette's end),
// while an audio thread plays into the processor. Meant to run under the address sanitizer as
// well.

#include "support/EditorWidgetTestSupport.h"
#include "support/GlAudioThread.h"

#include "widgets/colours/OxJuceColourPickerTriggerButton.h"

#include <array>

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

class ColourPickerStress : public GlWindowTest
{
protected:
    static constexpr std::array<int, 3> colourIds{27, 13, 22};
    static constexpr int opacityId = 28;

    OxJuceColourPickerTriggerButton& pickTrigger()
    {
        return *triggers[(size_t)random.nextInt ((int)triggers.size())];
    }

    juce::Point<int> randomPointIn (juce::Component& component)
    {
        return {random.nextInt (juce::jmax (1, component.getWidth() + 20)) - 10,
                random.nextInt (juce::jmax (1, component.getHeight() + 20)) - 10};
    }

    void click (juce::Component& component, juce::Point<int> at)
    {
        component.mouseDown (mouseAt (component, at, at));
        component.mouseUp (mouseAt (component, at, at));
    }

    void clickInPopup (OxJuceColourPickerTriggerButton& trigger)
    {
        if (!trigger.isPickerOpen())
        {
            trigger.mouseDown (mouseEventFor (trigger));
            return;
        }
        switch (random.nextInt (4))
        {
        case 0:
        case 1:
            if (auto* picker = trigger.getPicker())
            {
                picker->mouseMove (mouseAt (*picker, randomPointIn (*picker), {}));
                click (*picker, randomPointIn (*picker));
            }
            break;
        case 2:
            click (trigger.getBackdrop(), randomPointIn (trigger.getBackdrop()));
            break;
        default:
            click (trigger.getCloseButton(), {5, 5});
            break;
        }
    }

    void replace (OxJuceColourPickerTriggerButton& trigger)
    {
        trigger.setPopupPlacement (random.nextInt (3), random.nextInt (60), random.nextInt (60),
                                   random.nextInt ({60, 300}), random.nextInt ({40, 340}));
        if (random.nextBool())
        {
            editor->setSize (random.nextInt ({300, 420}), 400);
            trigger.setTopLeftPosition (random.nextInt (60), trigger.getY());
        }
    }

    void writeParameters()
    {
        const int id = colourIds[(size_t)random.nextInt ((int)colourIds.size())];
        // Automation may write any value, also past the palette's last index.
        processor->setParameterWithUndo (id, random.nextFloat(), true, false, false);
        if (random.nextBool())
            processor->setParameterWithUndo (opacityId, random.nextFloat(), true, false, false);
    }

    void change()
    {
        auto& trigger = pickTrigger();
        switch (random.nextInt (6))
        {
        case 0:
        case 1:
        case 2:
            clickInPopup (trigger);
            break;
        case 3:
            replace (trigger);
            break;
        case 4:
            writeParameters();
            break;
        default:
            if (auto* picker = trigger.getPicker())
                picker->setFillBackground (random.nextBool());
            break;
        }
    }

    void build()
    {
        for (size_t i = 0; i < triggers.size(); ++i)
        {
            triggers[i] = &make<OxJuceColourPickerTriggerButton> ("colour" + juce::String ((int)i));
            triggers[i]->setBounds (10 + 50 * (int)i, 10, 40, 20);
            editor->addOglChild (*triggers[i]);
            triggers[i]->setColourParameterId (colourIds[i]);
            if (i == 0)
                triggers[i]->setOpacityParameter (opacityId);
        }
    }

    juce::Random random{157};
    std::array<OxJuceColourPickerTriggerButton*, 3> triggers{};
};

TEST_F (ColourPickerStress, PopUpsOpenAndCloseWhileFramesAndAudioRun)
{
    AudioThread audio (*processor);
    int errors = 0;
    for (int round = 0; round < 3; ++round)
    {
        open (400, 400, {40 + 30 * round, 40, 440, 420}, {0, 0});
        build();
        start();
        EXPECT_GT (changeWhileFramesRun (ogl(), 800, 11, [this] { change(); }), 10)
            << "round " << round;
        EXPECT_TRUE (waitForFrames (ogl(), 5)) << "round " << round;
        for (const int id : colourIds)
        {
            const float value = processor->getParameterValue (id);
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << id << ": " << value;
        }
        errors += ogl().getGlErrorCount();
        ogl().stopRenderThread();
        // The bound pickers leave the editor's registry as they go: the widgets go first.
        widgets.clear();
        window.reset();
        editor.reset();
    }
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (errors, 0);
}
