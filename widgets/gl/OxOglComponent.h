#pragma once

#include "engine/OxJuceChannelUser.h"
#include "widgets/gl/GlRenderState.h"
#include "widgets/gl/OxOglComponentTexture.h"
#include "widgets/gl/OxOglComponentUser.h"
#include "widgets/gl/OxOglFrameClock.h"
#include "widgets/gl/OxOglFrameDamage.h"
#include "widgets/gl/OxOglInputWatcher.h"
#include "widgets/gl/OxOglRepaintRequest.h"
#include "widgets/gl/OxOglSeenWatcher.h"
#include "widgets/gl/RenderLock.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>

namespace lumox
{

class OxJuceOglFont;
class OxOglTextureRegistry;

/**
    The one component of an editor that owns an OpenGL context: it draws the whole window with
    OpenGL 1.x immediate mode on JUCE's render thread, with JUCE's component painting off. Each
    frame draws the background texture, then every OxOglChildComponent child in child order (back
    to front, each with its own children), then the editor's overlay.

    The frames draw into a picture of the window (a frame buffer) that they then copy into the
    window, so that a frame redraws only what changed: the areas of the widgets that asked
    (requestFrameOf, up to four areas, else the one rectangle holding them), each clipped by the
    scissor and drawing only the widgets that meet it; any other request, a new size, a new
    context or a window seen again draws the whole window. Without frame buffers each frame draws
    the whole window straight into it.

    Frames are paced, drawn only when the picture changes, and drawn only while the window can be
    seen. A frame clock asks for a frame when one is wanted (requestFrame: the editor's tick when
    something it shows would change a pixel, input, a running animation), at most once per
    display refresh and never more than 60 times a second; nothing else asks. A watcher stops the
    clock while no pixel of the window can be seen (hidden or closed by the host, unmapped,
    minimised, the host's window minimised, covered or off the screen, of no size), so that the
    render thread then draws and wakes for nothing; once the window is seen again, the next frame
    comes at once and draws the current state. Animations that move a step per frame take
    getAnimationSteps steps, so that they keep the timing of 60 frames a second at any frame
    rate.

    Threads and locks (the same rules hold for every widget):
    - Frames run on JUCE's OpenGL render thread; construction, destruction, tree changes, timers
      and input on the message thread. All OpenGL calls happen where the context is current: the
      render thread, and JUCE's context set-up and closing.
    - Render lock (getRenderLock): held shared, trying once, by every frame and by the editor's
      window refresh; held exclusively, waiting, by stopRenderThread and the destructor. A frame
      that finds it taken is skipped, never delayed.
    - Tree lock (getTreeLock): JUCE walks no component tree under its message-manager lock when
      component painting is off, so each frame holds this lock while it walks the children, and
      every change of the tree below this component holds it too: adding, removing, reordering,
      hiding and showing, and deleting widgets. JUCE's own tree operations are not virtual, so
      widgets change the tree only through OxOglTree (and OxOglChildComponent::setVisible),
      which take this lock. Hold OxOglTree::ScopedLock around layout passes that move widgets of
      a live tree. The lock is recursive.
    - Widget locks (OxOglComponentUser::getWidgetLock): a frame holds a widget's lock while it
      draws the widget; setters hold it around their changes.
    - Lock order: render lock, then tree lock, then widget locks, then a texture's lock, then the
      texture registry. Never stop the render thread, detach the context or wait for the render
      thread while holding the tree lock or a widget lock: the frame that is waiting for that lock
      would never finish.
    - The audio thread takes none of these locks.

    Drawing bounds are local: the projection maps the component's own (0, 0) to the top-left of
    the viewport, wherever the component sits in its editor and the editor in its host.
*/
class OxOglComponent : public juce::Component,
                       public OxOglComponentUser,
                       public juce::OpenGLRenderer
{
public:
    static constexpr int numTextFonts = 9;
    /** The pixel sizes of the text fonts. */
    static const int textFontSizes[numTextFonts];

    /** Sets up the context (this component as its renderer, component painting off, frames on
        request) and attaches it to this component; frames draw nothing until an editor is set
        and rendering is enabled, and come once the component is seen. Message thread. */
    OxOglComponent();

    /** Stops the render thread, deletes the fonts and leaves the textures without owner.
        Message thread, without holding the tree lock. */
    ~OxOglComponent() override;

    /** The base link (the component then owns itself), then the nine text fonts are built anew
        for the editor's processor; the old fonts go once no frame uses them. Message thread. */
    void setEditor (OxJuceEditorBase* editor) override;

    //==============================================================================
    // State cache. Render thread.

    /** What the widgets want OpenGL to hold next. */
    GlRenderState& getRequestedState() { return m_requested; }

    /** Sends the fields of the requested state that differ from the applied one, in the order
        colour, switches (blend, texture), blend factors, line width, point size. A line
        width or point size of 0 or less is not sent and leaves the applied one as it was. */
    void applyGlState();

    /** What OpenGL holds, as far as the widgets changed it. */
    const GlRenderState& getAppliedState() const { return m_applied; }

    /** Requested := the default state (reaching OpenGL at the next applyGlState). */
    void resetGlState();

    /** OpenGL holds exactly the default state afterwards: every field is sent once, whatever
        OpenGL held before. */
    void forceGlState();

    /** True when a draw on the requested state leaves every pixel as it is: blending on, a
        source factor of the source alpha and a destination factor that keeps what lies below
        at source alpha 0, and a colour of alpha 0. Such draws are skipped: they cost the
        software renderer as much as visible ones. */
    bool requestedDrawsNothing() const;

    /** Saved := requested, and back. */
    void saveRequestedState() { m_saved = m_requested; }
    void restoreRequestedState() { m_requested = m_saved; }

    //==============================================================================

    /** Stops asking for frames, takes the render lock exclusively (waiting for the running frame
        and refresh), detaches the context (the closing deletes every texture's OpenGL name) and
        releases the lock. Frames stop for good. Message thread, without holding the tree lock or
        a widget lock. */
    void stopRenderThread();

    /** Whether the window is seen, so that frames are drawn (see the class notes). Any
        thread. */
    bool isSeen() const { return m_seen.load(); }

    /** Asks for a frame that draws the whole window: it comes at the next display refresh, at
        most 60 a second. Any thread. */
    void requestFrame()
    {
        m_damage.addWhole();
        askForFrame();
    }

    /** Asks for a frame that draws that area (local bounds) again; the rest of the window shows
        what the last frame drew. Any thread. */
    void requestFrameOf (juce::Rectangle<int> area)
    {
        m_damage.add (area);
        askForFrame();
    }

    /** Holds back the frames asked for while it lives and asks for one at its end when any was,
        so that the changes of one tick come in one frame. Message thread. */
    class ScopedFrameBatch
    {
    public:
        explicit ScopedFrameBatch (OxOglComponent& component);
        ~ScopedFrameBatch();
        ScopedFrameBatch (const ScopedFrameBatch&) = delete;
        ScopedFrameBatch& operator= (const ScopedFrameBatch&) = delete;

    private:
        OxOglComponent& m_component;
        const bool m_outer;
    };

    /** Asks every shown widget whether it wants a frame (OxOglChildComponent::wantsFrame) and
        asks for one that draws the areas of those that do; whether any did. Message thread. */
    bool requestWantedFrames();

    /** Steps of 1/60 s that animations take in the running frame: the time since the previous
        frame in whole steps (the rest carried to the next frame), 1 in the first frame. Render
        thread, inside a frame. */
    int getAnimationSteps() const { return m_animationSteps; }

    /** The shortest time between frames while seen: one display refresh, never less than 1/60
        s. Any thread. */
    OxOglFrameClock::Clock::duration getFrameInterval() const { return m_frameClock.getInterval(); }

    /** True when the context is current on this thread, so texture uploads and deletions may
        run. Any thread. */
    virtual bool activateContext();

    /** Viewport in physical pixels (scaled by the rendering scale) and a projection mapping the
        local point (0, 0) to the top-left corner and (width, height) to the bottom-right; an
        identity projection for an empty component. Render thread. */
    virtual void setupViewport();

    /** The background texture over the local bounds (nothing without an image). Render
        thread. */
    virtual void renderBackground (int milliseconds);

    /** The background texture. Any thread (its image is set on the message thread). */
    OxOglComponentTexture& getBackground() { return m_background; }

    /** The text font of that pixel size (10, 11, 12, 14, 18, 20, 22, 24 or 28); null for other
        sizes and before an editor is set. Any thread once the editor is set. */
    OxJuceOglFont* getTextFont (int pixelSize) const;

    /** Whether a widget at those bounds (local to this component) meets the area the running
        frame draws; widgets that do not are not drawn. Render thread, inside a frame. */
    bool meetsDrawArea (juce::Rectangle<int> widgetBounds) const
    {
        return m_drawArea.intersects (widgetBounds);
    }

    /** Frames draw only once the finished editor enables them. Message thread. */
    void setRenderingEnabled (bool enabled) { m_renderingEnabled.store (enabled); }
    bool isRenderingEnabled() const { return m_renderingEnabled.load(); }

    /** The next frame sets up viewport and projection again and re-uploads every texture; the
        editor calls this when it is resized. Any thread. */
    void setViewportDirty() { m_viewportDirty.store (true); }

    /** The locks, the texture registry and the context (see the class notes). Any thread. */
    RenderLock& getRenderLock() { return m_renderLock; }
    juce::CriticalSection& getTreeLock() const { return m_treeLock; }
    std::shared_ptr<OxOglTextureRegistry> getTextureRegistry() const { return m_registry; }
    juce::OpenGLContext& getContext() { return m_context; }

    /** OpenGL errors found at the end of frames since construction, and frames drawn. Any
        thread. */
    int getGlErrorCount() const { return m_glErrorCount.load(); }
    juce::int64 getFrameCount() const { return m_frameCount.load(); }
    /** Frames that drew the whole window. Any thread. */
    juce::int64 getWholeFrameCount() const { return m_wholeFrameCount.load(); }

    /** Calls of requestFrame since construction, also those made while a frame was already
        wanted: what the widgets asked for, apart from the frames the framework brings. Any
        thread. */
    juce::int64 getFrameRequestCount() const { return m_frameRequestCount.load(); }

    /** Whether a frame asked for has yet to be drawn: from the request until a frame begun
        after it ends (also while the window is not seen). Any thread. */
    bool isFrameWaiting() const { return m_requestsDrawn.load() != m_frameRequestCount.load(); }

    //==============================================================================
    // juce::OpenGLRenderer

    /** Viewport, projection, fixed settings, and every registered texture marked for upload.
        Render thread; also re-run by the frame after a resize. */
    void newOpenGLContextCreated() override;

    /** One frame; see the class notes. Render thread. */
    void renderOpenGL() override;

    /** Deletes every registered texture's OpenGL name. Thread with the context current. */
    void openGLContextClosing() override;

private:
    void askForFrame()
    {
        m_frameRequestCount.fetch_add (1, std::memory_order_relaxed);
        if (m_batching.load())
            m_batchAsked.store (true);
        else
            m_frameClock.requestFrame();
    }
    void renderChildren (int milliseconds);
    juce::RectangleList<int> areasToDraw (juce::Rectangle<int> bounds);
    void drawArea (juce::Rectangle<int> area, juce::Rectangle<int> bounds, int milliseconds);
    void copyPictureIntoWindow();
    bool requestWantedFrames (juce::Component& component, juce::Point<int> origin);
    void countGlErrors();
    void replaceFonts();
    void seenChanged (bool seen);
    void followDisplayRefresh();
    void countAnimationSteps();

    // juce::Component: the window may have moved to another display (the seen watcher hears of
    // these changes itself).
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    std::shared_ptr<OxOglTextureRegistry> m_registry;
    OxOglComponentTexture m_background{"<OxOglComponent background>"};
    juce::Time m_previousFrameTime;
    std::unique_ptr<OxJuceOglFont> m_fonts[numTextFonts];
    std::atomic<bool> m_viewportDirty{false};
    RenderLock m_renderLock;
    mutable juce::CriticalSection m_treeLock;
    std::atomic<bool> m_renderingEnabled{false};
    std::atomic<int> m_glErrorCount{0};
    std::atomic<juce::int64> m_frameCount{0};
    std::atomic<juce::int64> m_wholeFrameCount{0};
    std::atomic<juce::int64> m_frameRequestCount{0};
    std::atomic<juce::int64> m_requestsDrawn{0}; // the request count as the last drawn frame began
    juce::OpenGLContext m_context;
    std::atomic<bool> m_seen{false};
    OxOglFrameDamage m_damage;
    std::atomic<bool> m_batching{false};
    std::atomic<bool> m_batchAsked{false};
    juce::OpenGLFrameBuffer m_picture; // render thread; released when the context closes
    OxOglRepaintRequest m_repaintRequest{m_context};
    // After the request: the clock asks for frames until stopped.
    OxOglFrameClock m_frameClock{[this] { m_repaintRequest.request(); }};
    OxOglSeenWatcher m_seenWatcher{*this, [this] (bool seen) { seenChanged (seen); }};
    OxOglInputWatcher m_inputWatcher{*this, [this] { requestFrame(); }};
    double m_lastStepTime = -1.0;
    double m_stepCarry = 0.0;
    int m_animationSteps = 1;
    GlRenderState m_applied;
    GlRenderState m_requested;
    GlRenderState m_saved;
    bool m_forceAll = true;
    juce::Rectangle<int> m_drawArea; // render thread
    static constexpr int mostAreasPerFrame = 4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxOglComponent)
};

} // namespace lumox
