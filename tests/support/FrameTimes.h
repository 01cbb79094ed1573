#pragma once

// The frames of every OpenGL context of the process, as the driver sees them: a frame starts
// when a thread makes a context current and ends when its buffer swap returns. The functions
// below take the place of the driver's glXMakeCurrent and glXSwapBuffers for the whole process
// (the program exports them, so plug-in modules it loads call them too) and pass every call on.
// A preloaded copy (lumox_frame_times_preload) writes each frame as a line "start end" in
// milliseconds of the monotonic clock to the file named by LUMOX_FRAME_TIMES_FILE.

#include <vector>

namespace lumox::testing
{

struct FrameTime
{
    double start = 0.0; // milliseconds of the monotonic clock
    double end = 0.0;
};

/** The frames recorded since the last call. Any thread. */
std::vector<FrameTime> takeFrameTimes();

/** Milliseconds of the monotonic clock that the frame times use. Any thread. */
double monotonicMilliseconds();

} // namespace lumox::testing
