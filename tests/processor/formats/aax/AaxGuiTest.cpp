// The AAX view of an instance: the processor knows its window while the host shows the view
// and forgets it before the window goes, when the view closes or the GUI object itself goes.

#include "platform/aax/AAX_CEffectGUI.h"
#include "processor/formats/aax/AaxTestHost.h"
#include "support/TempSettingsRoot.h"

using namespace lumox;
using namespace lumox::aax;
using namespace lumox::testing;

namespace
{
constexpr int stereoComponent = 1;

/** Set by a window going while its processor still held it as its window. */
bool deletedWhileActive = false;

/** A window without drawing that notes whether its processor forgot it before it went. */
struct PlainEditor : juce::AudioProcessorEditor
{
    explicit PlainEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        setSize (100, 50);
    }
    ~PlainEditor() override
    {
        if (processor.getActiveEditor() == this)
            deletedWhileActive = true;
    }
    void paint (juce::Graphics&) override {}
};

struct AaxGuiTest : ::testing::Test
{
    AaxGuiTest()
    {
        Lum1770Processor::setEditorFactory ([] (Lum1770Processor& p) -> juce::AudioProcessorEditor*
                                            { return new PlainEditor (p); });
    }
    ~AaxGuiTest() override { Lum1770Processor::setEditorFactory (nullptr); }

    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    AaxTestModule module;
};

TEST_F (AaxGuiTest, ProcessorForgetsTheWindowBeforeItGoes)
{
    AaxTestInstance instance (module, stereoComponent);
    auto gui = AaxTestModule::create<AAX_CEffectGUI> (AAX_eProcedure_EffectGUI);
    ASSERT_EQ (gui->Initialize (&instance.glue()), AAX_SUCCESS);

    ASSERT_EQ (gui->CreateViewContents(), AAX_SUCCESS);
    EXPECT_NE (instance.processor().getActiveEditor(), nullptr);
    ASSERT_EQ (gui->DeleteViewContents(), AAX_SUCCESS);
    EXPECT_EQ (instance.processor().getActiveEditor(), nullptr);
    EXPECT_FALSE (deletedWhileActive);

    // A view the host never closed goes with the GUI object.
    ASSERT_EQ (gui->CreateViewContents(), AAX_SUCCESS);
    EXPECT_NE (instance.processor().getActiveEditor(), nullptr);
    gui.reset();
    EXPECT_EQ (instance.processor().getActiveEditor(), nullptr);
    EXPECT_FALSE (deletedWhileActive);
}
} // namespace
