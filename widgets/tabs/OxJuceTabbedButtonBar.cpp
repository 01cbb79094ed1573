/*
 * Lays out tabs of equal length along a bar, keeps the index of the current one and announces its
 * changes. Adding a tab or changing a layout setting runs resized, which measures the tabs, places
 * them and sets their stacking order and the indicator. A selecting press comes back from a tab
 * button through setCurrentTabIndex, which updates the buttons' values before the layout and the
 * currentTabChanged hook. The render thread reads the indicator, so resized writes it under the
 * widget lock.
 */
#include "widgets/tabs/OxJuceTabbedButtonBar.h"

#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/gl/OxOglTree.h"

using namespace juce::gl;

namespace lumox
{

namespace
{
const juce::Colour indicatorColour (231, 117, 2);
const juce::Colour currentTabColour (0xffff0000);
} // namespace

OxJuceTabbedButtonBar::OxJuceBehindFrontTabComp::OxJuceBehindFrontTabComp()
    : OxOglChildComponent ("OxJuceBehindFrontTabComp")
{
    setInterceptsMouseClicks (false, false);
}

OxJuceTabbedButtonBar::OxJuceTabbedButtonBar (const juce::String& name, int orientation)
    : OxJuceButton (name), m_orientation (orientation),
      m_behindFront (std::make_unique<OxJuceBehindFrontTabComp>())
{
    OxOglTree::addChild (*this, *m_behindFront);
}

OxJuceTabbedButtonBar::~OxJuceTabbedButtonBar()
{
    // Frames may be walking the tree: the buttons leave this bar, and the bar its parent, under
    // the tree lock, before JUCE's own destructor would take the bar out without it.
    const OxOglTree::ScopedLock tree (*this);
    m_tabs.clear();
    m_behindFront.reset();
    OxOglTree::removeChild (*this);
}

void OxJuceTabbedButtonBar::currentTabChanged (int, const juce::String&) {}

void OxJuceTabbedButtonBar::popupMenuClickOnTab (int, const juce::String&) {}

std::unique_ptr<OxJuceTabBarButton>
OxJuceTabbedButtonBar::createTabButton (const juce::String& name, int)
{
    return std::make_unique<OxJuceTabBarButton> (name, *this);
}

void OxJuceTabbedButtonBar::addTab (const juce::String& name, const juce::String& imageResourceName)
{
    if (name.isEmpty())
        return;
    auto tab = std::make_unique<TabInfo>();
    // The tab is not in the list yet, so the current count is the index it will have.
    tab->button = createTabButton (name, getNumTabs());
    tab->name = name;
    OxJuceTabBarButton& button = *tab->button;
    button.setEditor (getEditor());
    m_tabs.push_back (std::move (tab));
    OxOglTree::addChild (*this, button);
    const juce::Image image = loadImageResource (imageResourceName);
    if (image.isValid())
        button.setNineSliceImage (image, imageBorder, imageBorder, imageFrames);
    // The current tab's button is on (state 1).
    button.setImageColour (currentTabColour, 1);
    resized();
    // Also true after the current tab was set to none: the next tab added then makes tab 0
    // current, not itself.
    if (m_currentTab < 0)
        setCurrentTabIndex (0);
}

void OxJuceTabbedButtonBar::setCurrentTabIndex (int index)
{
    // A negative index or one past the end becomes -1, so the comparison below treats them as the
    // same state.
    if (index < 0 || index >= getNumTabs())
        index = -1;
    if (index == m_currentTab)
        return;
    // Stored before the buttons notify, so a listener that asks for the current tab gets the new
    // one, and one that selects it again returns at the check above.
    m_currentTab = index;
    const juce::Component::BailOutChecker checker (this);
    for (int i = 0; i < getNumTabs() && !checker.shouldBailOut(); ++i)
        m_tabs[(size_t)i]->button->setValue (i == index ? 1.0f : 0.0f, true);
    // A listener of a button's value may have deleted the bar; nothing below may then run on it.
    if (checker.shouldBailOut())
        return;
    resized();
    // JUCE delivers a change message later from the message loop, so currentTabChanged runs before
    // the change listeners do.
    sendChangeMessage();
    currentTabChanged (index, getCurrentTabName());
}

void OxJuceTabbedButtonBar::clearTabs()
{
    for (auto& tab : m_tabs)
        OxOglTree::destroy (tab->button);
    m_tabs.clear();
    // With the list already empty there are no buttons to set. If no tab was current, this returns
    // at once and sends no change.
    setCurrentTabIndex (-1);
}

juce::String OxJuceTabbedButtonBar::getCurrentTabName() const
{
    return getTabName (m_currentTab);
}

juce::String OxJuceTabbedButtonBar::getTabName (int index) const
{
    return index >= 0 && index < getNumTabs() ? m_tabs[(size_t)index]->name : juce::String();
}

OxJuceTabBarButton* OxJuceTabbedButtonBar::getTabButton (int index) const
{
    return index >= 0 && index < getNumTabs() ? m_tabs[(size_t)index]->button.get() : nullptr;
}

int OxJuceTabbedButtonBar::indexOfTabButton (const OxJuceTabBarButton* button) const
{
    for (int i = 0; i < getNumTabs(); ++i)
        if (m_tabs[(size_t)i]->button.get() == button)
            return i;
    return -1;
}

juce::Colour OxJuceTabbedButtonBar::getTabBackgroundColour (int index) const
{
    return index >= 0 && index < getNumTabs() ? currentTabColour : juce::Colours::white;
}

juce::Rectangle<int> OxJuceTabbedButtonBar::getIndicator() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_indicator;
}

void OxJuceTabbedButtonBar::setTabLength (int length)
{
    m_fixedTabLength = length;
    // Nothing in this class turns best-length sizing on again, so the fixed length holds from here
    // on, extra components included.
    m_bestLengthSizing = false;
    resized();
}

void OxJuceTabbedButtonBar::setTabsLeftAligned (bool leftAligned)
{
    m_alignment = leftAligned ? 1 : 0;
    resized();
}

void OxJuceTabbedButtonBar::setTabIndent (int indent)
{
    m_indent = indent;
    resized();
}

void OxJuceTabbedButtonBar::setMinimumScale (double scale)
{
    m_minimumScale = scale;
    resized();
}

void OxJuceTabbedButtonBar::setEditor (OxJuceEditorBase* editor)
{
    OxJuceButton::setEditor (editor);
    m_behindFront->setEditor (editor);
    for (auto& tab : m_tabs)
        tab->button->setEditor (editor);
}

int OxJuceTabbedButtonBar::tabLength (const TabInfo& tab, int depth) const
{
    if (!m_bestLengthSizing)
        return m_fixedTabLength;
    return tab.button->getBestTabLength (depth) + tab.button->getExtraComponentSize();
}

void OxJuceTabbedButtonBar::resized()
{
    const bool vertical = isVertical();
    const int length = vertical ? getHeight() : getWidth();
    const int depth = vertical ? getWidth() : getHeight();
    int tabSize = 0;
    for (const auto& tab : m_tabs)
    {
        // This must come before tabLength, which adds the strip size stored here to the button's
        // best length.
        tab->button->setExtraComponentSize (tab->button->getExtraComponentLength());
        tabSize = juce::jmax (tabSize, tabLength (*tab, depth));
    }
    const int total = getNumTabs() * tabSize;
    double scale = 1.0;
    // Three tabs of 80 need 240; in a bar of 200 the scale is 0.833 and each tab becomes 67 long.
    // In a bar of 20 the default minimum of 0.1 wins over 0.083, so the tabs are 8 long and run
    // past the end. Without tabs the total is 0 and the division is never reached.
    if (length < total)
        scale = juce::jmax ((double)length / (double)total, m_minimumScale);
    // Centring a total of 240 in a bar of 400 starts at 80; a total longer than the bar starts at
    // 0. The indent plays no part in centring.
    int position = m_alignment == 1 ? m_indent : juce::jmax (0, (length - total) / 2);

    // Held through the moves and the restacking, so that a frame does not walk the tree with the
    // tabs half placed.
    const OxOglTree::ScopedLock tree (*this);
    const int scaled = juce::roundToInt ((double)tabSize * scale);
    for (auto& tab : m_tabs)
    {
        auto& button = *tab->button;
        if (vertical)
            button.setBounds (0, position, depth, scaled);
        else
            button.setBounds (position, 0, scaled, depth);
        // Sending the tabs to the back one after another leaves an earlier tab above a later one.
        OxOglTree::toBack (button);
        button.setVisible (true);
        position += scaled;
    }
    m_behindFront->setBounds (getLocalBounds());
    if (auto* current = getTabButton (m_currentTab))
    {
        // The current tab goes on top first, then the behind-front component directly under it,
        // which puts that component above the other tabs.
        OxOglTree::toFront (*current);
        OxOglTree::toBehind (*m_behindFront, *current);
    }
    // The widget lock is taken inside the tree lock; code that needs both must keep this order or
    // risk a deadlock.
    const juce::ScopedLock sl (getWidgetLock());
    // Three tabs of 80 with no indent and a depth of 30 give (1, 0, 238, 30). Without tabs the
    // width is -2, which render takes as nothing to draw.
    m_indicator = {m_indent + 1, 0, total - 2, depth};
}

void OxJuceTabbedButtonBar::lookAndFeelChanged()
{
    resized();
}

void OxJuceTabbedButtonBar::render (int)
{
    auto* owner = getOwner();
    if (owner == nullptr || m_indicator.getWidth() <= 0)
        return;
    auto& requested = owner->getRequestedState();
    requested.textureEnabled = false;
    requested.colour = indicatorColour.withAlpha (getAlpha());
    // The requested colour and texture state must be applied before the rectangle is drawn.
    owner->applyGlState();
    // With a depth of 30 the line covers y from 28 up to 31.
    glRecti (m_indicator.getX(), m_indicator.getHeight() - 2, m_indicator.getRight(),
             m_indicator.getHeight() + 1);
}

} // namespace lumox
