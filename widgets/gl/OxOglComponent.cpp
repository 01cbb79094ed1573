/*
 * Owns an OpenGL context and draws a tree of widgets with it on the render thread. A frame
 * collects the damaged areas, redraws them into an off-screen picture that lasts between frames,
 * and copies that picture into the window; without a picture it draws everything straight into the
 * window. Drawing code fills in a requested GL state, and applyGlState sends what differs from the
 * applied one. Frames hold the render lock shared, while font swaps and teardown hold it
 * exclusively; the tree lock guards the bounds and the children. The frame clock runs only while
 * the window is seen.
 */
#include "widgets/gl/OxOglComponent.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "resources/BitmapFontMetrics.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglChildComponent.h"
#include "widgets/gl/OxOglTextureRegistry.h"
#include "widgets/gl/ScopedRenderLock.h"

#include <cmath>
#include <utility>

using namespace juce::gl;

namespace lumox
{

namespace
{
struct TextFontResource
{
    const char* resourceName;
    const BitmapFontMetrics* metrics;
};

// This table, textFontSizes and m_fonts share one index, so a size added or moved in one must be
// added or moved in the others.
const TextFontResource textFontResources[OxOglComponent::numTextFonts] = {
    {"FONT_FontText10_png", &bitmapFontText10}, {"FONT_FontText11_png", &bitmapFontText11},
    {"FONT_FontText12_png", &bitmapFontText12}, {"FONT_FontText14_png", &bitmapFontText14},
    {"FONT_FontText18_png", &bitmapFontText18}, {"FONT_FontText20_png", &bitmapFontText20},
    {"FONT_FontText22_png", &bitmapFontText22}, {"FONT_FontText24_png", &bitmapFontText24},
    {"FONT_FontText28_png", &bitmapFontText28},
};

void setSwitch (GLenum capability, bool on)
{
    if (on)
        glEnable (capability);
    else
        glDisable (capability);
}
} // namespace

const int OxOglComponent::textFontSizes[numTextFonts] = {10, 11, 12, 14, 18, 20, 22, 24, 28};

OxOglComponent::OxOglComponent()
    : m_registry (std::make_shared<OxOglTextureRegistry> (m_context)),
      m_previousFrameTime (juce::Time::getCurrentTime())
{
    // JUCE requires the renderer and the painting mode to be set before attachTo. With continuous
    // repainting off, the context draws only when a frame is triggered.
    m_context.setRenderer (this);
    m_context.setComponentPaintingEnabled (false);
    m_context.setContinuousRepainting (false);
    m_context.attachTo (*this);
}

OxOglComponent::~OxOglComponent()
{
    // The render thread goes first, because its frames read the fonts and its closing callback
    // uses the registry. The registry is held by shared pointer and may outlive this component, so
    // it is told last that the context is gone.
    stopRenderThread();
    for (auto& font : m_fonts)
        font.reset();
    m_registry->forgetContext();
}

void OxOglComponent::setEditor (OxJuceEditorBase* editor)
{
    OxOglComponentUser::setEditor (editor);
    replaceFonts();
}

void OxOglComponent::replaceFonts()
{
    // The new fonts are loaded before the lock is taken, so frames are held off only for the swap;
    // the old ones are destroyed after it is released, when this array goes out of scope. A
    // pointer from getTextFont is therefore good only until the next replacement. A null editor
    // leaves all slots empty.
    std::unique_ptr<OxJuceOglFont> fonts[numTextFonts];
    if (getEditor() != nullptr)
        for (int i = 0; i < numTextFonts; ++i)
        {
            fonts[i] = std::make_unique<OxJuceOglFont>();
            fonts[i]->loadFont (textFontResources[i].resourceName, textFontResources[i].metrics,
                                this);
        }
    {
        // Frames read the fonts: swap them while none runs.
        const ScopedRenderLock lock (m_renderLock, RenderLock::exclusive,
                                     ScopedRenderLock::waitUntilAcquired);
        for (int i = 0; i < numTextFonts; ++i)
            std::swap (fonts[i], m_fonts[i]);
    }
}

OxJuceOglFont* OxOglComponent::getTextFont (int pixelSize) const
{
    // Only exact sizes match: 13 gives null, not the 12 or 14 font. A listed size also gives null
    // while no editor is set.
    for (int i = 0; i < numTextFonts; ++i)
        if (textFontSizes[i] == pixelSize)
            return m_fonts[i].get();
    return nullptr;
}

//==============================================================================
void OxOglComponent::applyGlState()
{
    // Consumes the force flag: this call sends every valid value, and later calls go back to
    // sending differences.
    const bool all = std::exchange (m_forceAll, false);
    const GlRenderState& r = m_requested;
    const GlRenderState& a = m_applied;
    if (all || r.colour != a.colour)
        glColor4f (r.colour.getFloatRed(), r.colour.getFloatGreen(), r.colour.getFloatBlue(),
                   r.colour.getFloatAlpha());
    if (all || r.blendEnabled != a.blendEnabled)
        setSwitch (GL_BLEND, r.blendEnabled);
    if (all || r.textureEnabled != a.textureEnabled)
        setSwitch (GL_TEXTURE_2D, r.textureEnabled);
    if (all || r.blendSource != a.blendSource || r.blendDestination != a.blendDestination)
        glBlendFunc (r.blendSource, r.blendDestination);
    // Sizes of 0 or less are invalid values for OpenGL: they are never sent, and OpenGL keeps
    // the size it had, so the applied state keeps it too.
    const float lineWidth = r.lineWidth > 0.0f ? r.lineWidth : a.lineWidth;
    const float pointSize = r.pointSize > 0.0f ? r.pointSize : a.pointSize;
    if (r.lineWidth > 0.0f && (all || r.lineWidth != a.lineWidth))
        glLineWidth (r.lineWidth);
    if (r.pointSize > 0.0f && (all || r.pointSize != a.pointSize))
        glPointSize (r.pointSize);
    // A refused size must not be recorded as applied. With 2 applied and 0 requested, nothing is
    // sent and 2 stays recorded, so a later request for 2 rightly sends nothing.
    m_applied = m_requested;
    m_applied.lineWidth = lineWidth;
    m_applied.pointSize = pointSize;
}

bool OxOglComponent::requestedDrawsNothing() const
{
    // With a source factor of alpha and an alpha of 0, the source adds nothing, and the
    // destination is multiplied by 1 - 0 or by 1, so every pixel keeps its value. Textures do not
    // change this, since GL_MODULATE multiplies their alpha by the same 0.
    const GlRenderState& r = m_requested;
    return r.blendEnabled && r.colour.getAlpha() == 0 && r.blendSource == GL_SRC_ALPHA &&
           (r.blendDestination == GL_ONE_MINUS_SRC_ALPHA || r.blendDestination == GL_ONE);
}

void OxOglComponent::resetGlState()
{
    // Changes the request only; OpenGL hears of it at the next applyGlState.
    m_requested = GlRenderState();
}

void OxOglComponent::forceGlState()
{
    // The recorded state cannot be relied on at the start of a drawing pass, as other code may
    // have changed the context since, so everything is sent again.
    m_forceAll = true;
    resetGlState();
    applyGlState();
}

//==============================================================================
void OxOglComponent::stopRenderThread()
{
    m_seenWatcher.stop();
    m_frameClock.stop();
    m_seen.store (false);
    // Waits for a running frame to end. Frames try this lock only once, so one that begins now
    // returns at once, and detach cannot end up waiting for a frame that waits for the lock.
    const ScopedRenderLock lock (m_renderLock, RenderLock::exclusive,
                                 ScopedRenderLock::waitUntilAcquired);
    m_context.detach();
}

void OxOglComponent::seenChanged (bool seen)
{
    if (!seen)
    {
        m_frameClock.stop();
        m_seen.store (false);
        return;
    }
    // Set before the clock starts, because renderOpenGL returns early while this flag is clear.
    m_seen.store (true);
    // What changed while unseen asked for nothing.
    m_damage.addWhole();
    m_frameClock.start();
}

void OxOglComponent::followDisplayRefresh()
{
    using namespace std::chrono;
    const auto* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    // A rate below 60 Hz sets the pace; an unknown or implausible one leaves 60 frames a second.
    const double hz = display != nullptr ? display->verticalFrequencyHz.value_or (0.0) : 0.0;
    // A 30 Hz display gives about 33.3 ms between frames; 144 Hz, 5 Hz and an unknown rate all
    // give shortestInterval.
    const auto interval =
        hz >= 10.0 && hz < 60.0
            ? duration_cast<OxOglFrameClock::Clock::duration> (duration<double> (1.0 / hz))
            : OxOglFrameClock::shortestInterval;
    m_frameClock.setInterval (interval);
}

void OxOglComponent::visibilityChanged()
{
    followDisplayRefresh();
}

void OxOglComponent::parentHierarchyChanged()
{
    // A new parent may put the window on another display with another refresh rate.
    followDisplayRefresh();
}

bool OxOglComponent::activateContext()
{
    // Makes nothing current: it only tells whether this context is already current on the calling
    // thread.
    return juce::OpenGLContext::getCurrentContext() == &m_context;
}

void OxOglComponent::setupViewport()
{
    int width = 0, height = 0;
    {
        const juce::ScopedLock tree (m_treeLock); // the window may be resized meanwhile
        width = getWidth();
        height = getHeight();
    }
    const double scale = m_context.getRenderingScale();
    // The viewport counts physical pixels, while the projection below stays in logical ones, so
    // widgets draw in the same units at every scale.
    glViewport (0, 0, juce::roundToInt (scale * width), juce::roundToInt (scale * height));
    glMatrixMode (GL_PROJECTION);
    glLoadIdentity();
    // An empty window would divide by zero here; it keeps the identity projection instead.
    if (width != 0 && height != 0)
    {
        // x' = 2x / width - 1, y' = 1 - 2y / height, z unchanged (column-major).
        const GLfloat pixels[16] = {2.0f / (float)width,
                                    0.0f,
                                    0.0f,
                                    0.0f,
                                    0.0f,
                                    -2.0f / (float)height,
                                    0.0f,
                                    0.0f,
                                    0.0f,
                                    0.0f,
                                    1.0f,
                                    0.0f,
                                    -1.0f,
                                    1.0f,
                                    0.0f,
                                    1.0f};
        // At 200 by 100, the point (0, 0) maps to (-1, 1) and (200, 100) to (1, -1), so y grows
        // downwards as in JUCE.
        glLoadMatrixf (pixels);
    }
    // Left selected, because the glLoadIdentity and glTranslatef calls of a frame are meant for
    // the modelview matrix.
    glMatrixMode (GL_MODELVIEW);
}

void OxOglComponent::renderBackground (int)
{
    m_background.bind (this);
    juce::Rectangle<int> bounds;
    {
        // Only the copy of the bounds needs the lock; the drawing below works on that copy.
        const juce::ScopedLock tree (m_treeLock);
        bounds = getLocalBounds();
    }
    m_background.draw (bounds.toFloat());
}

// Runs for a new context, but renderOpenGL also calls it on a living one when m_viewportDirty is
// set, so each step has to bear repeating.
void OxOglComponent::newOpenGLContextCreated()
{
    m_repaintRequest.contextCreated();
    setupViewport();
    glMatrixMode (GL_MODELVIEW);
    glLoadIdentity();
    glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    glEnable (GL_LINE_SMOOTH);
    m_requested.blendSource = GL_SRC_ALPHA;
    m_requested.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    glHint (GL_LINE_SMOOTH_HINT, GL_NICEST);
    glTexEnvi (GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    // The applied state describes an earlier context or viewport, so the next applyGlState must
    // not compare against it.
    m_forceAll = true;
    m_registry->markAllForUpload();
    m_damage.addWhole();
}

void OxOglComponent::renderOpenGL()
{
    const OxOglChildComponent::ScopedFrameThread frameThread;
    m_frameClock.beginFrame();
    // Read before anything is drawn and stored as drawn only at the end: if the count is 7 here
    // and an eighth request arrives during the frame, 7 is stored and the eighth still counts as
    // open.
    const auto requests = m_frameRequestCount.load();
    // A frame that the framework asks for while the window is not seen shows nothing: the next
    // frame after showing draws everything anew.
    auto* editor = getEditor();
    if (!m_seen.load() || !m_renderingEnabled.load() || editor == nullptr)
        return;
    // A frame gives way rather than wait for a font swap or teardown. This return and the one
    // above come before the damage is taken and before m_requestsDrawn is written, so the work
    // stays due.
    const ScopedRenderLock lock (m_renderLock, RenderLock::shared, ScopedRenderLock::tryOnce);
    if (!lock.isAcquired())
        return;

    const OxJuceProfilerScope profile (
        editor->getProcessor()->getProfiler().getItem (OxJuceProfiler::editorRenderItem), 0.0);
    const juce::Time now = juce::Time::getCurrentTime();
    if (!editor->isGuiTimerRunning())
        editor->startGuiTimer();
    if (m_viewportDirty.exchange (false))
        newOpenGLContextCreated();
    // Texture names can be deleted only while the context is current, as it is here.
    m_registry->deleteQueuedNames();

    juce::Rectangle<int> bounds;
    {
        const juce::ScopedLock tree (m_treeLock);
        bounds = getLocalBounds();
    }
    // Counted from the last frame that was completed, so the time of skipped frames is included.
    const int milliseconds = (int)(now - m_previousFrameTime).inMilliseconds();
    // Called once for the frame and before the areas, so that a widget drawn in several areas sees
    // the same step count in each.
    countAnimationSteps();
    const auto areas = areasToDraw (bounds);
    if (m_picture.makeCurrentRenderingTarget())
    {
        // A widget that meets several areas is rendered once for each of them, so render may run
        // more than once in a frame.
        for (const auto& area : areas)
            drawArea (area, bounds, milliseconds);
        copyPictureIntoWindow();
    }
    else
    {
        // The window's back buffer holds no defined picture after a swap.
        drawArea (bounds, bounds, milliseconds);
    }

    m_previousFrameTime = now;
    countGlErrors();
    m_requestsDrawn.store (requests);
    ++m_frameCount;
}

juce::RectangleList<int> OxOglComponent::areasToDraw (juce::Rectangle<int> bounds)
{
    auto damage = m_damage.take();
    const double scale = m_context.getRenderingScale();
    const int width = juce::roundToInt (scale * bounds.getWidth());
    const int height = juce::roundToInt (scale * bounds.getHeight());
    // Sizes are in physical pixels: 800 by 600 at a scale of 1.5 needs a picture of 1200 by 900.
    // Where glBlitFramebuffer is missing or the picture cannot be made, its width stays 0, so a
    // window with an area comes through here each frame and is drawn directly.
    if (m_picture.getWidth() != width || m_picture.getHeight() != height)
    {
        // A new picture holds nothing yet: all of it is drawn.
        m_picture.release();
        if (glBlitFramebuffer != nullptr)
            m_picture.initialise (m_context, width, height);
        return bounds;
    }
    if (damage.whole)
        return bounds;
    damage.areas.clipTo (bounds);
    damage.areas.consolidate();
    // Each area draws every widget that meets it: many small ones cost more than one that holds
    // them.
    if (damage.areas.getNumRectangles() > mostAreasPerFrame)
        return damage.areas.getBounds();
    return damage.areas;
}

void OxOglComponent::drawArea (juce::Rectangle<int> area, juce::Rectangle<int> bounds,
                               int milliseconds)
{
    if (area.isEmpty())
        return;
    // An area equal to the bounds counts as a whole frame and needs no scissor box.
    const bool part = area != bounds;
    if (!part)
    {
        ++m_wholeFrameCount;
    }
    else
    {
        // Scissor boxes count physical pixels from the bottom-left corner.
        const double scale = m_context.getRenderingScale();
        // In a window 100 high at a scale of 1.5, the area (10, 20, 30, 40) has its bottom at 60,
        // flips to y = 40 and becomes the box (15, 60, 45, 60). Fractions round outwards, so no
        // edge pixel of the area is left out.
        const auto box = (area.withY (bounds.getHeight() - area.getBottom()).toDouble() * scale)
                             .getSmallestIntegerContainer();
        glScissor (box.getX(), box.getY(), box.getWidth(), box.getHeight());
        glEnable (GL_SCISSOR_TEST);
    }
    m_drawArea = area;
    // Clearing obeys the scissor box, so the rest of the picture keeps what earlier frames drew.
    glClear (GL_COLOR_BUFFER_BIT);
    forceGlState();
    glLoadIdentity();
    renderBackground (milliseconds);
    renderChildren (milliseconds);

    // The overlay starts from default state and an unshifted origin, whatever the widgets left
    // behind.
    resetGlState();
    glLoadIdentity();
    if (auto* editor = getEditor())
        editor->renderOverlay();
    // Left on, the scissor box would also clip the copy into the window.
    if (part)
        glDisable (GL_SCISSOR_TEST);
}

void OxOglComponent::copyPictureIntoWindow()
{
    const int width = m_picture.getWidth();
    const int height = m_picture.getHeight();
    // Only the read and draw bindings are split for the copy. Source and target rectangles are the
    // same size, so GL_NEAREST copies pixel for pixel.
    glBindFramebuffer (GL_READ_FRAMEBUFFER, m_picture.getFrameBufferID());
    glBindFramebuffer (GL_DRAW_FRAMEBUFFER, m_context.getFrameBufferID());
    glBlitFramebuffer (0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Joins both bindings on the window's framebuffer again, so that later drawing does not land
    // in the picture.
    glBindFramebuffer (GL_FRAMEBUFFER, m_context.getFrameBufferID());
}

void OxOglComponent::countAnimationSteps()
{
    constexpr double stepMs = 1000.0 / 60.0;
    constexpr int mostSteps = 60 * 60; // a minute: every animation has ended by then
    const double now = juce::Time::getMillisecondCounterHiRes();
    // A negative time marks the first frame, which has no predecessor to measure from and takes
    // one step.
    if (m_lastStepTime < 0.0)
    {
        m_lastStepTime = now;
        m_animationSteps = 1;
        return;
    }
    // Rounded, so that frames a little early or late at 60 a second take one step each.
    const double due = juce::jmax (0.0, now - m_lastStepTime) / stepMs + m_stepCarry;
    const double steps = std::floor (due + 0.5);
    m_lastStepTime = now;
    m_animationSteps = (int)juce::jmin (steps, (double)mostSteps);
    // Beyond the cap of 3600 steps the surplus is dropped; carried on, it would fast-forward the
    // following frames.
    m_stepCarry = steps > mostSteps ? 0.0 : due - steps;
}

void OxOglComponent::renderChildren (int milliseconds)
{
    // Held for the whole walk, with widget locks taken inside it. The order is tree lock, then
    // widget lock: a thread that waits for the tree lock while holding a widget lock could
    // deadlock with a frame.
    const juce::ScopedLock tree (m_treeLock);
    for (auto* component : getChildren())
        if (auto* child = dynamic_cast<OxOglChildComponent*> (component))
            child->renderWithChildren (milliseconds);
}

bool OxOglComponent::requestWantedFrames (juce::Component& component, juce::Point<int> origin)
{
    auto* widget = dynamic_cast<OxOglChildComponent*> (&component);
    // A hidden widget ends the search for its whole subtree, just as it does when drawing.
    if (widget == nullptr || !widget->isVisible())
        return false;
    const auto position = widget->getPosition() + origin;
    bool wanted = widget->wantsFrame();
    if (wanted)
        requestFrameOf (widget->getDrawnArea() + position);
    // The recursive call stands before the || so that it runs for each child; the other way round,
    // the first child wanting a frame would keep its later siblings from being asked.
    for (auto* child : widget->getChildren())
        wanted = requestWantedFrames (*child, position) || wanted;
    return wanted;
}

// The exchange returns the earlier value, so only the batch that found the flag clear is the outer
// one; nested batches leave the ending to it.
OxOglComponent::ScopedFrameBatch::ScopedFrameBatch (OxOglComponent& component)
    : m_component (component), m_outer (!component.m_batching.exchange (true))
{
}

OxOglComponent::ScopedFrameBatch::~ScopedFrameBatch()
{
    if (!m_outer)
        return;
    m_component.m_batching.store (false);
    // However many requests were noted during the batch, the clock is asked once.
    if (m_component.m_batchAsked.exchange (false))
        m_component.m_frameClock.requestFrame();
}

bool OxOglComponent::requestWantedFrames()
{
    // Never behind a frame: a frame that holds the tree lock draws the current state, and the
    // next tick asks again.
    const juce::ScopedTryLock tree (m_treeLock);
    // False here means that no widget was asked, not that none wants a frame.
    if (!tree.isLocked())
        return false;
    const ScopedFrameBatch batch (*this);
    bool wanted = false;
    for (auto* child : getChildren())
        wanted = requestWantedFrames (*child, {}) || wanted;
    return wanted;
}

void OxOglComponent::countGlErrors()
{
    // JUCE clears the error flags after each frame: they are read here, inside it.
    for (int i = 0; i < 16; ++i)
    {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        DBG ("OpenGL error in frame: " << (int)error);
        ++m_glErrorCount;
    }
}

void OxOglComponent::openGLContextClosing()
{
    m_repaintRequest.contextClosing();
    // The picture and the texture names belong to this context and have to go while it is still
    // current. The released picture has size 0, so the first frame in a new context of non-zero
    // size makes another and draws it whole.
    m_picture.release();
    m_registry->deleteAllNames();
    m_forceAll = true;
}

} // namespace lumox
