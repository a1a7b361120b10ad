// What the UFEBS object needs of the operator workplace: its main window and the day
// instances it loads. The workplace library fills this at start-up (tests bind their own); until
// it is there, the operations that need it answer UFEBS_NOT_AVAILABLE and do nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace tq {

class cUFEBC;
struct tqEDDay;

class UfebsWorkplace {
public:
    virtual ~UfebsWorkplace() = default;
    // The workplace's main window for the object; runs until the operator closes it.
    virtual int mainWindow(cUFEBC& u, int onlyUfebs) = 0;
    // The day instance of (date, the master's circuit): 0 when it is in the master's PQUFEBC
    // (loaded now or before); ask 0 asks the operator first (-3 when declined), -1 loads
    // without asking, any other value only answers -4 when the day is not loaded.
    virtual int loadDayInstance(cUFEBC& master, int32_t date, int ask) = 0;
    // The entries (EDNo, EDDate, EDAuthor, type, file path) of a day's index file: 0, or 254
    // with the list emptied when the day has no index file.
    virtual int loadDayIndex(cUFEBC& master, int32_t date, std::vector<tqEDDay>& list) {
        (void)master, (void)date;
        list.clear();
        return 254;
    }
};

UfebsWorkplace* setUfebsWorkplace(UfebsWorkplace* w);
UfebsWorkplace* ufebsWorkplace();

} // namespace tq
