/*
 * Draws a grid's backgrounds with OpenGL and hands the grid's editor to the widgets placed in it.
 * Each setter lets the plain grid make the change first and passes the editor on afterwards, so a
 * refused cell change leaves the widget's editor alone.
 */
#include "widgets/layout/OxJuceOglGridComponent.h"

namespace lumox
{

namespace
{
void renderBehind (juce::Component* background, int milliseconds)
{
    // Backgrounds are not children of the grid, so the child walk misses them and their own
    // children are drawn from here. A null or a plain JUCE component fails the cast and is
    // skipped.
    if (auto* widget = dynamic_cast<OxOglChildComponent*> (background))
        if (widget->isVisible())
            widget->renderWithChildren (milliseconds);
}
} // namespace

bool OxJuceOglGridComponent::setComponent (int column, int row, juce::Component* component)
{
    if (!OxJuceGridComponent::setComponent (column, row, component))
        return false;
    giveEditor (component);
    return true;
}

bool OxJuceOglGridComponent::setCellBackground (int column, int row, juce::Component* background,
                                                bool owned, bool visible)
{
    if (!OxJuceGridComponent::setCellBackground (column, row, background, owned, visible))
        return false;
    giveEditor (background);
    return true;
}

void OxJuceOglGridComponent::setBackground (juce::Component* background, bool owned, bool visible)
{
    OxJuceGridComponent::setBackground (background, owned, visible);
    giveEditor (background);
}

void OxJuceOglGridComponent::render (int milliseconds)
{
    renderBehind (getBackground(), milliseconds);
    // Both indexes stay inside the grid, so getCellInfo cannot return null here.
    for (int row = 0; row < getNumRows(); ++row)
        for (int column = 0; column < getNumColumns(); ++column)
            renderBehind (getCellInfo (column, row)->background, milliseconds);
}

void OxJuceOglGridComponent::giveEditor (juce::Component* component)
{
    // A grid not yet given its editor leaves the widget's own link alone.
    if (getEditor() == nullptr)
        return;
    if (auto* widget = dynamic_cast<OxOglChildComponent*> (component))
        widget->setEditor (getEditor());
}

} // namespace lumox
