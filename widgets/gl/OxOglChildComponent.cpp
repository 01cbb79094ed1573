/*
 * Draws a widget and its visible children by recursion, and keeps a second copy of each widget's
 * geometry and visibility for threads other than the message thread. JUCE's move, resize and
 * visibility callbacks write that copy under the tree lock and ask for a frame. The queries choose
 * between JUCE's values and the copy through onMessageThreadSide. Two thread-local variables carry
 * the frame mark and the accumulated origin through the walk.
 */
#include "widgets/gl/OxOglChildComponent.h"

#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTree.h"

using namespace juce::gl;

namespace lumox
{

namespace
{
// Set while the thread draws a frame.
thread_local bool drawingFrame = false;
// Where the widget being drawn has its (0, 0) in the frame's component.
thread_local juce::Point<int> drawOrigin;

// The casts through uint32 keep a negative low half from sign-extending over the high one: pack
// (5, -1) gives 0x00000005ffffffff, from which lowHalf reads -1 back.
juce::uint64 pack (int high, int low)
{
    return ((juce::uint64) (juce::uint32)high << 32) | (juce::uint32)low;
}

int highHalf (juce::uint64 packed)
{
    return (int)(juce::uint32) (packed >> 32);
}

int lowHalf (juce::uint64 packed)
{
    return (int)(juce::uint32)packed;
}
} // namespace

OxOglChildComponent::OxOglChildComponent (const juce::String& name)
{
    juce::Component::setName (name);
    // The widget listens to itself, so the drawn copy follows changes made through any of JUCE's
    // own setters.
    addComponentListener (this);
}

OxOglChildComponent::~OxOglChildComponent()
{
    removeComponentListener (this);
}

void OxOglChildComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    // Position and size are two separate atomics; holding the lock across both stores keeps a
    // frame from pairing a new position with an old size.
    const OxOglTree::ScopedLock tree (*this);
    const auto bounds = juce::Component::getBounds();
    m_drawnPosition = pack (bounds.getX(), bounds.getY());
    m_drawnSize = pack (bounds.getWidth(), bounds.getHeight());
    // Both the old and the new place change.
    requestWholeFrame();
}

void OxOglChildComponent::componentVisibilityChanged (juce::Component&)
{
    const OxOglTree::ScopedLock tree (*this);
    m_drawnVisible = juce::Component::isVisible();
    requestWholeFrame();
}

void OxOglChildComponent::requestWholeFrame()
{
    // The window the widget sits in now: the one it was given may be going (a widget that
    // outlives its window closes its pop-ups as it goes).
    if (auto* window = OxOglTree::findOxOglComponent (*this))
        window->requestFrame();
}

std::optional<juce::Rectangle<int>> OxOglChildComponent::getChangedArea() const
{
    auto* owner = getOwner();
    if (owner == nullptr || !(drawingFrame || onMessageThreadSide()))
        return std::nullopt;
    // A frame holds the tree lock, and the message thread changes the tree: the parents stay.
    auto area = getDrawnArea() + getPosition();
    // Sums the positions up to the owner: a drawn area of (0, 0, 40, 20) at (10, 5) in a parent at
    // (100, 50) gives (110, 55, 40, 20). Running out of parents also ends in the null cast below,
    // so the loop cannot pass the root.
    for (auto* parent = getParentComponent(); parent != owner;
         parent = parent->getParentComponent())
    {
        auto* widget = dynamic_cast<OxOglChildComponent*> (parent);
        if (widget == nullptr)
            return std::nullopt; // outside the owner's tree of widgets
        area += widget->getPosition();
    }
    return area;
}

OxOglChildComponent::ScopedFrameThread::ScopedFrameThread()
{
    drawingFrame = true;
}

OxOglChildComponent::ScopedFrameThread::~ScopedFrameThread()
{
    drawingFrame = false;
}

bool OxOglChildComponent::onMessageThreadSide()
{
    // Tested first, so a drawing thread uses the copy even if JUCE would take it for the message
    // thread. Without a message manager, every other thread counts as the message side.
    if (drawingFrame)
        return false;
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages == nullptr || messages->currentThreadHasLockedMessageManager();
}

bool OxOglChildComponent::isVisible() const
{
    return onMessageThreadSide() ? juce::Component::isVisible() : m_drawnVisible.load();
}

int OxOglChildComponent::getX() const
{
    return getPosition().x;
}

int OxOglChildComponent::getY() const
{
    return getPosition().y;
}

int OxOglChildComponent::getWidth() const
{
    return getLocalBounds().getWidth();
}

int OxOglChildComponent::getHeight() const
{
    return getLocalBounds().getHeight();
}

juce::Point<int> OxOglChildComponent::getPosition() const
{
    if (onMessageThreadSide())
        return juce::Component::getPosition();
    // One load fetches x and y together, so they belong to the same move.
    const auto packed = m_drawnPosition.load();
    return {highHalf (packed), lowHalf (packed)};
}

juce::Rectangle<int> OxOglChildComponent::getBounds() const
{
    return getLocalBounds() + getPosition();
}

juce::Rectangle<int> OxOglChildComponent::getLocalBounds() const
{
    if (onMessageThreadSide())
        return juce::Component::getLocalBounds();
    const auto packed = m_drawnSize.load();
    return {highHalf (packed), lowHalf (packed)};
}

void OxOglChildComponent::renderWithChildren (int milliseconds)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    owner->resetGlState();
    const auto position = getPosition();
    // Restores the parent's origin on return, so that the next sibling starts from it.
    const juce::ScopedValueSetter<juce::Point<int>> origin (drawOrigin, drawOrigin + position);
    glPushMatrix();
    glTranslatef ((float)position.x, (float)position.y, 0.0f);
    if (isVisible())
    {
        // Children are drawn whatever the parent's area: they may lie outside it.
        if (owner->meetsDrawArea (getDrawnArea() + drawOrigin))
        {
            // Released before the children are walked: each child's render runs under its own
            // widget's lock, not nested in this one by this function.
            const juce::ScopedLock sl (getWidgetLock());
            render (milliseconds);
        }
        for (auto* component : getChildren())
            if (auto* child = dynamic_cast<OxOglChildComponent*> (component))
                if (child->isVisible())
                    child->renderWithChildren (milliseconds);
    }
    // Reached for hidden widgets too, which keeps the matrix stack balanced.
    glPopMatrix();
}

void OxOglChildComponent::render (int)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    auto& requested = owner->getRequestedState();
    requested.colour = juce::Colour ((juce::uint8)255, 128, 255, (juce::uint8)200);
    drawRectOutline (getLocalBounds());

    const auto addressByte =
        (juce::uint8) (reinterpret_cast<juce::pointer_sized_uint> (this) & 0xff);
    const auto nowMs = (juce::uint32) (juce::Time::currentTimeMillis() & 0xffffffff);
    double f = (double)nowMs * 0.001 + (double)addressByte / 255.0;
    if (f > 1.0)
        f -= 1.0;
    // The time term grows by 127.5 a second, and the mask wraps it about every two seconds.
    const auto shade = (juce::uint8) ((juce::int64) ((f * 0.5 + 0.25) * 255.0) & 0xff);
    requested.colour = juce::Colour (shade, (juce::uint8)0, shade, (juce::uint8)50);
    owner->applyGlState();
    glRecti (1, 1, 1 + juce::jmax (0, getWidth() - 2), 1 + juce::jmax (0, getHeight() - 2));
}

void OxOglChildComponent::setVisible (bool shouldBeVisible)
{
    // JUCE calls componentVisibilityChanged from within setVisible, and that takes the tree lock
    // again on this thread, so the lock has to be re-entrant.
    const OxOglTree::ScopedLock tree (*this);
    juce::Component::setVisible (shouldBeVisible);
}

} // namespace lumox
