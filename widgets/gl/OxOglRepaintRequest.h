#pragma once

#include <juce_opengl/juce_opengl.h>

#include <mutex>

namespace lumox
{

/**
    Asks an OpenGL context for a frame from any thread, only while the context lives. JUCE
    creates and tears the context down on its own (also when any parent of the window is shown
    or hidden, which the component itself never hears of), and a request that reached a context
    being torn down would use freed memory. The renderer's created and closing calls, which JUCE
    makes before a context is used and before it is freed, open and close the gate under the
    same lock the requests take.
*/
class OxOglRepaintRequest
{
public:
    /** Message thread. */
    explicit OxOglRepaintRequest (juce::OpenGLContext& context) : m_context (context) {}

    /** One frame is wanted; nothing while no context lives. Any thread. */
    void request();

    /** The context was created: requests reach it from now on. The thread JUCE creates the
        context on. */
    void contextCreated();

    /** The context is about to be freed: no request reaches it from now on, and none is still
        running when this returns. The thread JUCE closes the context on. */
    void contextClosing();

private:
    juce::OpenGLContext& m_context;
    std::mutex m_lock;
    bool m_contextLives = false; // under m_lock
};

} // namespace lumox
