#include "editor/graphs/HistoryTimeText.h"

#include <gtest/gtest.h>

namespace lumox
{

TEST (HistoryTimeText, EachModeWritesItsOwnForm)
{
    struct Case
    {
        int mode;
        int major;
        double now;
        double offset;
        double t;
        const char* text;
    };
    const Case cases[] = {
        // "System": the time of day, seconds dropped from a major step of a minute.
        {0, 5, 0, 0, 13 * 3600 + 5 * 60 + 7.9, "13:05:07"},
        {0, 60, 0, 0, 13 * 3600 + 5 * 60 + 7.9, "13:05"},
        {0, 5, 0, 0, -10.0, "23:59:50"},
        {0, 5, 0, 0, 86400 + 61.0, "00:01:01"},
        // "Time Code": the offset added, always with seconds.
        {2, 3600, 0, 3600 + 120, 65.0, "01:03:05"},
        // "Elapsed": counted back from now.
        {1, 30, 1000.0, 0, 910.0, "1m30s"},
        {1, 3600, 5000.0, 0, 1400.0, "1h"},
        {1, 5, 5000.0, 0, 5000.0 - 3661.0, "1h1m1s"},
        {1, 5, 100.0, 0, 95.5, "4s"},
        {1, 5, 100.0, 0, 100.0, ""},
        {3, 5, 0, 0, 100.0, ""},
    };
    for (const auto& c : cases)
    {
        const HistoryTimeText::Context context{c.mode, c.major, c.now, c.offset};
        EXPECT_EQ (HistoryTimeText::format (c.t, context), c.text) << c.mode << " " << c.t;
    }
}

} // namespace lumox
