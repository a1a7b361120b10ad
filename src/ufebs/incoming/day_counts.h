// DayCounts: the window with the day's messages counted by type (PQLISTED).
#pragma once

namespace tq {

class cUFEBC;

class DayCounts {
public:
    // cUFEBC.mViewDayCounts: the window; returns when it closes. 0.
    static int mViewDayCounts(cUFEBC& u);
};

} // namespace tq
