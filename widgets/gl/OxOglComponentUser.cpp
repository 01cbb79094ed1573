/*
 * Links a widget or texture to its editor's OpenGL component, passes on its frame requests and
 * draws simple shapes for it. The drawing methods do nothing without an owner; otherwise they send
 * the requested state with applyGlState and then issue their vertices. What they or the setters
 * request stays requested for later draws.
 */
#include "widgets/gl/OxOglComponentUser.h"

#include "widgets/OxJuceEditorBase.h"
#include "widgets/gl/OxOglComponent.h"

using namespace juce::gl;

namespace lumox
{

namespace
{
void vertex (juce::Point<float> p)
{
    glVertex2f (p.x, p.y);
}
} // namespace

void OxOglComponentUser::setEditor (OxJuceEditorBase* editor)
{
    const juce::ScopedLock sl (m_widgetLock);
    if (editor == getEditor())
        return;
    // The owner is stored before the editor, so a thread that sees a new editor through an acquire
    // load also finds its owner.
    m_owner.store (editor != nullptr ? &editor->getOglComponent() : nullptr,
                   std::memory_order_release);
    m_editor.store (editor, std::memory_order_release);
}

OxJuceProcessorBase* OxOglComponentUser::getProcessor() const
{
    auto* editor = getEditor();
    return editor != nullptr ? editor->getProcessor() : nullptr;
}

void OxOglComponentUser::requestFrame() const
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    // A known area limits the redraw to that part; without one the whole window is drawn.
    if (const auto area = getChangedArea())
        owner->requestFrameOf (*area);
    else
        owner->requestFrame();
}

// Four strips, one unit thick, inside the rectangle: for x 10, y 20, width 30 and height 40 the
// top covers y 20 to 21, the bottom 59 to 60, the left x 10 to 11 and the right 39 to 40. Colour
// and texturing are used as the caller requested them.
void OxOglComponentUser::drawRectOutline (juce::Rectangle<int> r)
{
    auto* owner = getOwner();
    if (owner == nullptr || owner->requestedDrawsNothing())
        return;
    owner->applyGlState();
    glRecti (r.getX(), r.getY(), r.getRight(), r.getY() + 1);
    owner->applyGlState();
    glRecti (r.getX(), r.getBottom() - 1, r.getRight(), r.getBottom());
    owner->applyGlState();
    glRecti (r.getX(), r.getY(), r.getX() + 1, r.getBottom());
    owner->applyGlState();
    glRecti (r.getRight() - 1, r.getY(), r.getRight(), r.getBottom());
}

void OxOglComponentUser::fillRect (juce::Rectangle<int> r, juce::Colour colour)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    auto& requested = owner->getRequestedState();
    requested.textureEnabled = false;
    requested.colour = colour;
    // Tested after the colour is set, since it judges the requested state. Even a skipped fill
    // leaves texturing off and this colour requested.
    if (owner->requestedDrawsNothing())
        return;
    owner->applyGlState();
    glRecti (r.getX(), r.getY(), r.getRight(), r.getBottom());
}

void OxOglComponentUser::drawLine (juce::Point<float> p1, juce::Point<float> p2)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    owner->applyGlState();
    glBegin (GL_LINE_STRIP);
    vertex (p1);
    vertex (p2);
    glEnd();
}

void OxOglComponentUser::drawGradientLine (juce::Point<float> p1, juce::Colour colour1,
                                           juce::Point<float> p2, juce::Colour colour2)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    // Colours go through the state cache, so it still knows what OpenGL holds afterwards.
    owner->getRequestedState().colour = colour1;
    // Sends all pending state before glBegin, since OpenGL takes no blend or line width changes
    // until glEnd. The second call then finds only the colour changed, which is allowed between
    // vertices.
    owner->applyGlState();
    glBegin (GL_LINE_STRIP);
    vertex (p1);
    owner->getRequestedState().colour = colour2;
    owner->applyGlState();
    vertex (p2);
    glEnd();
}

void OxOglComponentUser::fillCornerGradient (juce::Rectangle<float> r, juce::Colour topLeft,
                                             juce::Colour topRight, juce::Colour bottomLeft,
                                             juce::Colour bottomRight)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    // A reference into the requested state, so each assignment below is what the next applyGlState
    // sends.
    auto& colour = owner->getRequestedState().colour;
    colour = topLeft;
    owner->applyGlState();
    glBegin (GL_QUADS);
    vertex (r.getTopLeft());
    colour = topRight;
    owner->applyGlState();
    vertex (r.getTopRight());
    // The corners run round the edge, so bottom right comes before bottom left, unlike in the
    // parameters; the other order would make the quad cross itself.
    colour = bottomRight;
    owner->applyGlState();
    vertex (r.getBottomRight());
    colour = bottomLeft;
    owner->applyGlState();
    vertex (r.getBottomLeft());
    glEnd();
}

// Reaches OpenGL at the next applyGlState; without an owner the value is dropped.
void OxOglComponentUser::setLineWidth (float width)
{
    if (auto* owner = getOwner())
        owner->getRequestedState().lineWidth = width;
}

void OxOglComponentUser::setPointSize (float size)
{
    if (auto* owner = getOwner())
        owner->getRequestedState().pointSize = size;
}

} // namespace lumox
