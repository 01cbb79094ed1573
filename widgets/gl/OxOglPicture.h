#pragma once

#include <juce_opengl/juce_opengl.h>

namespace lumox
{

/**
    A picture of the window that frames draw into and then copy into the window: a frame buffer
    whose colour buffer holds 8 bits of red, green and blue, as the window does, so that the copy
    changes no pixel. Thread with the context current; release it before the context closes, as
    nothing else frees its names.
*/
class OxOglPicture
{
public:
    OxOglPicture() = default;
    OxOglPicture (const OxOglPicture&) = delete;
    OxOglPicture& operator= (const OxOglPicture&) = delete;

    /** A new picture of that many physical pixels, whose pixels hold nothing yet; false (and no
        picture) when the driver cannot make one. */
    bool create (int width, int height);
    void release();

    bool exists() const { return m_frameBuffer != 0; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    /** Frames draw into the picture until drawIntoWindow. */
    void drawIntoPicture();
    /** Frames draw into the window's frame buffer again. */
    void drawIntoWindow (const juce::OpenGLContext& context);
    /** The whole picture copied into the window's frame buffer, which is then the one drawn
        into. */
    void copyIntoWindow (const juce::OpenGLContext& context);

private:
    GLuint m_frameBuffer = 0;
    GLuint m_colour = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace lumox
