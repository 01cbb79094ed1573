/*
 * Feeds alert records with levels, a silence flag and times in milliseconds, and checks when their
 * alerts rise, persist and reset.
 */
#include "processor/AlertRecord.h"

#include <gtest/gtest.h>

using namespace lumox;

TEST (AlertRecord, RaisesOnlyAfterTheWholePeriodAndStaysRaised)
{
    AlertRecord r ("Momentary Alert");
    r.maxActive = true;
    r.maxLevel = -23.0f;
    r.maxPeriodMs = 2000;

    r.update (-20.0f, false, 1000);
    r.update (-20.0f, false, 2900); // 1.9 s above
    // The run above the limit lasted 2900 - 1000 = 1900 ms, short of 2000. This lower level ends
    // it, so the next run counts from 4000.
    r.update (-30.0f, false, 3000);
    EXPECT_FALSE (r.maxAlert);

    r.update (-20.0f, false, 4000);
    r.update (-20.0f, false, 6000); // 2.0 s above
    EXPECT_TRUE (r.maxAlert);
    EXPECT_TRUE (r.maxAutomationPending);
    r.update (-40.0f, false, 7000);
    EXPECT_TRUE (r.maxAlert);
    EXPECT_TRUE (r.isRaised());

    r.reset();
    EXPECT_FALSE (r.maxAlert || r.minAlert || r.maxAutomationPending || r.minAutomationPending);
}

TEST (AlertRecord, SilenceRestartsBothPeriods)
{
    AlertRecord r ("LRA Alert");
    r.minActive = true;
    r.minLevel = 5.0f;
    r.minPeriodMs = 1000;
    r.update (1.0f, false, 0);
    r.update (1.0f, true, 900); // silent: restarts
    // The period counts from here, not from the silent update: 1900 is 900 ms in, 2000 is the full
    // 1000.
    r.update (1.0f, false, 1000);
    r.update (1.0f, false, 1900);
    EXPECT_FALSE (r.minAlert);
    r.update (1.0f, false, 2000);
    EXPECT_TRUE (r.minAlert);
}

TEST (AlertRecord, ZeroPeriodRaisesOnTheFirstOffendingBlock)
{
    AlertRecord r ("Integrated Alert");
    r.maxActive = true;
    r.maxLevel = -10.0f;
    // A level equal to the limit already offends.
    r.update (-10.0f, false, 123);
    EXPECT_TRUE (r.maxAlert);
}
