#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    Opens web links and documents with the desktop's default handlers (the default browser, the
    application registered for the file's type). The window asks its editor's handlers, so a
    test gives the editor its own to see what would have been opened.
*/
class OxJuceDesktopHandlers
{
public:
    virtual ~OxJuceDesktopHandlers() = default;

    /** Asks the default browser to open the address; true when it could be asked. Message
        thread. */
    virtual bool openUrl (const juce::String& url);

    /** Opens the file as a document; true when the system started its handler. Message
        thread. */
    virtual bool openDocument (const juce::File& file);
};

} // namespace lumox
