/*
 * Changes JUCE component trees under the tree lock of the OxOglComponent they belong to. Each
 * operation looks that component up through the parent chain, holds its lock through a ScopedLock,
 * and then calls JUCE's own operation. Adding a child that sits elsewhere first goes through
 * removeChild, which takes and releases the old parent's lock.
 */
#include "widgets/gl/OxOglTree.h"

#include "widgets/gl/OxOglComponent.h"

namespace lumox
{

OxOglTree::ScopedLock::ScopedLock (juce::Component& member)
{
    if (auto* oglComponent = findOxOglComponent (member))
    {
        m_lock = &oglComponent->getTreeLock();
        m_lock->enter();
    }
}

OxOglTree::ScopedLock::~ScopedLock()
{
    // The pointer is kept from construction, so the same lock is released even when the member has
    // left the tree or been deleted meanwhile.
    if (m_lock != nullptr)
        m_lock->exit();
}

OxOglComponent* OxOglTree::findOxOglComponent (juce::Component& member)
{
    if (auto* self = dynamic_cast<OxOglComponent*> (&member))
        return self;
    return member.findParentComponentOfClass<OxOglComponent>();
}

void OxOglTree::addChild (juce::Component& parent, juce::Component& child, int zOrder)
{
    // JUCE would detach the child from its old parent itself, but under the new parent's lock
    // alone.
    if (child.getParentComponent() != &parent)
        removeChild (child);
    const ScopedLock tree (parent);
    child.setVisible (true);
    parent.addChildComponent (child, zOrder);
}

void OxOglTree::addChildHidden (juce::Component& parent, juce::Component& child, int zOrder)
{
    if (child.getParentComponent() != &parent)
        removeChild (child);
    const ScopedLock tree (parent);
    parent.addChildComponent (child, zOrder);
}

void OxOglTree::removeChild (juce::Component& child)
{
    auto* parent = child.getParentComponent();
    if (parent == nullptr)
        return;
    // Locks through the parent, since a child that is itself an OxOglComponent would give its own
    // lock.
    const ScopedLock tree (*parent);
    parent->removeChildComponent (&child);
}

void OxOglTree::setBounds (juce::Component& component, juce::Rectangle<int> bounds)
{
    if (component.getBounds() == bounds)
        return;
    const ScopedLock tree (component);
    component.setBounds (bounds);
}

void OxOglTree::toFront (juce::Component& child)
{
    const ScopedLock tree (child);
    child.toFront (false);
}

void OxOglTree::toBack (juce::Component& child)
{
    const ScopedLock tree (child);
    child.toBack();
}

void OxOglTree::toBehind (juce::Component& child, juce::Component& sibling)
{
    const ScopedLock tree (child);
    child.toBehind (&sibling);
}

} // namespace lumox
