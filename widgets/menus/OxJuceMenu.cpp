/*
 * Builds the menu from a fixed pool of buttons that each screen fills from the top down. setScreen
 * drives it: it clears the old items, lets the new screen call the add functions, which take the
 * next slot and move a shared cursor, then squeezes the result into the panel and repeats for a
 * screen queued meanwhile. A click returns through controlValueChanged, which passes the slot's
 * target screen to setScreen. Actions collected with runAfterScreen are handed to the editor after
 * the tree lock is released.
 */
#include "widgets/menus/OxJuceMenu.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/OxJuceMakerTexts.h"
#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/gl/OxOglTree.h"
#include "widgets/menus/OxJuceMenuScreenMainMenu.h"

#include <utility>

namespace lumox
{

namespace
{
const juce::Colour clearColour (0x00000000);
constexpr int itemSpacing = 3;
} // namespace

OxJuceMenu::OxJuceMenu()
{
    for (int i = 0; i < numItemSlots; ++i)
    {
        auto button = std::make_unique<OxJuceButton> ("ButtonItem" + juce::String (i));
        button->setName ("Menu item " + juce::String (i));
        // This property is how controlValueChanged gets from a clicked button back to its slot.
        button->getProperties().set ("menu_item", i);
        button->addListener (this);
        m_items[i].button = std::move (button);
    }
}

OxJuceMenu::~OxJuceMenu()
{
    // Both screens are destroyed while the item buttons still exist; the target screens go later,
    // with their slots.
    m_nextScreen.reset();
    m_currentScreen.reset();
}

//==============================================================================
void OxJuceMenu::setMenuVisible (bool show)
{
    if (show == m_visible)
        return;
    m_visible = show;
    // The background is laid out before the menu opens, because the first item position and the
    // squeeze in layoutItems both read its panel bounds.
    if (m_editor != nullptr)
        m_background.updateBounds (*m_editor);
    m_background.setShown (m_editor, show);
    if (show)
        openMenu();
    else
        clearScreen();
}

void OxJuceMenu::refreshLayout()
{
    if (!m_visible)
        return;
    // setMenuVisible ignores a call that changes nothing, so the menu has to be hidden before
    // showing it can rebuild the items for the new size.
    setMenuVisible (false);
    setMenuVisible (true);
}

void OxJuceMenu::openMenu()
{
    setScreen (std::make_unique<OxJuceMenuScreenMainMenu>());
}

void OxJuceMenu::setNextScreen (std::unique_ptr<OxJuceMenuScreen> screen)
{
    m_nextScreen = std::move (screen);
}

void OxJuceMenu::setScreen (std::unique_ptr<OxJuceMenuScreen> screen)
{
    // The screen is queued before the early return, so a call made from inside showScreen is
    // picked up by the loop below. There is one place in the queue: a second screen queued during
    // the same build replaces the first.
    setNextScreen (std::move (screen));
    if (m_buildingScreen || m_editor == nullptr)
        return;
    // An item's gesture ends (and may reach the host) before the tree is locked.
    for (auto& slot : m_items)
        if (slot.placed)
            slot.button->cancelGesture();
    {
        // Frames see a screen whole: built and laid out under the tree lock.
        const OxOglTree::ScopedLock tree (m_editor->getOglComponent());
        // While this is true a nested setScreen returns early and cannot clear the items that are
        // being built. The setter restores the old value when the scope ends.
        const juce::ScopedValueSetter<bool> building (m_buildingScreen, true);
        while (m_nextScreen != nullptr)
        {
            clearScreen();
            m_currentScreen = std::move (m_nextScreen);
            // clearScreen resets the item count but not the cursor, so the cursor restarts here,
            // 15 pixels below the panel's top. layoutItems comes last because it needs the
            // cursor's final position.
            m_cursorY = getPanelBounds().getY() + 15;
            m_currentScreen->showScreen (*this);
            layoutItems();
        }
    }
    // What the screens do outside the window (the browser, the manual, the processor and the
    // host) runs with the tree free, so frames go on meanwhile, and after a refresh that built
    // the screen. It stops once an action has closed the window.
    auto actions = std::exchange (m_afterScreen, {});
    // The exchange has emptied the member, so an action queued from now on belongs to a later
    // setScreen call.
    if (actions.empty())
        return;
    m_editor->runAfterRefresh (
        [window = juce::Component::SafePointer<juce::Component> (m_editor),
         actions = std::move (actions)]
        {
            // The pointer is tested before each action, since a SafePointer turns null when its
            // component is deleted and the previous action may have done that.
            for (const auto& action : actions)
                if (window != nullptr)
                    action();
        });
}

void OxJuceMenu::runAfterScreen (std::function<void()> action)
{
    // Actions run in the order they were queued. One queued while no screen is being built waits
    // until the next setScreen call that completes.
    m_afterScreen.push_back (std::move (action));
}

void OxJuceMenu::clearScreen()
{
    m_currentScreen.reset();
    // Every target goes before any button is touched, so a value change that a button reports
    // while it is being reset finds no target and switches no screen.
    for (auto& slot : m_items)
        slot.target.reset();
    for (auto& slot : m_items)
    {
        if (!slot.placed)
            continue;
        OxJuceButton& button = *slot.button;
        // The item may be reused as a control of another parameter while the mouse is still
        // down on it: the gesture it began ends now, for the parameter it began with.
        button.cancelGesture();
        button.setVisible (false);
        // The button is unbound before its value returns to 0, so it no longer stands for a
        // parameter when the value changes.
        button.bindToParameter (OxJuceControl::unboundId, m_editor);
        button.setValue (0.0f, false);
        // A link must not survive into the item's next use.
        button.setUrl ({});
    }
    m_itemCount = 0;
}

void OxJuceMenu::layoutItems()
{
    const auto panel = getPanelBounds();
    const int top = panel.getY();
    const int bottom = panel.getBottom();
    // The second test keeps the divisor of the scale positive.
    if (m_cursorY <= bottom || m_cursorY <= top)
        return;
    // Positions scale from the panel's top, so the first items stay where they are and the
    // last one ends inside the panel, wherever the panel sits.
    const double scale = (double)(bottom - 5 - top) / (double)(m_cursorY - top);
    // With a panel from 100 to 305 and the cursor at 500, the scale is (305 - 5 - 100) / (500 -
    // 100) = 0.5, so a button at 300 moves to 200. Heights stay as they are.
    for (int i = 0; i < m_itemCount; ++i)
    {
        OxJuceButton& button = *m_items[i].button;
        const int y = top + (int)((double)(button.getY() - top) * scale);
        button.setTopLeftPosition (button.getX(), y);
    }
}

//==============================================================================
void OxJuceMenu::controlValueChanged (OxJuceControl* control)
{
    if (m_editor == nullptr)
        return;
    // A control without the property yields -1 and is ignored, as is an item without a target,
    // such as a toggle or a link.
    const int index = control->getProperties().getWithDefault ("menu_item", -1);
    if (index < 0 || index >= numItemSlots || m_items[index].target == nullptr)
        return;
    // Moving the target out first keeps it alive when clearScreen drops all slot targets. The
    // clicked button itself also outlives the switch, because the pool's buttons are reused, not
    // recreated.
    setScreen (std::move (m_items[index].target));
}

//==============================================================================
int OxJuceMenu::getCentreX() const
{
    // Needs an editor, as getFont does; the builders reach both only after testing for one.
    return m_editor->getLocalBounds().getCentreX();
}

OxJuceOglFont* OxJuceMenu::getFont (int pixelSize) const
{
    return m_editor->getOglComponent().getTextFont (pixelSize);
}

OxJuceButton* OxJuceMenu::addItem (int height)
{
    if (m_editor == nullptr || m_itemCount >= numItemSlots)
        return nullptr;
    // The narrowed width is stored, so it also applies to the items that follow until setItemWidth
    // changes it.
    m_itemWidth = juce::jmin (m_itemWidth, m_editor->getWidth());
    MenuItemSlot& slot = m_items[m_itemCount++];
    OxJuceButton& button = *slot.button;
    button.setBounds (getCentreX() - m_itemWidth / 2, m_cursorY, m_itemWidth, height);
    button.setJustification (OxJuceOglFontUser::centred);
    m_editor->addOglChild (button);
    slot.placed = true;
    // The spacing is added after the item, so a 17-pixel button moves the cursor by 20.
    m_cursorY += height + itemSpacing;
    return &button;
}

OxJuceButton* OxJuceMenu::addTextLine (const juce::String& text, int height)
{
    auto* button = addItem (height);
    if (button == nullptr)
        return nullptr;
    button->setTextAndFillMode (text, OxJuceButton::allStates);
    button->setTextColour (colourMenuText, OxJuceButton::allStates);
    button->setFont (getFont (11));
    button->setButtonColour (clearColour, OxJuceButton::allStates);
    return button;
}

OxJuceButton* OxJuceMenu::addHeading (const juce::String& text)
{
    auto* button = addTextLine (text, 13);
    if (button != nullptr)
        button->setFont (getFont (14));
    return button;
}

OxJuceButton* OxJuceMenu::addButton (const juce::String& text)
{
    auto* button = addTextLine (text, 17);
    if (button == nullptr)
        return nullptr;
    auto* font = button->getFont();
    // A text 60 pixels wide gives a 70-pixel button around the same centre; without a font the
    // width is 10.
    const int width = (font != nullptr ? font->getStringWidth (text) : 0) + 10;
    const auto bounds = button->getBounds();
    button->setBounds (bounds.getCentreX() - width / 2, bounds.getY(), width, bounds.getHeight());
    button->setButtonColour (colourAccentDim, 0);
    button->setButtonColour (colourAccent, 1);
    button->setMomentary (true);
    button->addListener (this);
    return button;
}

OxJuceButton* OxJuceMenu::addScreenButton (const juce::String& text,
                                           std::unique_ptr<OxJuceMenuScreen> screen)
{
    auto* button = addButton (text);
    // addItem has already counted the new button, so its slot is the one before m_itemCount. When
    // no button was made, the screen is deleted with the parameter.
    if (button != nullptr)
        m_items[m_itemCount - 1].target = std::move (screen);
    return button;
}

OxJuceButton* OxJuceMenu::addLinkButton (const juce::String& text, const juce::String& url)
{
    auto* button = addButton (text);
    if (button != nullptr)
        button->setUrl (url);
    return button;
}

OxJuceButton* OxJuceMenu::addToggle (const juce::String& label, int parameterId)
{
    if (m_editor == nullptr)
        return nullptr;
    m_itemWidth = juce::jmin (m_itemWidth, m_editor->getWidth());
    // The row is remembered because the label and the toggle are two items, and each moves the
    // cursor down by 16. From row 100 the cursor reaches 132 and is then set back to 116, which
    // leaves both on one row.
    const int row = m_cursorY;
    const int centre = getCentreX();
    auto* labelLine = addTextLine (label, 13);
    auto* toggle = labelLine != nullptr ? addTextLine ("Off", 13) : nullptr;
    m_cursorY = row + 16;
    if (toggle == nullptr)
        return nullptr;
    // With a centre of 400 and a width of 300, the label runs from 250 to 395 and the toggle from
    // 405 to 435, a gap of 10 around the centre.
    labelLine->setBounds (centre - m_itemWidth / 2, row, m_itemWidth / 2 - 5, 13);
    labelLine->setJustification (OxJuceOglFontUser::right);
    toggle->setBounds (centre + 5, row, 30, 13);
    toggle->setDefaultColours();
    toggle->setText ("On", 1);
    toggle->bindToParameter (parameterId, m_editor);
    toggle->setMomentary (false);
    return toggle;
}

void OxJuceMenu::addHeader()
{
    // Both items are first added with a provisional height of 13, which moves the cursor. The real
    // bounds need the image and the font, so they are worked out later from this saved top.
    const int y0 = m_cursorY;
    auto* logo = addItem (13);
    if (logo == nullptr)
        return;
    const juce::Image image = loadPngResource ("logo_48x48");
    logo->setImage (image, 0);
    logo->setText ({}, OxJuceButton::allStates);

    const juce::String titleText = juce::String (makerTexts::makerName) + " " +
                                   m_editor->getProcessor()->getProductIdentity().name;
    auto* title = addTextLine (titleText, 13);
    if (title == nullptr)
        return;
    auto* font = getFont (18);
    title->setTextColour (colourTitle, OxJuceButton::allStates);
    title->setFont (font);
    const int w = font != nullptr ? font->getStringWidth (titleText) : 0;
    const int hT = font != nullptr ? font->getHeight() : 0;
    const int lw = image.getWidth();
    const int lh = image.getHeight();
    const int centre = getCentreX();
    const int total = lw + w + 5;
    // The total includes the 5-pixel gap: a 48-pixel logo and a 200-pixel title make 253, so a
    // window 253 wide or narrower stacks them. The next item then starts 26 pixels below the logo.
    if (total >= m_editor->getWidth())
    {
        logo->setBounds (centre - lw / 2, y0, lw, lh);
        title->setBounds (centre - w / 2, y0 + lh + 3, w, hT);
        m_cursorY = y0 + lh + 6;
        addGap (10);
        addGap (10);
        return;
    }
    logo->setBounds (centre - total / 2, y0, lw, lh);
    // The title is centred on the logo's height: a 48-pixel logo and a 20-pixel font put it 14
    // pixels below the logo's top.
    title->setBounds (centre - total / 2 + lw + 5, y0 + (lh - hT) / 2, w, hT);
    m_cursorY = y0 + lh + 3;
    addGap (10);
}

//==============================================================================
juce::String OxJuceMenu::buildHotlinkUrl (const juce::String& hotlinkId) const
{
    auto* processor = m_editor != nullptr ? m_editor->getProcessor() : nullptr;
    // Without an editor or a processor there is no product to describe, and the address is empty.
    if (processor == nullptr)
        return {};
    const auto& product = processor->getProductIdentity();
    return juce::String (makerTexts::hotlinkPage) + "?id=" + product.name +
           "&version=" + product.version + "&hotlink=" + hotlinkId +
           "&format=" + processor->getPlatformFormatTag();
}

void OxJuceMenu::openHotlink (const juce::String& hotlinkId)
{
    if (m_editor != nullptr)
        m_editor->getDesktopHandlers().openUrl (buildHotlinkUrl (hotlinkId));
}

} // namespace lumox
