// A DAW built on JUCE runs as an application, whose X error handler reports an error and goes on;
// a test program is no JUCE application, so Xlib's own handler, which ends the process, would
// stay. JUCE's hosting asks the server about the plug-in's child windows, which the plug-in may
// replace at any time (its OpenGL context's window among them): the error that then comes
// back for a window just gone must not end the test as it would not end the DAW.

#include <X11/Xlib.h>

#include <cstdio>

namespace
{
int reportAndGoOn (Display*, XErrorEvent* event)
{
    std::fprintf (stderr, "X error %d (request %d) for resource 0x%lx, as a DAW goes on\n",
                  (int)event->error_code, (int)event->request_code, event->resourceid);
    return 0;
}

[[maybe_unused]] const auto previousHandler = XSetErrorHandler (reportAndGoOn);
} // namespace
