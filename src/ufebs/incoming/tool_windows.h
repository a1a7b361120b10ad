// ToolWindows: the UFEBS object's tool windows - the code lists, the day's files, the day's
// counts, the core-system load - and the print of a report after its print setup. The UI
// library binds them at start-up; tests bind their own. Unbound, nothing is shown.
#pragma once

#include <string_view>

namespace tq {

class cUFEBC;
class DayFiles;
class AbsLoad;
namespace report {
struct Report;
}

class ToolWindows {
public:
    virtual ~ToolWindows() = default;
    // Each returns when its window closes.
    virtual void viewListCodes(cUFEBC& u) = 0;
    virtual void viewDayFiles(DayFiles& d) = 0;
    virtual void viewDayCounts(cUFEBC& u) = 0;
    virtual void runLoadInABS(AbsLoad& l) = 0;
    // The print setup titled `title` (printer, copies, preview), then the preview or the
    // printer: 1 printed or previewed, 0 cancelled.
    virtual int printReport(std::string_view title, const report::Report& r) = 0;

    static ToolWindows* setToolWindows(ToolWindows* w);
    static ToolWindows* toolWindows();
};

} // namespace tq
