// SkziImport: the serial-number import of an acceptance act. It reads one column of one sheet
// of a workbook (the first row holds titles), keeps the non-empty cells sorted, and adds each
// to the register as a serial number of the act with a first status period "Новый". The
// import window shows and edits these values; the work itself is here.
#pragma once

#include "crypto/skzi/skzi_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstdint>

namespace tq {

class cSKZI_DB;
class StatusWindow;

class SkziImport {
public:
    SkziImport(cSKZI_DB& db, int32_t idAct);

    // The act, read when the import is made (empty when it is missing).
    Queue<ZN_SKZIAct> qAct;
    cstring<255> szFileName;
    int32_t lSheet = 3;
    int32_t lColumn = 1;
    cstring<64> szSheetName;
    Queue<QSKZIImportRow> qRows;
    Queue<QSKZIImportSN> qSN;
    int32_t lCount = 0;
    int32_t lProgress = 0;

    const ZN_SKZIAct& act() const { return act_; }

    // "Загрузить": the sheet's serial numbers into qSN. False when the file is missing.
    bool load();
    // "Импорт": adds the loaded serial numbers; the progress goes to `progress` when given.
    // Returns the number of serial numbers added; a run that was ended early (No, a failed
    // insert) keeps what it added.
    int32_t run(StatusWindow* progress);

private:
    cSKZI_DB& db_;
    ZN_SKZIAct act_;
};

} // namespace tq
