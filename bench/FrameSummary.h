#pragma once

#include "support/FrameTimes.h"

#include <string>
#include <vector>

namespace lumox::bench
{

using testing::FrameTime;

/** Figures of the frames that ended within a wall interval. */
struct FrameSummary
{
    int frames = 0;
    double perSecond = 0.0;
    double medianMs = 0.0, p95Ms = 0.0, maxMs = 0.0;
    int mostInOneSecond = 0; // the most frames that ended within any one second

    static FrameSummary of (const std::vector<FrameTime>& frames, double fromMs, double toMs);

    /** "fps 59.9 (most in 1 s 60), frame ms median 3.1 p95 4.0 max 6.2", or "no frames". */
    std::string describe() const;
};

} // namespace lumox::bench
