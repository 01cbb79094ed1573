/*
 * Turns the driver's nullable C strings into text and judges its age from the version and
 * extension texts.
 */
#include "widgets/gl/OxOglDriverInfo.h"

using namespace juce::gl;

namespace lumox
{

juce::String OxOglDriverInfo::readString (GLenum name)
{
    const GLubyte* text = glGetString (name);
    if (text == nullptr)
        return {};
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (text));
}

int OxOglDriverInfo::getMajorVersion (const juce::String& versionText)
{
    return versionText.upToFirstOccurrenceOf (" ", false, false)
        .initialSectionContainingOnly ("0123456789")
        .getIntValue();
}

bool OxOglDriverInfo::isOldDriver (const juce::String& versionText, const juce::String& extensions)
{
    // The empty test comes first because an empty text also parses to 0, which would count as
    // below 2.
    return versionText.isNotEmpty() && getMajorVersion (versionText) < 2 &&
           !extensions.contains ("GL_ARB_texture_non_power_of_two");
}

} // namespace lumox
