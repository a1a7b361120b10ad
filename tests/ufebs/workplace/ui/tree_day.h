// The fixtures the workplace's window tests share: the registrations they run under and the
// generated sample day (tests/data/ufebs_workplace/make_tree_day.py).
#pragma once

#include "support/test_env.h"
#include "ufebs/core/ufebs.h"

#include <string>

namespace tq::test {

// The UFEBS types, the workplace's stand-in types, the workplace itself and its windows,
// registered once for the test program.
void registerWorkplaceWindows();

// The sample day of 5 March 2026 generated into a folder of its own, and an object set up on
// its settings file (under the registrations above).
struct TreeDay {
    TempDir dir;
    cUFEBC u;
    TreeDay();
    std::string ini() const { return (dir / "zn_UFEBC.ini").string(); }
    // Loads the day through the workplace window, as the operator does, and waits for it.
    void loadInWindow();
};

} // namespace tq::test
