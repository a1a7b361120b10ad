/*
 * Builds the generated sample day for window tests: the constructor registers the types, runs the
 * script into its folder and sets up the object, which loadInWindow then fills through a
 * short-lived window.
 */
#include "tree_day.h"

#include "../test_types.h"
#include "platform/clock.h"
#include "shell/program.h"
#include "ufebs/workplace/ui/ufebs_workplace_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"
#include "ufebs/workplace/workplace.h"

#include <gtest/gtest.h>

namespace tq::test {

void registerWorkplaceWindows() {
    // The static's initializer runs on the first call only, so every fixture can call this.
    static const bool once = [] {
        assembleUfebsTypes();
        registerWorkplaceTestTypes();
        registerUfebsWorkplace();
        setupUfebsWorkplaceWindows();
        return true;
    }();
    (void)once;
}

TreeDay::TreeDay() {
    registerWorkplaceWindows();
    const auto r = run({"/usr/bin/python3",
                        sourceDir() + "/tests/data/ufebs_workplace/make_tree_day.py", dir.str()});
    // A non-fatal check: a failed script is reported with its error output, and setup continues.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    u.INIFILE = ini();
    u.mInit();
}

void TreeDay::loadInWindow() {
    UfebsWorkplaceWindow w(u, 0);
    w.setDate(dateFromYmd(2026, 3, 5));
    w.load();
    // The window is destroyed on return, so the load must finish here.
    w.waitLoaded();
}

} // namespace tq::test
