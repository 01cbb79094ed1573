#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace lumox
{

/**
    Paces the frames of one OpenGL context. While running, its thread asks the context for a
    frame when one is wanted (requestFrame) and the frame interval has passed since the last frame
    began; one request waits at a time. Frames therefore begin at most once per interval, and
    only when wanted: the first after each start, then those asked for. While stopped, and while
    running with no frame wanted, it waits without waking, and asks for nothing. Frames that
   something else asked for (the framework repaints on some component changes) wait in beginFrame
   for the rest of the interval, so the pace holds for every frame.

    Threads: start, stop and setInterval on any thread but the clock's own and the render thread;
    requestFrame on any thread; beginFrame on the render thread; the request runs on the clock's
    own thread.
*/
class OxOglFrameClock
{
public:
    using Clock = std::chrono::steady_clock;

    /** The shortest interval, and the default: 60 frames a second. */
    static constexpr Clock::duration shortestInterval = std::chrono::nanoseconds (16666667);

    /** The longest interval between frame beginnings the pace can be set to: 30 frames a
        second. */
    static constexpr Clock::duration longestInterval = std::chrono::nanoseconds (33333333);

    /** The request asks the context for one frame; it may be called at any moment while the
        clock runs. */
    explicit OxOglFrameClock (std::function<void()> requestFrame);

    /** Stops the clock and ends its thread. */
    ~OxOglFrameClock();

    /** Starts asking for frames, the first at once. */
    void start();

    /** Stops asking for frames; once it returns, no request is running or will run until the
        next start. */
    void stop();

    bool isRunning() const;

    /** The interval between frame beginnings, from shortestInterval to longestInterval. */
    void setInterval (Clock::duration interval);
    Clock::duration getInterval() const;

    /** A frame is wanted: it comes once the interval has passed since the last one began. Any
        thread. */
    void requestFrame();

    /** Called as a frame begins: waits until the interval since the previous frame's beginning
        has passed (only a frame asked for by someone else can come early), then counts this
        frame as begun. Render thread, holding no lock of the component. */
    void beginFrame();

private:
    void run();

    /** A request that brought no frame within this time is made again (the context may have
        been re-created in between). */
    static constexpr auto requestTimeout = std::chrono::milliseconds (250);

    const std::function<void()> m_requestFrame;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_quit = false;
    bool m_frameWanted = false;
    bool m_requesting = false;
    bool m_requestWaiting = false;
    Clock::duration m_interval = shortestInterval;
    Clock::time_point m_lastBegin{};
    Clock::time_point m_requestTime{};
    std::thread m_thread;
};

} // namespace lumox
