#include "support/FrameTimes.h"

#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <mutex>

namespace lumox::testing
{

namespace
{
using MakeCurrent = Bool (*) (Display*, GLXDrawable, GLXContext);
using SwapBuffers = void (*) (Display*, GLXDrawable);

/** The driver's own function: libGL is opened into the global scope, so a plug-in module that
    is loaded privately finds this program's functions first and the driver's through them. */
void* driverFunction (const char* name)
{
    static void* const driver = dlopen ("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    return driver != nullptr ? dlsym (driver, name) : nullptr;
}

thread_local double frameStart = -1.0;

struct Recorder
{
    std::mutex lock;
    std::vector<FrameTime> frames;
    FILE* file = nullptr;

    Recorder()
    {
        if (const char* path = std::getenv ("LUMOX_FRAME_TIMES_FILE"))
            file = std::fopen (path, "w");
    }

    ~Recorder()
    {
        if (file != nullptr)
            std::fclose (file);
    }

    void add (FrameTime frame)
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (file == nullptr)
        {
            frames.push_back (frame);
            return;
        }
        // At once: frames may come seconds apart, and the reader looks at the file meanwhile.
        std::fprintf (file, "%.3f %.3f\n", frame.start, frame.end);
        std::fflush (file);
    }
};

Recorder& recorder()
{
    static Recorder r;
    return r;
}
} // namespace

double monotonicMilliseconds()
{
    timespec t{};
    clock_gettime (CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1.0e6;
}

std::vector<FrameTime> takeFrameTimes()
{
    auto& r = recorder();
    const std::lock_guard<std::mutex> guard (r.lock);
    std::vector<FrameTime> frames;
    frames.swap (r.frames);
    return frames;
}

} // namespace lumox::testing

using namespace lumox::testing;

extern "C" __attribute__ ((visibility ("default"))) Bool
glXMakeCurrent (Display* display, GLXDrawable drawable, GLXContext context)
{
    static const auto real = (MakeCurrent)driverFunction ("glXMakeCurrent");
    // The last activation before a swap starts its frame.
    if (context != nullptr)
        frameStart = monotonicMilliseconds();
    return real != nullptr ? real (display, drawable, context) : False;
}

extern "C" __attribute__ ((visibility ("default"))) void glXSwapBuffers (Display* display,
                                                                         GLXDrawable drawable)
{
    static const auto real = (SwapBuffers)driverFunction ("glXSwapBuffers");
    if (real != nullptr)
        real (display, drawable);
    const double end = monotonicMilliseconds();
    if (frameStart >= 0.0)
        recorder().add ({frameStart, end});
    frameStart = -1.0;
}
