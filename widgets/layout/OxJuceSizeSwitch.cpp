/*
 * Keeps a list of alternative layouts sorted by minimum area and shows the last one that fits the
 * current size. addComponent and removeAllComponents change the list and the child tree together
 * under the tree lock. resized then chooses an entry, hides the others and positions the chosen
 * one through place.
 */
#include "widgets/layout/OxJuceSizeSwitch.h"

#include "widgets/gl/OxOglTree.h"

namespace lumox
{

namespace
{
juce::int64 areaOf (int width, int height)
{
    // The cast widens the product before it is formed, so two large minimum sizes do not overflow
    // an int.
    return (juce::int64)width * height;
}

/** The position on one axis: the first of the near, centred and far flags that is set. */
int placeOnAxis (int position, int size, int room, int flags, int nearFlag, int centredFlag,
                 int farFlag)
{
    if ((flags & nearFlag) != 0)
        return 0;
    // Each half truncates on its own: room 100 and size 51 give 50 - 25 = 25, not the 24 of (100 -
    // 51) / 2.
    if ((flags & centredFlag) != 0)
        return room / 2 - size / 2;
    if ((flags & farFlag) != 0)
        return room - size;
    return position;
}
} // namespace

void OxJuceSizeSwitch::addComponent (juce::Component* component, int minimumWidth,
                                     int minimumHeight)
{
    {
        const OxOglTree::ScopedLock tree (*this);
        const juce::int64 area = areaOf (minimumWidth, minimumHeight);
        auto at = m_entries.begin();
        // Passing over equal areas puts a later entry behind an earlier one, and chooseEntry
        // searches from the back, so the later one wins a tie.
        while (at != m_entries.end() && areaOf (at->minimumWidth, at->minimumHeight) <= area)
            ++at;
        m_entries.insert (at, {component, minimumWidth, minimumHeight});
        if (component != nullptr)
            OxOglTree::addChild (*this, *component);
    }
    resized();
}

void OxJuceSizeSwitch::removeAllComponents()
{
    const OxOglTree::ScopedLock tree (*this);
    while (getNumChildComponents() > 0)
        OxOglTree::removeChild (*getChildComponent (0));
    m_entries.clear();
    m_chosen = -1;
}

int OxJuceSizeSwitch::chooseEntry() const
{
    // The largest area is tried first, but both sides must fit: with minimums of 400 x 100 and 200
    // x 300, a switch of 500 x 200 skips the second and takes the first.
    for (int i = (int)m_entries.size(); --i >= 0;)
    {
        const Entry& e = m_entries[(size_t)i];
        if (e.minimumWidth <= getWidth() && e.minimumHeight <= getHeight())
            return i;
    }
    return -1;
}

juce::Rectangle<int> OxJuceSizeSwitch::place (juce::Rectangle<int> child, juce::Rectangle<int> area,
                                              int flags)
{
    if ((flags & keepBounds) != 0)
        return child;
    if ((flags & fill) != 0)
        return area;
    const int x = placeOnAxis (child.getX(), child.getWidth(), area.getWidth(), flags, left,
                               centredHorizontally, right);
    const int y = placeOnAxis (child.getY(), child.getHeight(), area.getHeight(), flags, top,
                               centredVertically, bottom);
    return child.withPosition (x, y);
}

void OxJuceSizeSwitch::resized()
{
    const OxOglTree::ScopedLock tree (*this);
    m_chosen = chooseEntry();
    // Hiding comes before showing, so a component entered twice still ends up visible when one of
    // its entries is chosen.
    for (int i = 0; i < (int)m_entries.size(); ++i)
    {
        juce::Component* component = m_entries[(size_t)i].component;
        if (component == nullptr || i == m_chosen)
            continue;
        component->setVisible (false);
    }
    if (m_chosen < 0)
        return;
    if (auto* shown = m_entries[(size_t)m_chosen].component)
    {
        shown->setBounds (place (shown->getBounds(), getLocalBounds(), m_justification));
        shown->setVisible (true);
    }
}

} // namespace lumox
