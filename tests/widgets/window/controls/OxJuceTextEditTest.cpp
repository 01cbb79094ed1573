// The OpenGL text field: its text drawn over its fill; a real click opens typed entry over it,
// real keys and Return make the typed text the field's, tell the listeners and then run the
// field's focusGained (Escape and an unchanged text tell nobody); a disabled field opens its
// entry read-only, ended by a click elsewhere.

#include "support/DragControlTestSupport.h"
#include "support/MenuTestSupport.h"

#include "widgets/controls/OxJuceTextEdit.h"
#include "widgets/gl/OxJuceOglFont.h"

#include <utility>

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
/** A field whose focusGained adds "focus" to the recorder's events. */
struct FocusRecordingTextEdit : OxJuceTextEdit
{
    FocusRecordingTextEdit (const juce::String& name, ControlRecorder& recorder)
        : OxJuceTextEdit (name), m_recorder (recorder)
    {
    }
    void focusGained (FocusChangeType) override { m_recorder.events.add ("focus"); }
    ControlRecorder& m_recorder;
};
} // namespace

class TextEditWindow : public GlWindowTest
{
protected:
    TextEditWindow()
    {
        open (300, 100, {60, 60, 300, 100}, {0, 0});
        field = &make<FocusRecordingTextEdit> ("logFileDir", recorder);
        field->setBounds (20, 20, 200, 24);
        field->setFont (ogl().getTextFont (14));
        field->setFontColour (juce::Colours::white);
        field->setDrawBorder (true);
        field->setText ("Lumox");
        field->addListener (&recorder);
        editor->addOglChild (*field);
    }

    /** A real click on the field; true once its entry is up and past its guard time. */
    bool openEntry()
    {
        auto& entry = field->getModalTextEditor();
        if (!menu::clickAt (*field, {100, 12}) ||
            !runUntil ([&] { return entry.isOnDesktop(); }, 5000))
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ModalTextEditor::guardTimeMs +
                                                                   100);
        return entry.isOnDesktop();
    }

    OxJuceTextEdit* field = nullptr;
    ControlRecorder recorder;
};

TEST_F (TextEditWindow, RealKeysReplaceTheTextAndTellTheListeners)
{
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const juce::Image shot = takeScreenshot ("text-edit");
    const auto f = field->getBounds();
    EXPECT_TRUE (closeTo (pixel (shot, f.getPosition() + juce::Point<int> (3, 3)),
                          juce::Colour (50, 50, 50), 4));
    EXPECT_GT (countPixels (*this, shot, f.reduced (2), juce::Colours::white, 40), 5);
    EXPECT_TRUE (closeTo (pixel (shot, f.getPosition()), juce::Colour (128, 128, 128), 4))
        << "the border";

    ASSERT_TRUE (openEntry());
    auto& entry = field->getModalTextEditor();
    EXPECT_EQ (entry.getScreenBounds(), field->getScreenBounds());
    EXPECT_EQ (entry.getText(), "Lumox");
    EXPECT_FALSE (entry.isReadOnly());
    EXPECT_EQ (entry.getFont().getHeight(), (float)ogl().getTextFont (14)->getHeight());
    ASSERT_TRUE (xdotool ({"key", "ctrl+a"}));
    ASSERT_TRUE (xdotool ({"type", "--delay", "30", "Logs"}));
    ASSERT_TRUE (xdotool ({"key", "Return"}));
    ASSERT_TRUE (runUntil ([&] { return !entry.isOnDesktop(); }, 5000));
    EXPECT_EQ (field->getText(), "Logs");
    EXPECT_EQ (recorder.events, juce::StringArray ({"0.000", "focus"}))
        << "told, the value unchanged, then the focus back";

    field->setDisabled (true);
    ASSERT_TRUE (openEntry());
    EXPECT_TRUE (entry.isReadOnly());
    ASSERT_TRUE (xdotool ({"type", "--delay", "30", "xyz"}));
    // A read-only entry takes no keys, Return included: a click elsewhere ends it.
    ASSERT_TRUE (menu::clickAt (*editor, {250, 80}));
    ASSERT_TRUE (runUntil ([&] { return !entry.isOnDesktop(); }, 5000));
    EXPECT_EQ (field->getText(), "Logs");
}

TEST_F (TextEditWindow, EscapeAndAnUnchangedTextTellNobodyAndKeepTheText)
{
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    auto& entry = field->getModalTextEditor();
    // (keys typed, the key that ends the entry)
    const std::pair<const char*, const char*> endings[] = {{"xyz", "Escape"}, {"", "Return"}};
    for (auto [typed, end] : endings)
    {
        SCOPED_TRACE (end);
        recorder.events.clear();
        ASSERT_TRUE (openEntry());
        if (*typed != 0)
        {
            ASSERT_TRUE (xdotool ({"key", "End"}));
            ASSERT_TRUE (xdotool ({"type", "--delay", "30", typed}));
        }
        ASSERT_TRUE (xdotool ({"key", end}));
        ASSERT_TRUE (runUntil ([&] { return !entry.isOnDesktop(); }, 5000));
        EXPECT_EQ (field->getText(), "Lumox");
        EXPECT_EQ (recorder.events, juce::StringArray ({"focus"})) << "no value change told";
    }
}
