#pragma once

// CPU time of a process from its own accounting under /proc: the whole process, and its
// threads grouped by name (Mesa's drawing threads "llvmpipe-N" count as one group).

#include <map>
#include <string>
#include <sys/types.h>

namespace lumox::bench
{

/** CPU seconds (user + system) per thread group, and the whole process under "process". */
using CpuSeconds = std::map<std::string, double>;

/** Reads the process now; threads that ended are in the process figure only. */
CpuSeconds readProcessCpu (pid_t pid);

/** A reading over a wall interval as percent of one core per group. */
std::map<std::string, double> cpuPercent (const CpuSeconds& before, const CpuSeconds& after,
                                          double wallSeconds);

/** "process 12.3 % of a core (llvmpipe 4.0, OpenGL Renderer 3.1)": the groups of half a
    percent or more. */
std::string describeCpu (const std::map<std::string, double>& percent);

} // namespace lumox::bench
