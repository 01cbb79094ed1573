#pragma once

#include <juce_opengl/juce_opengl.h>

namespace lumox
{

/** What the OpenGL driver says about itself, read safely: glGetString may return null (no
    context, a lost context, a name the driver does not know). */
class OxOglDriverInfo
{
public:
    /** The driver's text for the name, empty when it gives none. Thread with a current
        context. */
    static juce::String readString (GLenum name);

    /** The major version: the leading digits of the version text ("1.5.0 ..." gives 1); 0 for
        an empty or non-numeric text. Any thread. */
    static int getMajorVersion (const juce::String& versionText);

    /** True for a driver below OpenGL 2 without non-power-of-two textures; false when the
        driver names no version (nothing to judge by). Any thread. */
    static bool isOldDriver (const juce::String& versionText, const juce::String& extensions);
};

} // namespace lumox
