/*
 * Tracks textures by plain pointers it does not own, plus a queue of names that could not be
 * deleted where they were given up. The context test decides between deleting and queueing. The
 * lock is recursive, which remove and deleteAllNames need, as they call other locking methods
 * while holding it.
 */
#include "widgets/gl/OxOglTextureRegistry.h"

#include "widgets/gl/OxOglComponentTexture.h"

using namespace juce::gl;

namespace lumox
{

OxOglTextureRegistry::OxOglTextureRegistry (juce::OpenGLContext& context) : m_context (&context) {}

bool OxOglTextureRegistry::isContextCurrent() const
{
    auto* context = m_context.load();
    // The null test matters: a thread without a context also gets null, which would match a
    // forgotten one.
    return context != nullptr && juce::OpenGLContext::getCurrentContext() == context;
}

void OxOglTextureRegistry::add (OxOglComponentTexture& texture)
{
    const juce::ScopedLock sl (m_lock);
    // Repeated calls for one texture leave a single entry.
    m_textures.addIfNotAlreadyThere (&texture);
}

void OxOglTextureRegistry::remove (OxOglComponentTexture& texture, GLuint textureName)
{
    const juce::ScopedLock sl (m_lock);
    m_textures.removeAllInstancesOf (&texture);
    disposeName (textureName);
}

void OxOglTextureRegistry::disposeName (GLuint textureName)
{
    // OpenGL uses 0 for no texture, so there is nothing to delete.
    if (textureName == 0)
        return;
    if (isContextCurrent())
    {
        glDeleteTextures (1, &textureName);
        return;
    }
    const juce::ScopedLock sl (m_lock);
    m_queuedNames.add (textureName);
}

void OxOglTextureRegistry::markAllForUpload()
{
    const juce::ScopedLock sl (m_lock);
    for (auto* texture : m_textures)
        texture->markForUpload();
}

void OxOglTextureRegistry::deleteQueuedNames()
{
    const juce::ScopedLock sl (m_lock);
    if (!m_queuedNames.isEmpty() && isContextCurrent())
        glDeleteTextures ((GLsizei)m_queuedNames.size(), m_queuedNames.getRawDataPointer());
    // Emptied even when no context is current, so a call from the wrong thread would lose the
    // names undeleted.
    m_queuedNames.clearQuick();
}

void OxOglTextureRegistry::deleteAllNames()
{
    const juce::ScopedLock sl (m_lock);
    // The textures stay registered, so markAllForUpload still reaches them when a context is set
    // up again.
    for (auto* texture : m_textures)
        disposeName (texture->takeTextureName());
    deleteQueuedNames();
}

int OxOglTextureRegistry::getNumTextures() const
{
    const juce::ScopedLock sl (m_lock);
    return m_textures.size();
}

int OxOglTextureRegistry::getNumQueuedNames() const
{
    const juce::ScopedLock sl (m_lock);
    return m_queuedNames.size();
}

bool OxOglTextureRegistry::contains (const OxOglComponentTexture& texture) const
{
    const juce::ScopedLock sl (m_lock);
    return m_textures.contains (const_cast<OxOglComponentTexture*> (&texture));
}

} // namespace lumox
