/*
 * Hands links and files to the system through JUCE and returns its result unchanged.
 */
#include "widgets/OxJuceDesktopHandlers.h"

namespace lumox
{

bool OxJuceDesktopHandlers::openUrl (const juce::String& url)
{
    return juce::URL (url).launchInDefaultBrowser();
}

bool OxJuceDesktopHandlers::openDocument (const juce::File& file)
{
    return file.startAsProcess();
}

} // namespace lumox
