// Frames run without pause while the message thread changes everything they read: children
// added, removed, reordered, hidden and deleted, texts, fonts and images rewritten, the window
// resized, closed and opened again, and audio blocks processed on their own thread. Meant to run
// under the address sanitizer as well.

#include "support/GlWindowTest.h"

#include "support/EditorWidgetTestSupport.h"
#include "support/ProcessorDriver.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponentTexture.h"

#include <thread>

using namespace lumox;
using namespace lumox::testing;
using lumox::testing::editorwidgets::changeWhileFramesRun;

namespace
{
// Draws from its image, text and font, which the message thread rewrites while frames run.
class StressBox : public OxOglChildComponent, public OxJuceOglFontUser
{
public:
    StressBox() : OxOglChildComponent ("stress") {}

    void render (int milliseconds) override
    {
        OxOglChildComponent::render (milliseconds);
        texture.bind (getOwner());
        // Two pixels are left free around the image, so that what the base class draws at the edge
        // stays in sight. The smallest box, 10 by 10, still leaves 6 by 6.
        texture.draw (getLocalBounds().reduced (2).toFloat());
        drawString (getText(), getLocalBounds(), nullptr);
    }

    OxOglComponentTexture texture;
};

juce::Image randomImage (juce::Random& random)
{
    // From 1 to 40 pixels a side, so uploads meet single pixels, odd sizes and changes of size and
    // format on the same texture.
    const int w = 1 + random.nextInt (40);
    const int h = 1 + random.nextInt (40);
    const auto format = random.nextBool() ? juce::Image::ARGB : juce::Image::RGB;
    juce::Image image (format, w, h, false);
    image.clear (image.getBounds(), juce::Colour (random.nextInt()));
    return image;
}

juce::String randomText (juce::Random& random)
{
    // The empty text and characters of several UTF-8 bytes are there on purpose, as edge cases for
    // the glyph lookup.
    static const char* const texts[] = {
        "",           "Hg",       "-23.0 LUFS", "\xC3\x89t\xC3\xA9", "\xE2\x82\xAC 5",
        "Integrated", "\xCE\xA9", "\xD0\x96"};
    return juce::String::fromUTF8 (texts[random.nextInt (juce::numElementsInArray (texts))]);
}
} // namespace

class OxOglStress : public GlWindowTest
{
protected:
    // Null while there are no boxes, which the callers have to check. The box may be detached or
    // hidden.
    StressBox* pick()
    {
        if (boxes.empty())
            return nullptr;
        return boxes[(size_t)random.nextInt ((int)boxes.size())].get();
    }

    // The component itself in about a third of the calls, otherwise a box, so that trees grow
    // several levels deep.
    juce::Component& pickParent()
    {
        if (boxes.empty() || random.nextInt (3) == 0)
            return ogl();
        return *pick();
    }

    /** One change of the tree or of what a widget draws. */
    void change()
    {
        StressBox* box = pick();
        // Adding has two of the eleven numbers and destroying one, so the tree tends to grow
        // during a run.
        switch (random.nextInt (11))
        {
        case 0:
        case 1:
        {
            // Fully set up before it joins the tree; from addWidget on, frames may read it.
            auto fresh = std::make_unique<StressBox>();
            fresh->setBounds (random.nextInt (200), random.nextInt (150), 10 + random.nextInt (90),
                              10 + random.nextInt (60));
            fresh->texture.setImage (randomImage (random));
            fresh->setText (randomText (random));
            addWidget (*editor, pickParent(), *fresh);
            boxes.push_back (std::move (fresh));
            break;
        }
        case 2:
            // The box stays in boxes, alive without a parent, and a later change can put it back.
            if (box != nullptr)
                OxOglTree::removeChild (*box);
            break;
        case 3:
            if (box != nullptr && box != &pickParent() && !box->isParentOf (&pickParent()))
                OxOglTree::addChild (ogl(), *box, random.nextInt (3) - 1);
            break;
        case 4:
            if (box != nullptr)
                random.nextBool() ? OxOglTree::toFront (*box) : OxOglTree::toBack (*box);
            break;
        case 5:
            // A removed box has no parent and so no siblings. Child 0 is the rearmost, and a box
            // cannot go behind itself.
            if (box != nullptr && box->getParentComponent() != nullptr)
                if (auto* sibling = box->getParentComponent()->getChildComponent (0))
                    if (sibling != box)
                        OxOglTree::toBehind (*box, *sibling);
            break;
        case 6:
            if (!boxes.empty())
            {
                // A new draw, independent of box. Boxes nested in the destroyed one live on, since
                // boxes owns them and a JUCE component does not delete its children. The empty
                // slot is erased at once, so pick finds no null entry.
                const size_t at = (size_t)random.nextInt ((int)boxes.size());
                OxOglTree::destroy (boxes[at]);
                boxes.erase (boxes.begin() + (long)at);
            }
            break;
        case 7:
            if (box != nullptr)
                box->setVisible (!box->isVisible());
            break;
        case 8:
            if (box != nullptr)
                box->setText (randomText (random));
            break;
        case 9:
            if (box != nullptr)
                box->texture.setImage (randomImage (random));
            else
                ogl().getBackground().setImage (randomImage (random));
            break;
        default:
            if (box != nullptr)
                box->setFont (ogl().getTextFont (
                    OxOglComponent::textFontSizes[random.nextInt (OxOglComponent::numTextFonts)]));
            break;
        }
    }

    // A fixed seed repeats the sequence of random values, though not how the changes fall between
    // frames.
    juce::Random random{1234};
    std::vector<std::unique_ptr<StressBox>> boxes;
};

TEST_F (OxOglStress, FramesNeverSeeATreeOrWidgetMidChangeWhileAudioRuns)
{
    ProcessorDriver driver (*processor, 2);
    // Done before the audio thread starts; from then on that thread alone uses the driver.
    driver.prepare();
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio (
        [&]
        {
            const auto sine = sineSource (-18.0);
            // Blocks follow each other without pause, through the opening and closing of all the
            // windows.
            while (!stop.load())
            {
                driver.processBlock (sine);
                ++blocks;
            }
        });

    int errors = 0;
    juce::int64 frames = 0;
    for (int round = 0; round < 6; ++round)
    {
        open (300, 220, {40 + 30 * round, 40, 340, 260}, {20, 20});
        ogl().getBackground().setImage (randomImage (random));
        start();
        int changes = 0;
        changeWhileFramesRun (ogl(), 700, 11,
                              [&]
                              {
                                  change();
                                  // The 26th call resizes the editor, then every 50th after it, to
                                  // 250 to 349 by 180 to 259.
                                  if (changes++ % 50 == 25)
                                      editor->setSize (250 + random.nextInt (100),
                                                       180 + random.nextInt (80));
                              });
        // Added up here because the component, and its counts with it, goes away with the editor
        // below.
        errors += ogl().getGlErrorCount();
        frames += ogl().getFrameCount();
        // Close the window: every other time the editor goes before its widgets (their textures
        // then outlive the component), otherwise after them.
        ogl().stopRenderThread();
        if (round % 2 == 0)
        {
            window.reset();
            editor.reset();
            boxes.clear();
        }
        else
        {
            boxes.clear();
            window.reset();
            editor.reset();
        }
    }
    stop = true;
    // The thread uses driver, stop and blocks by reference, so it must end before they do.
    audio.join();
    EXPECT_EQ (errors, 0);
    // Low limits that show frames and audio really ran; without them, zero errors would mean
    // little.
    EXPECT_GT (frames, 60);
    EXPECT_GT (blocks.load(), 100);
}
