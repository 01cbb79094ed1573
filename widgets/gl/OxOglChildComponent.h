#pragma once

#include "widgets/gl/OxOglComponentUser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace lumox
{

/**
    The base of every widget drawn inside an OxOglComponent: a juce::Component whose render draws
    the widget with OpenGL and whose renderWithChildren draws it and its visible children, each
    translated by its position in its parent.

    A widget joins, leaves and moves within the tree only through OxOglTree, and is deleted
    through OxOglTree::destroy (or after the window stopped its render thread), so that no frame
    walks a tree while it changes. setVisible takes the tree lock itself; widgets that override it
    call this class's version.

    Frames never read JUCE's own bounds and visibility, which the message thread changes as it
    likes (a mouse entering a widget writes the byte its visibility sits in): each widget keeps a
    drawn copy, which it takes under the tree lock whenever JUCE reports a move, a resize or a
    change of visibility. The geometry queries below answer from JUCE on the message thread (or a
    thread holding JUCE's message-manager lock) and from the drawn copy on every other thread, so
    a frame, which holds the tree lock, sees each widget wholly before or wholly after a change.
*/
class OxOglChildComponent : public virtual OxOglComponentUser,
                            public virtual juce::Component,
                            private juce::ComponentListener
{
public:
    /** Gives the name to juce::Component::setName. Message thread. */
    explicit OxOglChildComponent (const juce::String& name);
    ~OxOglChildComponent() override;

    /** Nothing without an owner. Otherwise, translated by the position in the parent: when
        visible, render under the widget lock, then each visible OxOglChildComponent child in
        child order. A hidden widget hides its whole subtree. Render thread, under the tree
        lock. */
    virtual void renderWithChildren (int milliseconds);

    /** Draws the widget in local coordinates. The base draws a magenta placeholder: an outline
        in (255, 128, 255, alpha 200) and, inset by a pixel, a box whose shade changes with time
        and between objects. Render thread, under the widget lock. */
    virtual void render (int milliseconds);

    /** Whether a frame now would draw the widget otherwise than the last one did, through what
        its frames read themselves (live levels, stores, the clock); a change made through a
        setter asks for its frame itself. The editor's tick asks every shown widget. False in the
        base. Message thread. */
    virtual bool wantsFrame() { return false; }

    /** Where the widget's frames draw, in local coordinates: its bounds here; more for a widget
        that draws beyond them, so that a frame that redraws it redraws all it drew. Any
        thread. */
    virtual juce::Rectangle<int> getDrawnArea() const { return getLocalBounds(); }

    /** juce::Component::setVisible under the tree lock. Message thread. */
    void setVisible (bool shouldBeVisible) override;

    //==============================================================================
    // Geometry and visibility: JUCE's on the message thread, the drawn copy elsewhere. Any
    // thread.

    bool isVisible() const;
    int getX() const;
    int getY() const;
    int getWidth() const;
    int getHeight() const;
    juce::Point<int> getPosition() const;
    juce::Rectangle<int> getBounds() const;
    juce::Rectangle<int> getLocalBounds() const;

    /** Marks the calling thread as drawing a frame while it lives: the queries above then answer
        from the drawn copy without asking JUCE which thread this is (a host that drives JUCE's
        messages writes the message thread's id on each of its timer calls). Render thread. */
    class ScopedFrameThread
    {
    public:
        ScopedFrameThread();
        ~ScopedFrameThread();
        ScopedFrameThread (const ScopedFrameThread&) = delete;
        ScopedFrameThread& operator= (const ScopedFrameThread&) = delete;
    };

protected:
    /** The bounds within the owner, on the message thread and in a frame; none on other
        threads, whose requests then draw the whole window. */
    std::optional<juce::Rectangle<int>> getChangedArea() const override;

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void componentVisibilityChanged (juce::Component&) override;
    void requestWholeFrame();
    static bool onMessageThreadSide();

    // The drawn copy: written under the tree lock, read by frames under it too.
    std::atomic<juce::uint64> m_drawnPosition{0}; // x in the high half, y in the low half
    std::atomic<juce::uint64> m_drawnSize{0};     // width in the high half, height in the low
    std::atomic<bool> m_drawnVisible{false};
};

} // namespace lumox
