#pragma once

#include "engine/OxJuceChannelUser.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <optional>

namespace lumox
{

class OxJuceEditorBase;
class OxJuceProcessorBase;
class OxOglComponent;

/**
    What every widget, texture and font shares: the link to the owning editor and its
    OxOglComponent, the widget lock, and the small drawing operations.

    The widget lock is the one lock between a frame and the setters of this object. A frame holds
    it while it draws the object (OxOglChildComponent::renderWithChildren around render, a
    texture around its upload and binding); every setter that changes something the frame reads
    (texts, images, colours, fonts, the editor link) holds it around the change, so a frame
    always sees a setting whole, before or after the change. The lock is recursive.

    Rules for holders of the widget lock on the message thread: hold it only around the change
    itself (decode images and build texts before taking it), and never change the component tree
    (OxOglTree), stop the render thread or wait for the render thread while holding it: a frame
    takes the tree lock before any widget lock.
*/
class OxOglComponentUser : public OxJuceChannelUser
{
public:
    OxOglComponentUser() = default;
    virtual ~OxOglComponentUser() = default;

    /** Links this object to the editor and its OxOglComponent (both null for a null editor),
        waiting for a frame drawing this object to leave it. Message thread (textures: also the
        render thread, when bound). */
    virtual void setEditor (OxJuceEditorBase* editor);

    /** Any thread. */
    OxJuceEditorBase* getEditor() const { return m_editor.load (std::memory_order_acquire); }
    OxOglComponent* getOwner() const { return m_owner.load (std::memory_order_acquire); }

    /** The editor's processor; null without an editor. Any thread. */
    OxJuceProcessorBase* getProcessor() const;

    /** See the class notes. Any thread. */
    juce::CriticalSection& getWidgetLock() const noexcept { return m_widgetLock; }

    /** Asks the owner for a frame that shows a change: one that draws getChangedArea again, or
        the whole window when that is not known. Nothing without an owner, and no frame while the
        window is not seen. Any thread. */
    void requestFrame() const;

    //==============================================================================
    // Drawing on the owner's requested state, each OpenGL call preceded by applyGlState;
    // nothing without an owner. Render thread.

    /** Four 1-pixel edges in the current colour: top row, bottom row, left and right column. */
    void drawRectOutline (juce::Rectangle<int> rect);
    /** The rectangle filled in the colour, texturing off. */
    void fillRect (juce::Rectangle<int> rect, juce::Colour colour);
    void drawLine (juce::Point<float> p1, juce::Point<float> p2);
    void drawGradientLine (juce::Point<float> p1, juce::Colour colour1, juce::Point<float> p2,
                           juce::Colour colour2);
    /** One quad whose corners have their own colours. */
    void fillCornerGradient (juce::Rectangle<float> rect, juce::Colour topLeft,
                             juce::Colour topRight, juce::Colour bottomLeft,
                             juce::Colour bottomRight);
    void setLineWidth (float width);
    void setPointSize (float size);

protected:
    /** The area of the owner (its local bounds) that a change of this object draws; none in
        the base, for objects drawn anywhere (textures, fonts). Any thread. */
    virtual std::optional<juce::Rectangle<int>> getChangedArea() const { return std::nullopt; }

    /** field := value, asking for a frame when that changed it: setters of what frames draw
        go through here. Under the widget lock. */
    template <typename Field> void assignShown (Field& field, const Field& value)
    {
        if (field == value)
            return;
        field = value;
        requestFrame();
    }

private:
    std::atomic<OxJuceEditorBase*> m_editor{nullptr};
    std::atomic<OxOglComponent*> m_owner{nullptr};
    mutable juce::CriticalSection m_widgetLock;

    JUCE_DECLARE_NON_COPYABLE (OxOglComponentUser)
};

} // namespace lumox
