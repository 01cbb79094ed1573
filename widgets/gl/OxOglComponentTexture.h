#pragma once

#include "widgets/gl/OxOglComponentUser.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>
#include <memory>

namespace lumox
{

class OxOglComponent;
class OxOglTextureRegistry;

/**
    One OpenGL texture made from a juce::Image.

    The message thread gives it an image (setImage, loadFromResource); the render thread uploads
    it lazily at the next bind and draws it. An RGB image uploads as GL_BGR, an ARGB image as
    GL_BGRA (or, with uploadWithoutAlpha, as tightly packed GL_BGR), a single-channel image as
    GL_ALPHA. A texture uploads again after a change of its image, a new context and a resize of
    the window.

    Binding registers the texture with the component (its OxOglTextureRegistry); destruction
    unregisters it. OpenGL names are created and deleted only where the component's context is
    current: a texture destroyed, or deleteTexture called, on another thread queues its name for
    the next frame or the context's closing. Names come from one process-wide counter, the first
    being 101; a name OpenGL already uses is skipped.

    The image and upload settings are guarded by the texture's widget lock. Delete or change a
    texture that a widget draws while holding that widget's lock (or while no frame can draw it).
*/
class OxOglComponentTexture : public OxOglComponentUser
{
public:
    /** A texture without an image. Any thread. */
    explicit OxOglComponentTexture (const juce::String& name = {});

    /** Unregisters from the component and disposes of the OpenGL name. Message thread. */
    ~OxOglComponentTexture() override;

    /** The base link, then registration with a new owner's registry. */
    void setEditor (OxJuceEditorBase* editor) override;

    /** Decodes the embedded resource of exactly this name and takes its image; keeps the name.
        Nothing when the resource is missing or undecodable. Message thread. */
    void loadFromResource (const juce::String& resourceName);

    /** Takes the image; it uploads at the next bind when it differs from the held one.
        Message thread. */
    void setImage (const juce::Image& image);
    juce::Image getImage() const;

    /** Uploads again at the next bind. Any thread. */
    void markForUpload() { m_needsUpload.store (true, std::memory_order_release); }

    /** Additive blending (GL_SRC_ALPHA, GL_ONE) instead of GL_SRC_ALPHA / GL_ONE_MINUS_SRC_ALPHA.
        Message thread. */
    void setAdditiveBlending();

    /** Drawing without blending (true by default). Message thread. */
    void setBlending (bool blend);

    /** ARGB images upload without their alpha channel. Message thread. */
    void setUploadWithoutAlpha (bool withoutAlpha);

    /** Registers with the component's editor, uploads when needed, and binds the texture,
        asking the component for texturing and the texture's blending. Nothing without a
        component or when its context is not current on this thread. Render thread. */
    void bind (OxOglComponent* oglComponent);

    /** One quad of the whole image over the rectangle, image row 0 at the top; nothing without
        an OpenGL name. Render thread, after bind. */
    void draw (juce::Rectangle<float> rect);

    /** Gives up the OpenGL name (deleted now on the render thread, else queued). Any thread. */
    void deleteTexture();

    /** Hands over the OpenGL name, leaving none: for the registry deleting names at context
        closing. Any thread. */
    GLuint takeTextureName() { return m_textureName.exchange (0, std::memory_order_acq_rel); }

    /** The OpenGL name (0 for none), whether an upload is due, whether the uploaded image kept
        its alpha, and the resource name. Any thread. */
    GLuint getTextureName() const { return m_textureName.load (std::memory_order_acquire); }
    bool needsUpload() const { return m_needsUpload.load (std::memory_order_acquire); }
    bool hasAlpha() const;
    /** 1 / width and 1 / height of the uploaded image. Render thread. */
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    const juce::String& getName() const { return m_name; }

    /** The next free texture name: the process-wide counter advanced until isInUse answers
        false (0 is never given). Any thread. */
    static GLuint takeNextTextureName (const std::function<bool (GLuint)>& isInUse);

    /** The last name the counter gave (100 before the first). Any thread. */
    static GLuint getLastTextureName();

private:
    void upload();
    void disposeName (GLuint textureName);

    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_maxU = 1.0f;
    float m_maxV = 1.0f;
    juce::Image m_image;
    std::atomic<GLuint> m_textureName{0};
    std::atomic<bool> m_needsUpload{true};
    bool m_uploadWithoutAlpha = false;
    bool m_blending = true;
    bool m_hasAlpha = true;
    GLenum m_blendSource = juce::gl::GL_SRC_ALPHA;
    GLenum m_blendDestination = juce::gl::GL_ONE_MINUS_SRC_ALPHA;
    juce::String m_name;
    std::shared_ptr<OxOglTextureRegistry> m_registry;

    JUCE_LEAK_DETECTOR (OxOglComponentTexture)
};

} // namespace lumox
