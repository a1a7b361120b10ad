// MaskCheck: the check of the day masks behind "Проверить" of the settings (cUFEBC.mCheckMasks,
// window "Проверка"): for a date, the folder mask of the current contour and the file masks
// expanded as the day load expands them (any settlement cycle), and the files they find by
// the day load's own rules, so what the list shows is what "Загрузить" takes in.
#pragma once

#include "common/files_queue.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq {

class cUFEBC;

// What the window edits: the date and the two masks as the settings write them.
struct tqMaskCheck {
    int32_t DATE = 0;
    cstring<255> SZPATHMASK;
    cstring<255> SZFILEMASK;
};
TQ_RECORD(tqMaskCheck, TQ_FIELD(DATE).asKind(Kind::Date), TQ_FIELD(SZPATHMASK),
          TQ_FIELD(SZFILEMASK))

class MaskCheck {
public:
    // Opens on the loaded day (today when none) and the owner's masks of its contour.
    explicit MaskCheck(cUFEBC& u);

    // cUFEBC.mCheckMasks: the window "Проверка" over a check filled once. 0.
    static int mCheckMasks(cUFEBC& u);

    // The masks expanded for the date and the files found (the owner is not changed). The
    // number of files.
    std::size_t refresh();

    tqMaskCheck f;
    std::string folders; // the folder mask expanded ("|" between folders)
    std::string masks;   // the file masks expanded
    Queue<tqFiles> files;

private:
    cUFEBC& u_;
};

} // namespace tq
