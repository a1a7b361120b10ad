// The sample day of the generator, loaded into a day object with the program's windows bound:
// what the window tests of the incoming road open their windows on.
#pragma once

#include "platform/clock.h"
#include "shell/program.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace tq::test {

// The date of the sample day.
inline int32_t sampleDayDate() {
    return dateFromYmd(2026, 3, 5);
}

struct LoadedSampleDay {
    TempDir dir;
    cUFEBC u;
    LoadedSampleDay() {
        assembleUfebsTypes();
        setupUfebsIncomingWindows();
        const auto r =
            run({"/usr/bin/python3", tq::test::sourceDir() + "/tests/data/ufebs_day/make_day.py",
                 dir.str()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        DayBase(u).mLoadDay(sampleDayDate());
    }
};

} // namespace tq::test
