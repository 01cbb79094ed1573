#include "engine/CRecursiveFilter.h"

#include <gtest/gtest.h>

using lumox::CRecursiveFilter;

TEST (CRecursiveFilter, WrapsRingAndReadsOldestTapsAcrossTheWrap)
{
    // A pure delay of 30 samples: y = x30.
    CRecursiveFilter<float> f (30, 0);
    f.setB (30, 1.0f);
    for (int i = 1; i <= 200; ++i)
    {
        const float y = f.process (float (i));
        EXPECT_EQ (y, i > 30 ? float (i - 30) : 0.0f) << "sample " << i;
    }
}
