// What the UFEBS object needs of the operator workplace: its main window and the day
// instances it loads. The workplace library fills this at start-up (tests bind their own); until
// it is there, the operations that need it answer UFEBS_NOT_AVAILABLE and do nothing.
#pragma once

#include <cstdint>

namespace tq {

class cUFEBC;

class UfebsWorkplace {
public:
    virtual ~UfebsWorkplace() = default;
    // The workplace's main window for the object; runs until the operator closes it.
    virtual int mainWindow(cUFEBC& u, int onlyUfebs) = 0;
    // The day instance of (date, the master's circuit): 0 when it is in the master's PQUFEBC
    // (loaded now or before); ask 0 asks the operator first (-3 when declined), -1 loads
    // without asking, any other value only answers -4 when the day is not loaded.
    virtual int loadDayInstance(cUFEBC& master, int32_t date, int ask) = 0;
};

UfebsWorkplace* setUfebsWorkplace(UfebsWorkplace* w);
UfebsWorkplace* ufebsWorkplace();

} // namespace tq
