/*
 * Turns the kernel's stat files into CPU seconds per group, and two such readings into percentages
 * and a line of text. One parser serves both the process file and the thread files; a thread's
 * name then decides the key under which its seconds are summed. A percentage needs two readings of
 * the same process, the earlier one first.
 */
#include "ProcessCpu.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace lumox::bench
{

namespace
{
/** Name and user + system seconds of a stat file; false when it cannot be read. */
bool readStat (const std::string& path, std::string& name, double& seconds)
{
    std::ifstream in (path);
    std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    const auto open = text.find ('(');
    // The name may itself hold spaces or parentheses, so the last one closes it: "7 (a) b) S"
    // yields "a) b".
    const auto close = text.rfind (')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    name = text.substr (open + 1, close - open - 1);
    // Fields after the name: state is the 3rd of the line, utime the 14th, stime the 15th.
    std::istringstream fields (text.substr (close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
    {
        if (i == 14)
            utime = std::stoull (field);
        if (i == 15)
            stime = std::stoull (field);
    }
    // The kernel counts in clock ticks: at 100 ticks per second, 250 user and 50 system ticks make
    // 3 seconds.
    seconds = (double)(utime + stime) / (double)sysconf (_SC_CLK_TCK);
    return true;
}

std::string groupOf (const std::string& threadName, const std::string& processName, bool mainThread)
{
    // Tested first, because the main thread usually bears the process name and would otherwise
    // count as unnamed.
    if (mainThread)
        return "message thread";
    // On Linux a new thread inherits its creator's name until it is given its own.
    if (threadName == processName)
        return "unnamed threads";
    if (threadName.rfind ("llvmpipe", 0) == 0)
        return "llvmpipe";
    return threadName;
}
} // namespace

CpuSeconds readProcessCpu (pid_t pid)
{
    CpuSeconds result;
    const std::string root = "/proc/" + std::to_string (pid);
    std::string processName, name;
    double seconds = 0.0;
    // Read before the threads, since groupOf compares their names with processName.
    if (readStat (root + "/stat", processName, seconds))
        result["process"] = seconds;
    if (DIR* tasks = opendir ((root + "/task").c_str()))
    {
        while (dirent* entry = readdir (tasks))
        {
            if (entry->d_name[0] == '.')
                continue;
            // A thread that ended since the listing fails to read and is skipped. The main thread
            // is the one whose id equals the pid.
            if (readStat (root + "/task/" + entry->d_name + "/stat", name, seconds))
                result[groupOf (name, processName, std::to_string (pid) == entry->d_name)] +=
                    seconds;
        }
        closedir (tasks);
    }
    return result;
}

std::map<std::string, double> cpuPercent (const CpuSeconds& before, const CpuSeconds& after,
                                          double wallSeconds)
{
    std::map<std::string, double> percent;
    for (const auto& [group, seconds] : after)
    {
        const auto was = before.find (group);
        // A group that is new since the first reading counts from zero. From 2.0 to 3.5 seconds
        // over 5 seconds of wall time is 30 percent; several busy cores can exceed 100.
        const double start = was != before.end() ? was->second : 0.0;
        percent[group] = 100.0 * (seconds - start) / wallSeconds;
    }
    return percent;
}

std::string describeCpu (const std::map<std::string, double>& percent)
{
    const auto process = percent.find ("process");
    char text[64];
    std::snprintf (text, sizeof (text), "process %5.1f %% of a core (",
                   process != percent.end() ? process->second : 0.0);
    std::string result = text;
    const char* separator = "";
    for (const auto& [group, value] : percent)
        if (group != "process" && value >= 0.5)
        {
            std::snprintf (text, sizeof (text), "%s%s %.1f", separator, group.c_str(), value);
            result += text;
            separator = ", ";
        }
    return result + ")";
}

} // namespace lumox::bench
