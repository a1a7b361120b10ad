// What the UFEBS object needs of the operator workplace: its main window and the day
// instances it loads. The workplace library fills this at start-up (tests bind their own); until
// it is there, the operations that need it answer UFEBS_NOT_AVAILABLE and do nothing.
#pragma once

#include "platform/bound_windows.h"
#include "platform/not_available.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct tqEDDay;
struct gEDRef;

class UfebsWorkplace : public BoundWindows<UfebsWorkplace> {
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
    // "Прохождение документа": the history of a message of the loaded day by its type and key.
    virtual int history(cUFEBC& u, std::string_view type, std::string_view author, int32_t date,
                        int32_t no) {
        (void)u, (void)type, (void)author, (void)date, (void)no;
        return kNotAvailable;
    }
    // "Поиск ESID" (cUFEBC.mSelectED2xx): an ED243, ED213 or ED275 of any day picked for a
    // dialog. Flags: 1 or 2 preset from `key` and search at once, 2 the date may be changed,
    // 4 only incoming. 1 chosen (`key`, `second` - the message it refers to - and the ED243's
    // request code in `code` filled), 0 not, -1 for another type after "Поиск ... не прописан".
    virtual int selectED2xx(cUFEBC& u, std::string_view type, int flags, gEDRef& key,
                            gEDRef* second, std::string* code) {
        (void)u, (void)type, (void)flags, (void)key, (void)second, (void)code;
        return kNotAvailable;
    }
    // "Печать ED": the payment documents of the day named by the references, one form each.
    virtual int printED(cUFEBC& u, const std::vector<gEDRef>& refs) {
        (void)u, (void)refs;
        return kNotAvailable;
    }
};

} // namespace tq
