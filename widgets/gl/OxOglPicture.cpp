/*
 * Keeps an off-screen frame buffer with one colour renderbuffer, which a frame binds, draws into
 * and then blits to the window. A non-zero frame buffer name marks the picture as existing, and
 * the size is set only once creation has succeeded.
 */
#include "widgets/gl/OxOglPicture.h"

using namespace juce::gl;

namespace lumox
{

bool OxOglPicture::create (int width, int height)
{
    release();
    // The driver's entry points are loaded at run time and stay null where it lacks them.
    if (width <= 0 || height <= 0 || glGenFramebuffers == nullptr || glBlitFramebuffer == nullptr)
        return false;
    // Saved so that the caller's binding is restored, whether or not the picture succeeds.
    GLint previous = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &previous);
    glGenRenderbuffers (1, &m_colour);
    glBindRenderbuffer (GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage (GL_RENDERBUFFER, GL_RGB8, width, height);
    glBindRenderbuffer (GL_RENDERBUFFER, 0);
    glGenFramebuffers (1, &m_frameBuffer);
    glBindFramebuffer (GL_FRAMEBUFFER, m_frameBuffer);
    glFramebufferRenderbuffer (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    const bool complete = glCheckFramebufferStatus (GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer (GL_FRAMEBUFFER, (GLuint)previous);
    if (!complete)
    {
        release();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void OxOglPicture::release()
{
    if (m_frameBuffer != 0)
        glDeleteFramebuffers (1, &m_frameBuffer);
    if (m_colour != 0)
        glDeleteRenderbuffers (1, &m_colour);
    // Zeroed names make a second release harmless and let create call it without a picture.
    m_frameBuffer = 0;
    m_colour = 0;
    m_width = 0;
    m_height = 0;
}

void OxOglPicture::drawIntoPicture()
{
    glBindFramebuffer (GL_FRAMEBUFFER, m_frameBuffer);
}

void OxOglPicture::drawIntoWindow (const juce::OpenGLContext& context)
{
    glBindFramebuffer (GL_FRAMEBUFFER, context.getFrameBufferID());
}

void OxOglPicture::copyIntoWindow (const juce::OpenGLContext& context)
{
    glBindFramebuffer (GL_READ_FRAMEBUFFER, m_frameBuffer);
    glBindFramebuffer (GL_DRAW_FRAMEBUFFER, context.getFrameBufferID());
    // Source and target rectangles are equal, so pixels map one to one; an enabled scissor test
    // would clip the copy.
    glBlitFramebuffer (0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
    // Rebinds the read target too, which still names the picture.
    drawIntoWindow (context);
}

} // namespace lumox
