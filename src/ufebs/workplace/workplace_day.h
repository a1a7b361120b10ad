// WorkplaceDay: "Загрузить" of the workplace - the day's message-number ranges, the load of
// the day's files into the object (DayBase), the PNU check, the day tree, the lists of the
// day tabs and the day index; and the light step the exchange tab runs after it took files in.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

class cUFEBC;
class StatusWindow;

class WorkplaceDay {
public:
    // The check boxes of the main window that the load reads.
    struct Switches {
        int32_t skipSpr = 0; // "Skip_Spr"
        int32_t log = 0;     // "Log"
        int32_t noError = 0; // "Пропуск"
    };

    explicit WorkplaceDay(cUFEBC& u, StatusWindow* status = nullptr, bool interactive = false)
        : u_(u), status_(status), interactive_(interactive) {}

    // The free message-number ranges of a day (the new ranges from 28.09.2015 on).
    static void mSetEDNoRanges(cUFEBC& u, int32_t date);
    // cED_Tree.mLoadDay: the full load (0) or the soft refresh's result.
    int mLoadDay(int32_t date);
    // The load-and-build step: ranges, the load, on 0 the tree, SUM 4, the index. Returns the
    // load's result.
    int mLoadAndBuild(int32_t date, const Switches& sw);
    // What "Загрузить" does after that step: GIS GMP, the statement tree, the sent registers,
    // the lists of the day tabs (with every type's day-row slot).
    int mAfterLoad();
    // The whole "Загрузить" (the test circuit's date first written under "TestDate"). The load
    // of the files offers the status window's cancel; a cancelled load returns
    // DayBase::kLoadCancelled with the day left empty (its lists, tree and sums).
    int mLoadButton(int32_t date, const Switches& sw);
    // The lists of the day tabs rebuilt from the day ("Запрос-Ответ", "На оплату", "СПФС",
    // "7xx8xx", "Касса" through the types' day-row slots).
    static int mRefreshDayLists(cUFEBC& u);

private:
    cUFEBC& u_;
    StatusWindow* status_;
    bool interactive_;
};

} // namespace tq
