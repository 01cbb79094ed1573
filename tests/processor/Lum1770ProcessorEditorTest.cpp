// The processor's window: built by the installed factory, named "Editor" for JUCE's VST2
// wrapper, and none without a factory.

#include "processor/Lum1770Processor.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

using namespace lumox;
using namespace lumox::testing;

namespace
{
struct PlainEditor : juce::AudioProcessorEditor
{
    explicit PlainEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        // A name of its own makes it visible whether the processor renamed the window.
        setName ("Plain");
    }
    void paint (juce::Graphics&) override {}
};

struct Lum1770ProcessorEditorTest : ::testing::Test
{
    // The factory is static and outlives each processor, so it is cleared here too: a failed
    // ASSERT_NE leaves the test before the loop's own clearing.
    ~Lum1770ProcessorEditorTest() override { Lum1770Processor::setEditorFactory (nullptr); }

    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F (Lum1770ProcessorEditorTest, FactoryBuildsTheWindowNamedEditorForVst2Only)
{
    // (wrapper type, name): VST2, AAX, VST3.
    const std::pair<int, const char*> cases[] = {{1, "Editor"}, {4, "Plain"}, {7, "Plain"}};
    for (auto [wrapperType, name] : cases)
    {
        Lum1770Processor processor (wrapperType);
        // No factory is installed at the start of any round, because the previous one cleared it,
        // so null is expected for every wrapper type.
        EXPECT_EQ (processor.createEditorIfNeeded(), nullptr) << wrapperType;
        Lum1770Processor::setEditorFactory ([] (Lum1770Processor& p) -> juce::AudioProcessorEditor*
                                            { return new PlainEditor (p); });
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << wrapperType;
        EXPECT_EQ (editor->getName(), name) << wrapperType;
        // The processor keeps a pointer to its active editor, so it must be told before the editor
        // is deleted, and both must happen before the processor goes.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        Lum1770Processor::setEditorFactory (nullptr);
    }
}
} // namespace
