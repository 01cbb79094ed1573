// Windows opened and closed again and again while audio blocks run on their own thread: bound
// controls, the menu and frames come and go without holding up the audio or leaving anything
// behind. Meant to run under the address sanitizer as well.

#include "support/GlAudioThread.h"
#include "support/GlWindowTest.h"

#include "widgets/controls/OxJuceScalableButton.h"

using namespace lumox;
using namespace lumox::testing;

using OxJuceEditorLifetime = GlWindowTest;

TEST_F (OxJuceEditorLifetime, OpeningAndClosingWhileAudioRunsLeavesNothingBehind)
{
    AudioThread audio (*processor);
    for (int round = 0; round < 4; ++round)
    {
        const int blocksAtOpen = audio.blocks.load();
        open (400, 300, {40, 40, 440, 340}, {20, 20});
        auto& toggle = make<OxJuceButton> ("toggle");
        toggle.setButtonColour (juce::Colour (50, 50, 50), 0);
        toggle.setBounds (20, 20, 60, 24);
        editor->addOglChild (toggle);
        toggle.bindToParameter (63, editor.get());
        auto& sliced = make<OxJuceScalableButton> ("sliced");
        sliced.setBounds (100, 20, 80, 30);
        editor->addOglChild (sliced);
        sliced.bindToParameter (13, editor.get());
        start();
        ASSERT_TRUE (runUntil ([&] { return editor->ticks > 2; }));

        const float before = processor->getParameterValue (63);
        ASSERT_TRUE (clickOn (toggle));
        ASSERT_TRUE (runUntil (
            [&]
            { return processor->getParameterValue (63) != before && !toggle.isGestureActive(); }))
            << "round " << round;
        processor->setParameterWithUndo (9100, 1.0f, true, false, false);
        ASSERT_TRUE (runUntil ([&] { return editor->getMenu().isMenuVisible(); }));
        ASSERT_TRUE (waitForFrames (ogl(), 5));

        // Closed while the menu is open and frames run.
        ogl().stopRenderThread();
        widgets.clear();
        window.reset();
        editor.reset();
        processor->setParameterWithUndo (9100, 0.0f, true, false, false);
        ASSERT_TRUE (runUntil ([&] { return audio.blocks.load() >= blocksAtOpen + 100; }))
            << "round " << round << ": the audio thread went on";
    }
}
