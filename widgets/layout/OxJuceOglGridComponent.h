#pragma once

#include "widgets/gl/OxOglChildComponent.h"
#include "widgets/layout/OxJuceGridComponent.h"

namespace lumox
{

/**
    The layout grid as an OpenGL widget. Its cells are children, drawn by the ordinary child
    walk after the grid; the grid itself draws its background and then each cell background.
    Components and backgrounds given to it that are OpenGL widgets get the grid's editor (when
    the grid has one).

    The walk, the drawing of the backgrounds and every change of the grid's structure share the
    window's tree lock (see OxJuceGridComponent), so a frame never draws a cell or background
    that a removed row or column is deleting. Changes: message thread.
*/
class OxJuceOglGridComponent : public OxOglChildComponent, public OxJuceGridComponent
{
public:
    /** Message thread. */
    explicit OxJuceOglGridComponent (const juce::String& name) : OxOglChildComponent (name) {}

    /** As the plain grid, and an OpenGL widget gets this grid's editor. Message thread. */
    bool setComponent (int column, int row, juce::Component* component) override;
    bool setCellBackground (int column, int row, juce::Component* background, bool owned,
                            bool visible) override;
    void setBackground (juce::Component* background, bool owned, bool visible) override;

    /** The background, then each cell background, when they are visible OpenGL widgets.
        Render thread, under the tree lock. */
    void render (int milliseconds) override;

private:
    void giveEditor (juce::Component* component);
};

} // namespace lumox
