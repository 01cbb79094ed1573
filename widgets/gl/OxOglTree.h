#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace lumox
{

class OxOglComponent;

/**
    The changes of an OxOglComponent's component tree, each under that component's tree lock, so
    that no frame walks the tree while it changes (see OxOglComponent). JUCE's own tree operations
    are not virtual; widgets call these instead. A component outside every OxOglComponent changes
    without a lock. All operations: message thread, never inside a widget lock.
*/
class OxOglTree
{
public:
    /** Holds the tree lock of the OxOglComponent that the component is or lies in, for its own
        lifetime; holds nothing for a component outside every OxOglComponent. */
    class ScopedLock
    {
    public:
        explicit ScopedLock (juce::Component& member);
        ~ScopedLock();

    private:
        juce::CriticalSection* m_lock = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedLock)
    };

    /** The OxOglComponent the component is or lies in; null when none. */
    static OxOglComponent* findOxOglComponent (juce::Component& member);

    /** Adds the child to the parent at zOrder (-1 = on top) and makes it visible; a child of
        another parent leaves that one first. */
    static void addChild (juce::Component& parent, juce::Component& child, int zOrder = -1);

    /** As addChild, without changing the child's visibility. */
    static void addChildHidden (juce::Component& parent, juce::Component& child, int zOrder = -1);

    /** Takes the child out of its parent; nothing when it has none. */
    static void removeChild (juce::Component& child);

    /** Moves the child to the front (drawn last) or back (drawn first) of its siblings, or
        directly behind another sibling. */
    static void toFront (juce::Component& child);
    static void toBack (juce::Component& child);
    static void toBehind (juce::Component& child, juce::Component& sibling);

    /** Moves and sizes the component, which frames read as they walk the tree; nothing when it
        already has those bounds. */
    static void setBounds (juce::Component& component, juce::Rectangle<int> bounds);

    /** Deletes a widget, and with it its place in the tree, under the tree lock. */
    template <typename Widget> static void destroy (std::unique_ptr<Widget>& widget)
    {
        if (widget == nullptr)
            return;
        const ScopedLock tree (*widget);
        widget.reset();
    }
};

} // namespace lumox
