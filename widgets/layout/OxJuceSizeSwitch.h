#pragma once

#include "widgets/gl/OxOglChildComponent.h"

#include <vector>

namespace lumox
{

/**
    A container that shows only the largest of its layouts that fits: each entry is a child
    component (or none, for "show nothing") with a minimum size, kept in ascending order of
    minimum area; at each resize the last entry that fits is shown and placed, every other one
    hidden.

    Placement flags: 0x40 keeps the child's bounds, 0x80 fills the switch; otherwise the child
    keeps its size, x by 0x08 (left), 0x10 (centred) or 0x20 (right), y by 0x01 (top),
    0x02 (centred) or 0x04 (bottom), a position without a flag kept as it is.

    The entries and the layout are guarded by the window's tree lock (they change the tree).
    Message thread.
*/
class OxJuceSizeSwitch : public OxOglChildComponent
{
public:
    enum Flags
    {
        top = 0x01,
        centredVertically = 0x02,
        bottom = 0x04,
        left = 0x08,
        centredHorizontally = 0x10,
        right = 0x20,
        keepBounds = 0x40,
        fill = 0x80
    };

    static constexpr int defaultJustification = centredHorizontally | centredVertically;

    struct Entry
    {
        juce::Component* component = nullptr;
        int minimumWidth = 0;
        int minimumHeight = 0;
    };

    /** Message thread. */
    explicit OxJuceSizeSwitch (const juce::String& name) : OxOglChildComponent (name) {}

    /** Inserts the entry after every entry of smaller or equal minimum area, makes the
        component a child and lays out. A null component is an entry that shows nothing.
        Message thread. */
    void addComponent (juce::Component* component, int minimumWidth, int minimumHeight);

    /** Takes every child out and empties the list. Message thread. */
    void removeAllComponents();

    /** The placement flags (see the class notes), applied at the next layout. Message
        thread. */
    void setJustification (int flags) { m_justification = flags; }
    int getJustification() const { return m_justification; }

    /** The entry shown now; -1 when none fits. Message thread. */
    int getChosenIndex() const { return m_chosen; }
    const std::vector<Entry>& getEntries() const { return m_entries; }

    /** Shows and places the largest entry that fits, hides the others. Message thread. */
    void resized() override;

    /** Nothing of its own: the shown child draws in the child walk. Render thread. */
    void render (int) override {}

    /** Where a child of that size goes in the area under the flags. Any thread. */
    static juce::Rectangle<int> place (juce::Rectangle<int> child, juce::Rectangle<int> area,
                                       int flags);

private:
    int chooseEntry() const;

    std::vector<Entry> m_entries;
    int m_justification = defaultJustification;
    int m_chosen = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceSizeSwitch)
};

} // namespace lumox
