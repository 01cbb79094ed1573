#pragma once

#include "widgets/OxOglComponentUser.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox
{

/**
    The base of every widget drawn inside an OxOglComponent: a juce::Component whose render draws
    the widget with OpenGL and whose renderWithChildren draws it and its visible children, each
    translated by its position in its parent.

    A widget joins, leaves and moves within the tree only through OxOglTree, and is deleted
    through OxOglTree::destroy (or after the window stopped its render thread), so that no frame
    walks a tree while it changes. setVisible takes the tree lock itself; widgets that override it
    call this class's version. Bounds are read by frames as they are: hold OxOglTree::ScopedLock
    around layout passes on a live tree.
*/
class OxOglChildComponent : public virtual OxOglComponentUser, public virtual juce::Component
{
public:
    /** Gives the name to juce::Component::setName. Message thread. */
    explicit OxOglChildComponent (const juce::String& name);

    /** Nothing without an owner. Otherwise, translated by the position in the parent: when
        visible, render under the widget lock, then each visible OxOglChildComponent child in
        child order. A hidden widget hides its whole subtree. Render thread, under the tree
        lock. */
    virtual void renderWithChildren (int milliseconds);

    /** Draws the widget in local coordinates. The base draws a magenta placeholder: an outline
        in (255, 128, 255, alpha 200) and, inset by a pixel, a box whose shade changes with time
        and between objects. Render thread, under the widget lock. */
    virtual void render (int milliseconds);

    /** juce::Component::setVisible under the tree lock. Message thread. */
    void setVisible (bool shouldBeVisible) override;
};

} // namespace lumox
