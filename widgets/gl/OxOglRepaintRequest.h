#pragma once

#include <juce_events/juce_events.h>
#include <juce_opengl/juce_opengl.h>

namespace lumox
{

/**
    Asks an OpenGL context for a frame from any thread, by handing the request to the message
    thread. JUCE attaches and detaches the context there (also when any parent is shown or
    hidden, which the component itself never hears of), so a request never meets a context that
    is being torn down.
*/
class OxOglRepaintRequest : private juce::AsyncUpdater
{
public:
    /** Message thread. */
    explicit OxOglRepaintRequest (juce::OpenGLContext& context) : m_context (context) {}

    /** Drops a request not yet handled. Message thread. */
    ~OxOglRepaintRequest() override { cancelPendingUpdate(); }

    /** One frame is wanted; requests before it is handled make one. Any thread. */
    void request() { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override;

    juce::OpenGLContext& m_context;
};

} // namespace lumox
