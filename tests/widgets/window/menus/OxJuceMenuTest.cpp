// The menu overlay: what it draws, the screens walked with real clicks, the squeeze of a long
// screen, the bounded item slots, narrow windows, credits and web links, and items reused
// under the pointer.

#include "support/GlWindowTest.h"

#include "processor/base/RegistrySettings.h"
#include "support/RecordingProcessorListener.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/menus/OxJuceMenu.h"
#include "widgets/menus/OxJuceMenuScreenCreditsAndOptions.h"

#include <functional>
#include <set>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

namespace
{
// The id of the parameter that shows the menu at 1 and hides it at 0. Closing the menu from inside
// sets it back to 0.
constexpr int menuId = 9100;

/** A screen that builds what the test gives it. */
class TestScreen : public OxJuceMenuScreen
{
public:
    explicit TestScreen (std::function<void (OxJuceMenu&)> build) : m_build (std::move (build)) {}
    void buildScreen (OxJuceMenu& menu) override { m_build (menu); }

private:
    std::function<void (OxJuceMenu&)> m_build;
};

juce::Image solidImage (juce::Colour colour)
{
    // The image is not cleared on creation because the next line fills all of its pixels.
    juce::Image image (juce::Image::ARGB, 16, 16, false);
    image.clear (image.getBounds(), colour);
    return image;
}

/** The texts of the items the current screen uses. */
juce::StringArray itemTexts (OxJuceMenu& menu)
{
    juce::StringArray texts;
    for (int i = 0; i < menu.getItemCount(); ++i)
        texts.add (menu.getItem (i).getText());
    return texts;
}

// Returns the first item with that text, or null. The menu uses its items again for the next
// screen, so a pointer from here may show a different text once the screen changes.
OxJuceButton* itemWithText (OxJuceMenu& menu, const juce::String& text)
{
    for (int i = 0; i < menu.getItemCount(); ++i)
        if (menu.getItem (i).getText() == text)
            return &menu.getItem (i);
    return nullptr;
}
} // namespace

// Some tests open a real window, with frames and clicks; those that need only the layout replace
// the editor with one of a chosen size and never start the frames.
class OxJuceMenuTest : public GlWindowTest
{
protected:
    OxJuceMenu& menu() { return editor->getMenu(); }

    /** The window with the menu opened through its parameter, as the host's command does. */
    void openWithMenu (int width, int height)
    {
        open (width, height, {40, 40, width + 40, height + 40}, {0, 0});
        // The editor takes ownership of the recorder, and the raw pointer is kept to read it
        // later. It is valid only as long as the editor keeps these handlers. It is in place
        // before the menu is shown, so no click can open a real page or document.
        auto desktopHandlers = std::make_unique<RecordingDesktop>();
        desktop = desktopHandlers.get();
        editor->setDesktopHandlers (std::move (desktopHandlers));
        // One flat colour behind the menu lets a test compute the colour expected under the
        // half-transparent layers.
        ogl().getBackground().setImage (solidImage (background));
        start();
        showMenuByParameter (true);
    }

    void showMenuByParameter (bool show)
    {
        processor->setParameterWithUndo (menuId, show ? 1.0f : 0.0f, true, false, false);
        // The menu follows the parameter a little later, so the change is waited for, and then a
        // few frames for it to be drawn. A failed ASSERT leaves only this function; the calling
        // test goes on.
        ASSERT_TRUE (runUntil ([&] { return menu().isMenuVisible() == show; }));
        ASSERT_TRUE (waitForFrames (ogl(), 3));
    }

    /** Clicks the item of that text and waits for the screen it leads to. */
    void clickItem (const juce::String& text, const juce::String& textOfNextScreen)
    {
        auto* item = itemWithText (menu(), text);
        ASSERT_NE (item, nullptr) << text << " in " << itemTexts (menu()).joinIntoString ("|");
        ASSERT_TRUE (clickOn (*item));
        ASSERT_TRUE (runUntil ([&] { return itemWithText (menu(), textOfNextScreen) != nullptr; }))
            << text << " -> " << textOfNextScreen;
    }

    /** A screen built from the function, shown at once. */
    void showScreen (std::function<void (OxJuceMenu&)> build)
    {
        menu().setMenuVisible (true);
        menu().setScreen (std::make_unique<TestScreen> (std::move (build)));
    }

    const juce::Colour background{0, 0, 200};
    // Null until openWithMenu has run; tests that build only an editor must not use it.
    RecordingDesktop* desktop = nullptr;
};

// The positions are checked first and the pixels after them, because the sample points and the
// counted areas come from the components' bounds.
TEST_F (OxJuceMenuTest, TheOverlayDrawsItsPanelTitleAndItemsInTheSharedColours)
{
    openWithMenu (600, 400);
    auto* backdrop = findComponent (*editor, "Modal Background 1");
    auto* panel = findComponent (*editor, "Model Background 2");
    ASSERT_NE (backdrop, nullptr);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (backdrop->getBounds(), editor->getLocalBounds());
    // The panel is 420 wide and centred: (600 - 420) / 2 = 90. The window is only 400 high, so the
    // panel takes its full height.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (90, 0, 420, 400));
    // The logo is an item as well and has an empty text, which is why the list starts with one.
    EXPECT_EQ (itemTexts (menu()),
               juce::StringArray ({"", "ORVEX Audio Lumox2", "Version 2.0.1.18 64bit",
                                   "Copyright 2015 ORVEX Audio. All rights reserved.",
                                   "Credits and Options", "Open manual", " Close "}));
    auto* logo = findComponent (*editor, "Menu item 0");
    auto* title = findComponent (*editor, "Menu item 1");
    auto* version = findComponent (*editor, "Menu item 2");
    auto* credits = itemWithText (menu(), "Credits and Options");
    ASSERT_TRUE (logo != nullptr && title != nullptr && version != nullptr && credits != nullptr);
    EXPECT_EQ (logo->getProperties()["menu_item"], juce::var (0));
    // Side by side, centred together; the first item 15 px below the panel's top.
    EXPECT_EQ (logo->getBounds().getY(), 15);
    // Packs width and height into one number, 48 * 1000 + 48, so that a single comparison covers
    // both.
    EXPECT_EQ (logo->getBounds().getWidth() * 1000 + logo->getHeight(), 48048) << "48 x 48";
    EXPECT_EQ (title->getX(), logo->getRight() + 5);
    // Logo, gap and title are centred as one block, so the middle between the logo's left edge and
    // the title's right edge is the middle of the window, 300.
    EXPECT_EQ (logo->getX() + (title->getRight() - logo->getX()) / 2, 300);
    EXPECT_EQ (version->getY(), 15 + 48 + 3 + 10);

    const juce::Image shot = takeScreenshot ("menu-overlay");
    // Mixed in the order of drawing: the backdrop over the background, then the panel over the
    // result. The blue of 200 falls to about 100 under black at 128 of 255, and the panel's grey
    // at 240 brings the colour to about (60, 60, 66).
    const juce::Colour dimmed =
        blendOver (background, juce::Colours::black.withAlpha ((juce::uint8)128));
    const juce::Colour panelColour =
        blendOver (dimmed, juce::Colour (64, 64, 64).withAlpha ((juce::uint8)240));
    // Adds a point inside the component to its position. This gives the right pixel only while the
    // component's parent starts at the origin of the screenshot.
    const auto at = [&] (juce::Component& c, juce::Point<int> p)
    { return pixel (shot, c.getPosition() + p); };
    const auto expectNear = [] (juce::Colour actual, juce::Colour expected, const char* what)
    {
        // A tolerance of 4 per comparison leaves room for rounding in the blending.
        EXPECT_TRUE (closeTo (actual, expected, 4))
            << what << ": " << actual.toDisplayString (false) << " instead of "
            << expected.toDisplayString (false);
    };
    // The panel covers x from 90 to 509, so 20 and 520 lie beside it and 95 lies just inside its
    // left edge.
    expectNear (pixel (shot, {20, 200}), dimmed, "backdrop beside the panel");
    expectNear (pixel (shot, {95, 395}), panelColour, "panel");
    expectNear (pixel (shot, {520, 200}), dimmed, "backdrop right of the panel");
    expectNear (at (*credits, {1, credits->getHeight() / 2}),
                blendOver (panelColour, juce::Colour (255, 128, 64).withAlpha ((juce::uint8)100)),
                "button, off");

    // Text has smoothed edges and no fixed pixel to sample, so the pixels that pass a test are
    // counted over the whole component. The limits below are low on purpose: they show that
    // something was drawn in the colour, not its exact shape.
    const auto count = [&] (juce::Component& c, std::function<bool (juce::Colour)> test)
    {
        int n = 0;
        for (int y = 0; y < c.getHeight(); ++y)
            for (int x = 0; x < c.getWidth(); ++x)
                n += test (at (c, {x, y})) ? 1 : 0;
        return n;
    };
    EXPECT_GT (count (*title, [] (juce::Colour c) { return c.getBrightness() > 0.95f; }), 40)
        << "white title";
    EXPECT_GT (count (*version, [] (juce::Colour c)
                      { return closeTo (c, juce::Colour (200, 200, 200), 12); }),
               20)
        << "text lines in (200, 200, 200)";
    EXPECT_GT (count (*logo, [&] (juce::Colour c) { return !closeTo (c, panelColour, 10); }), 200)
        << "the logo";
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

// One session through the main menu, the credits, the link, the missing and the found manual,
// profiling and closing. Each part starts on the screen the part before left open, so their order
// cannot be changed freely.
TEST_F (OxJuceMenuTest, RealClicksWalkTheScreens)
{
    openWithMenu (600, 500);
    clickItem ("Credits and Options", "Back");
    const juce::StringArray credits = itemTexts (menu());
    for (const char* text :
         {"Options", "Show profiling", "Off", "Credits", "VST by Steinberg Media Technologies GmbH",
          "Visit www.orvex-audio.example"})
        EXPECT_TRUE (credits.contains (text)) << text;
    // The new screen exists before it is drawn; the frames are awaited so the screenshot shows it.
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    auto* toggle = itemWithText (menu(), "Off");
    ASSERT_NE (toggle, nullptr);
    EXPECT_TRUE (closeTo (
        pixel (takeScreenshot ("menu-credits"), toggle->getPosition() + juce::Point<int> (1, 6)),
        juce::Colour (50, 50, 50), 4))
        << "the toggle's off colour";

    // The link opens the page once and also leads back to the main menu, which is the screen
    // awaited here.
    clickItem ("Visit www.orvex-audio.example", "Credits and Options");
    ASSERT_EQ (desktop->urls.size(), 1);
    EXPECT_TRUE (desktop->urls[0].contains ("hotlink=BACK_BUTTON_NORMAL")) << desktop->urls[0];

    // No manual installed: the error screen names where it was looked for.
    clickItem ("Open manual", "I'm sorry, I wasn't able to find the manual at");
    EXPECT_TRUE (itemTexts (menu()).contains (getManualPath()));
    EXPECT_TRUE (desktop->documents.isEmpty());
    // "Ok" on the error screen returns to the main menu, where the manual can be tried again.
    clickItem ("Ok", "Open manual");

    // The same button is used again with the folder set and a file in it. The path is looked up at
    // the click, so the menu need not be opened anew.
    const juce::File folder = settings.root().getChildFile ("install");
    folder.createDirectory();
    ASSERT_TRUE (writeProductString ("Install Folder", folder.getFullPathName()));
    const juce::File manual = folder.getChildFile ("Lumox2 Manual.pdf");
    ASSERT_TRUE (manual.replaceWithText ("%PDF"));
    // Not clickItem, because the main menu stays and there is no new text to wait for; the
    // recorded document is the sign that the click arrived.
    ASSERT_TRUE (clickOn (*itemWithText (menu(), "Open manual")));
    ASSERT_TRUE (runUntil ([&] { return !desktop->documents.isEmpty(); }));
    EXPECT_EQ (desktop->documents, juce::StringArray (manual.getFullPathName()));
    EXPECT_TRUE (itemTexts (menu()).contains ("Credits and Options")) << "back to the main menu";

    // Turning profiling on closes the menu at the next tick.
    clickItem ("Credits and Options", "Show profiling");
    ASSERT_TRUE (clickOn (*itemWithText (menu(), "Off")));
    ASSERT_TRUE (runUntil ([&] { return !menu().isMenuVisible(); }));
    EXPECT_TRUE (processor->getProfiler().isEnabled());
    // The menu closed itself here, and the parameter had to follow it. If it stayed at 1, setting
    // it to 1 below would be no change.
    EXPECT_EQ (processor->getParameterValue (menuId), 0.0f);
    EXPECT_FALSE (findComponent (*editor, "Modal Background 1")->isVisible());
    EXPECT_FALSE (findComponent (*editor, "Menu item 3")->isVisible());

    showMenuByParameter (true);
    auto* close = itemWithText (menu(), " Close ");
    ASSERT_NE (close, nullptr);
    ASSERT_TRUE (clickOn (*close));
    ASSERT_TRUE (runUntil ([&] { return !menu().isMenuVisible(); }));
    // A closed menu has no items in use.
    EXPECT_EQ (menu().getItemCount(), 0);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxJuceMenuTest, ALongScreenIsSqueezedIntoTheCentredPanelFromItsTop)
{
    // Only an editor of this size is needed: the layout is done when the screen is set, without a
    // window or frames.
    editor = std::make_unique<TestEditor> (*processor, 500, 700);
    showScreen (
        [] (OxJuceMenu& m)
        {
            for (int i = 0; i < 40; ++i)
                m.addTextLine ("line " + juce::String (i), 13);
        });
    const auto panel = menu().getPanelBounds();
    // (500 - 420) / 2 = 40 and (700 - 550) / 2 = 75. The panel stops at 550 high although the
    // window has room for more.
    EXPECT_EQ (panel, juce::Rectangle<int> (40, 75, 420, 550));
    // The 40 lines plus logo and title. The lines alone need 40 * 13 = 520, and with the 48 pixels
    // of the logo that is more than 550, so the screen has to be squeezed.
    ASSERT_EQ (menu().getItemCount(), 42);
    int previous = 0;
    for (int i = 0; i < menu().getItemCount(); ++i)
    {
        const auto bounds = menu().getItem (i).getBounds();
        EXPECT_GE (bounds.getY(), panel.getY()) << i;
        // The limit is for the top of an item, not its bottom. Only the positions move closer
        // together, so lines may overlap, but none may come above the one before it.
        EXPECT_LE (bounds.getY(), panel.getBottom() - 5) << i;
        EXPECT_GE (bounds.getY(), previous) << i;
        previous = bounds.getY();
    }
    EXPECT_EQ (menu().getItem (41).getHeight(), 13) << "heights stay";

    // A screen that fits is left where it was built.
    showScreen ([] (OxJuceMenu& m) { m.addTextLine ("short", 13); });
    // 90 is the panel's top at 75 plus 15; below the logo the line starts at 151, the same
    // distances as in an unsqueezed window.
    EXPECT_EQ (menu().getItem (2).getY(), 90 + 48 + 3 + 10);
}

TEST_F (OxJuceMenuTest, ItemSlotsAreBoundedAndNarrowWindowsGetNarrowItems)
{
    editor = std::make_unique<TestEditor> (*processor, 600, 400);
    int added = 0;
    showScreen (
        [&] (OxJuceMenu& m)
        {
            // More lines than there are slots. A line that finds no slot is refused with a null
            // pointer, so the calls that succeeded can be counted.
            for (int i = 0; i < 60; ++i)
                added += m.addTextLine ("line", 13) != nullptr ? 1 : 0;
        });
    EXPECT_EQ (menu().getItemCount(), OxJuceMenu::numItemSlots);
    EXPECT_EQ (added, OxJuceMenu::numItemSlots - 2) << "the header takes two";

    // Starts as true, so the check below also fails if the screen was never built.
    bool toggleAdded = true;
    showScreen (
        [&] (OxJuceMenu& m)
        {
            // With the two header items this leaves a single free slot. A toggle needs more than
            // that, and it must be refused as a whole: no control may stay registered with the
            // editor.
            for (int i = 0; i < OxJuceMenu::numItemSlots - 3; ++i)
                m.addTextLine ("line", 13);
            toggleAdded = m.addToggle ("no room for the toggle", 63) != nullptr;
        });
    EXPECT_FALSE (toggleAdded);
    EXPECT_EQ (editor->getNumRegisteredControls(), 0);

    // Narrower than an item: items as wide as the window; narrower than the header: stacked.
    editor->setSize (200, 400);
    showScreen ([] (OxJuceMenu& m) { m.addTextLine ("narrow", 13); });
    auto& logo = menu().getItem (0);
    auto& title = menu().getItem (1);
    // Two rows of header now stand above the line, so it starts at 15 + 48 + 6 + 20 = 89 instead
    // of 76, and it is as wide as the window.
    EXPECT_EQ (menu().getItem (2).getBounds(), juce::Rectangle<int> (0, 15 + 48 + 6 + 20, 200, 13));
    // Centred alone: (200 - 48) / 2 = 76. The title follows 3 pixels below it with its centre at
    // 100.
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (76, 15, 48, 48));
    EXPECT_EQ (title.getY(), 15 + 48 + 3);
    EXPECT_EQ (title.getBounds().getCentreX(), 100);

    // Two credit names to a line below 250 pixels.
    editor->setSize (240, 400);
    menu().setScreen (std::make_unique<OxJuceMenuScreenCreditsAndOptions>());
    const juce::StringArray texts = itemTexts (menu());
    // The names start on the line after the heading "Credits". Four lines are looked at, so the
    // last, perhaps shorter line stays out of it.
    const int first = texts.indexOf ("Credits") + 1;
    for (int i = first; i < first + 4; ++i)
        EXPECT_EQ (juce::StringArray::fromTokens (texts[i], ",", "").size(), 2) << texts[i];
}

// Both functions are static and take what they depend on, the wrapper type or the names and the
// random source, so no screen has to be built.
TEST_F (OxJuceMenuTest, CreditsComeThreeToALineInRandomOrderWithTheFormatsCredit)
{
    struct Case
    {
        int wrapperType;
        const char* credit;
    };
    // Types 3 and 6 share one credit; types 5 and 0 have none and give an empty text.
    const Case cases[] = {{1, "VST by Steinberg Media Technologies GmbH"},
                          {2, "AU by Apple Computer Inc"},
                          {3, "AudioSuite and RTAS technology by Avid"},
                          {6, "AudioSuite and RTAS technology by Avid"},
                          {4, "AAX technology by Avid"},
                          {7, "VST3 by Steinberg Media Technologies GmbH"},
                          {5, ""},
                          {0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ (OxJuceMenuScreenCreditsAndOptions::technologyCredit (c.wrapperType),
                   juce::String (c.credit));

    const juce::StringArray names ({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    std::set<juce::String> orders;
    for (juce::int64 seed = 1; seed <= 5; ++seed)
    {
        // A fixed seed makes a failing order repeatable.
        juce::Random random (seed);
        // Ten names at three to a line give four lines, the last with one name.
        const auto lines = OxJuceMenuScreenCreditsAndOptions::creditLines (names, 3, random);
        ASSERT_EQ (lines.size(), 4);
        juce::StringArray seen;
        for (int i = 0; i < lines.size(); ++i)
        {
            // Comma and space both split here, so ", " leaves an empty token that is dropped
            // below. This works because the names are single letters without spaces.
            const auto lineNames = juce::StringArray::fromTokens (lines[i], ", ", "");
            juce::StringArray cleaned;
            for (const auto& n : lineNames)
                if (n.isNotEmpty())
                    cleaned.add (n);
            EXPECT_EQ (cleaned.size(), i < 3 ? 3 : 1) << lines[i];
            seen.addArray (cleaned);
        }
        // Sorted, the names must equal the sorted list they came from, which finds a lost name as
        // well as a doubled one.
        seen.sort (false);
        EXPECT_EQ (seen, names) << "each name once";
        orders.insert (lines.joinIntoString ("|"));
    }
    // Two different orders among five seeds are enough; two seeds may happen to give the same one.
    EXPECT_GT (orders.size(), 1u) << "the order is drawn at random";
}

TEST_F (OxJuceMenuTest, WebLinksCarryTheProductVersionHotlinkAndFormatInThatOrder)
{
    for (int wrapperType : {1, 7})
    {
        // Declared before the editor that refers to it, so that it is destroyed after it.
        auto host = std::make_unique<Lum1770Processor> (wrapperType);
        auto window = std::make_unique<TestEditor> (*host, 300, 200);
        const juce::URL url (window->getMenu().buildHotlinkUrl ("SOME_LINK"));
        EXPECT_TRUE (url.toString (false).endsWith ("/hotlink.php")) << url.toString (true);
        // Parsing the built address gives the parameters in the order they were written, so the
        // order is checked together with the names.
        EXPECT_EQ (url.getParameterNames(),
                   juce::StringArray ({"id", "version", "hotlink", "format"}));
        EXPECT_EQ (url.getParameterValues(),
                   juce::StringArray ({"Lumox2", "2.0.1.18", "SOME_LINK",
                                       wrapperType == 1 ? "WIN_VST" : "WIN_VST3"}));
        // Ends the drawing before the editor and its processor are destroyed at the end of the
        // loop body.
        window->getOglComponent().stopRenderThread();
    }
}

TEST_F (OxJuceMenuTest, ResizingAnOpenMenuReturnsToTheMainMenu)
{
    editor = std::make_unique<TestEditor> (*processor, 600, 400);
    menu().setMenuVisible (true);
    menu().setScreen (std::make_unique<OxJuceMenuScreenCreditsAndOptions>());
    ASSERT_TRUE (itemTexts (menu()).contains ("Back"));
    // The new size does not lay out the credits again but shows the main menu. The panel moves to
    // (700 - 420) / 2 = 140 and (600 - 550) / 2 = 25.
    editor->setSize (700, 600);
    EXPECT_TRUE (itemTexts (menu()).contains ("Credits and Options"));
    EXPECT_EQ (menu().getPanelBounds(), juce::Rectangle<int> (140, 25, 420, 550));
}

TEST_F (OxJuceMenuTest, AnItemReusedUnderThePointerKeepsNothingOfItsLastUse)
{
    openWithMenu (600, 400);
    RecordingProcessorListener host;
    processor->addListener (&host);
    // Item 3 is pressed as a screen button; the screen it leads to makes item 3 the toggle of a
    // host parameter before the button is released.
    auto second = [] (OxJuceMenu& m)
    {
        // Logo and title take items 0 and 1. The label becomes item 2, the toggle's switch item 3
        // and the button item 4, so they fall on the places of "first", "press" and "link" of the
        // first screen.
        m.addToggle ("reused", 63);
        m.addButton ("was a link");
    };
    menu().setScreen (std::make_unique<TestScreen> (
        [&] (OxJuceMenu& m)
        {
            m.addTextLine ("first", 13);
            m.addScreenButton ("press", std::make_unique<TestScreen> (second));
            m.addLinkButton ("link", "https://example.invalid/");
        }));
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    auto& pressed = menu().getItem (3);
    ASSERT_EQ (pressed.getText(), "press");
    // Only pressed: the screen changes while the button is still down, and the release then
    // reaches an item that has become a toggle in the meantime.
    ASSERT_TRUE (pressOn (pressed));
    ASSERT_TRUE (runUntil ([&] { return pressed.getParameterId() == 63; }));
    ASSERT_TRUE (releaseButton());
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    EXPECT_TRUE (host.gestureEnds.empty()) << "no end for a gesture the host never saw begin";
    EXPECT_TRUE (host.gestureBegins.empty());
    EXPECT_FALSE (pressed.isGestureActive());
    // The release must not flip the toggle either; a full click has to happen on it first.
    EXPECT_EQ (processor->getParameterValue (63), 0.0f);

    auto& former = menu().getItem (4);
    ASSERT_EQ (former.getText(), "was a link");
    // The slot held a link before. The address must be gone, and a real click with some frames to
    // act must open no page.
    EXPECT_TRUE (former.getUrl().isEmpty());
    ASSERT_TRUE (clickOn (former));
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    EXPECT_TRUE (desktop->urls.isEmpty());
    // The listener lives in this function and the processor outlives it, so it has to be taken off
    // before the end.
    processor->removeListener (&host);
}

namespace
{
/** Notes, at each call, whether another thread could take the window's tree lock then. The
    frames take it for a moment each, the caller for as long as it keeps it: the other thread
    tries for a while. */
struct TreeWatchingDesktop : RecordingDesktop
{
    explicit TreeWatchingDesktop (OxOglComponent& component) : ogl (component) {}

    bool treeFree()
    {
        bool taken = false;
        // Tried from a second thread, because a lock that can be entered again by its holder would
        // always look free to the calling thread.
        std::thread other (
            [&]
            {
                const auto end = juce::Time::getMillisecondCounter() + 2000;
                while (!taken && juce::Time::getMillisecondCounter() < end)
                {
                    taken = ogl.getTreeLock().tryEnter();
                    if (!taken)
                        juce::Thread::sleep (1);
                }
                // Released by the thread that took it, and only if it did take it.
                if (taken)
                    ogl.getTreeLock().exit();
            });
        // The caller waits here with whatever it holds. If that includes the tree lock, the other
        // thread gives up after two seconds and the answer is false, instead of both waiting for
        // ever. After the join the flag can be read without a race.
        other.join();
        return taken;
    }

    bool openUrl (const juce::String& url) override
    {
        // Noted before the call is passed on, so the entry shows the state in which the menu made
        // the call.
        treeFreeAtCalls.add (treeFree());
        return RecordingDesktop::openUrl (url);
    }

    bool openDocument (const juce::File& file) override
    {
        treeFreeAtCalls.add (treeFree());
        return RecordingDesktop::openDocument (file);
    }

    // Only a reference: the component must outlive these handlers.
    OxOglComponent& ogl;
    juce::Array<bool> treeFreeAtCalls;
};
} // namespace

// Handlers may take long or run other code, so the menu has to call them without the tree lock.
// Both ways out to the desktop are tried, the document first and then the page.
TEST_F (OxJuceMenuTest, TheScreensReachTheDesktopWithTheWindowTreeFree)
{
    open (600, 500, {40, 40, 640, 540}, {0, 0});
    // The handlers need the component, so the window is opened first. openWithMenu is not used
    // because it would install the plain recorder.
    auto handlers = std::make_unique<TreeWatchingDesktop> (ogl());
    // Taken before the pointer is moved into the editor, which owns the handlers from then on.
    auto& watching = *handlers;
    editor->setDesktopHandlers (std::move (handlers));
    start();
    showMenuByParameter (true);
    const juce::File folder = settings.root().getChildFile ("install");
    folder.createDirectory();
    ASSERT_TRUE (writeProductString ("Install Folder", folder.getFullPathName()));
    ASSERT_TRUE (folder.getChildFile ("Lumox2 Manual.pdf").replaceWithText ("%PDF"));

    ASSERT_TRUE (clickOn (*itemWithText (menu(), "Open manual")));
    ASSERT_TRUE (runUntil ([&] { return watching.documents.size() == 1; }));
    clickItem ("Credits and Options", "Back");
    clickItem ("Visit www.orvex-audio.example", "Credits and Options");
    ASSERT_EQ (watching.urls.size(), 1);
    // One entry for each call in the order of the clicks: index 0 is the manual, index 1 the page.
    ASSERT_EQ (watching.treeFreeAtCalls.size(), 2);
    EXPECT_TRUE (watching.treeFreeAtCalls[0]) << "the manual opened with the tree free";
    EXPECT_TRUE (watching.treeFreeAtCalls[1]) << "the web page opened with the tree free";
    // The screens came as before.
    EXPECT_TRUE (itemTexts (menu()).contains ("Open manual"));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
