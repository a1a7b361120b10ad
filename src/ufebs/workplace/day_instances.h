// DayInstances: business days other than the loaded one, each loaded into a UFEBS object of
// its own (PQUFEBC of the master, keyed by date and circuit) and kept for the rest of the run,
// and the search and view of a payment of any day through them or through the day's index.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace tq {

class cUFEBC;
struct tqED1__;

class DayInstances {
public:
    explicit DayInstances(cUFEBC& master) : u_(master) {}
    // Mode 0 asks "Загрузить день dd.mm.yyyy?" first, -1 loads without asking, 1 only looks:
    // 0 when the day has an entry (loaded now or before), -1 without an instance list, -3 when
    // the operator declines, -4 when absent and not to be loaded; the day load's result when
    // it failed (the entry stays, not loaded).
    int mLoadDayInstance(int32_t date, int mode);
    // A payment (ED101-ED105, ED108, ED110, ED111, ED113, ED114) of any day copied into `out`:
    // 0 found; -1 not in the day or not reachable; -2 another type; -3 not among the payments.
    int mFindED_ByRefInDay(std::string_view author, int32_t date, int32_t no, int mode,
                           tqED1__& out);
    int mFindED_InInstance(std::string_view author, int32_t date, int32_t no, tqED1__& out);
    // Shows a payment of any day in its view window. 0.
    int mViewEDInDay(std::string_view author, int32_t date, int32_t no);
    // The loaded instance of a day on the master's circuit (nullptr when none).
    std::shared_ptr<cUFEBC> loaded(int32_t date);

private:
    int findInDay(cUFEBC& day, std::string_view author, int32_t date, int32_t no, tqED1__& out);
    cUFEBC& u_;
};

} // namespace tq
