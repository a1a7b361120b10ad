#include "ufebs/workplace/ui/ufebs_workplace_windows.h"

#include "ufebs/workplace/ui/history_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_window.h"
#include "ufebs/workplace/workplace_windows.h"

namespace tq {

namespace {

class QtWorkplaceWindows final : public WorkplaceWindows {
public:
    int mainWindow(cUFEBC& u, int onlyUfebs) override {
        UfebsWorkplaceWindow w(u, onlyUfebs);
        w.run();
        return 0;
    }
    int historyWindow(cUFEBC& u, const gEDRef& ref, Queue<tqEDLog>& log) override {
        HistoryWindow w(u, ref, log);
        return w.run();
    }
};

} // namespace

void setupUfebsWorkplaceWindows() {
    static QtWorkplaceWindows w;
    setWorkplaceWindows(&w);
}

} // namespace tq
