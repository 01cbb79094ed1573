#pragma once

#include <juce_opengl/juce_opengl.h>

#include <atomic>

namespace lumox
{

class OxOglComponentTexture;

/**
    The textures of one OxOglComponent and the OpenGL names waiting to be deleted.

    A texture joins when it is first bound to the component and leaves when it is destroyed; it
    keeps the registry alive (the component shares it), so a texture may even outlive its
    component. OpenGL names are deleted only with the component's context current on the calling
    thread: a texture destroyed elsewhere queues its name here, and the next frame or the
    context's closing deletes it. A closed context takes its names with it, so the queue is
    dropped then.

    Lock order: the registry's lock is taken on its own or inside a texture's widget lock, and
    while holding it the registry touches the textures only through their atomic fields.
*/
class OxOglTextureRegistry
{
public:
    /** The registry of the component whose context this is. */
    explicit OxOglTextureRegistry (juce::OpenGLContext& context);

    /** Adds a texture once. Any thread. */
    void add (OxOglComponentTexture& texture);

    /** Removes a texture and disposes of its name (0 for none): deleted at once when the context
        is current on this thread, else queued. Any thread. */
    void remove (OxOglComponentTexture& texture, GLuint textureName);

    /** Disposes of a name as remove does. Any thread. */
    void disposeName (GLuint textureName);

    /** True when the component's context is current on the calling thread. Any thread. */
    bool isContextCurrent() const;

    /** The component is going: no context is current for its textures any more. Message
        thread. */
    void forgetContext() { m_context.store (nullptr); }

    /** Every registered texture uploads again at its next bind. Render thread (context set-up). */
    void markAllForUpload();

    /** Deletes the queued names. Thread with the context current (start of a frame). */
    void deleteQueuedNames();

    /** Deletes every registered texture's name and the queued ones. Thread with the context
        current (context closing). */
    void deleteAllNames();

    /** Counts for tests. Any thread. */
    int getNumTextures() const;
    int getNumQueuedNames() const;
    bool contains (const OxOglComponentTexture& texture) const;

private:
    std::atomic<juce::OpenGLContext*> m_context;
    mutable juce::CriticalSection m_lock;
    juce::Array<OxOglComponentTexture*> m_textures;
    juce::Array<GLuint> m_queuedNames;

    JUCE_DECLARE_NON_COPYABLE (OxOglTextureRegistry)
};

} // namespace lumox
