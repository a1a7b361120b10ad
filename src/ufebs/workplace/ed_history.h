// EdHistory: "Прохождение документа", the life of one message of the loaded day: how it was
// created or received, the envelopes and receipts that carried it, the notices about it
// (ED201, ED204 behind a status, ED205, ED206, ED208, ED207 entries, copies), the answer to
// its packet and, for a payment, its confirmation in the final statement.
//
// ED208 and the later notice types are read through the type registry's day list and field
// table by label, so they join the history once their types are registered.
#pragma once

#include "platform/queue.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/workplace/workplace_rows.h"

namespace tq {

class cUFEBC;

class EdHistory {
public:
    explicit EdHistory(cUFEBC& u) : u_(u) {}
    // The history of any message: 0, -2 when the message is not in the day registry (the
    // list then empty).
    int mGetEDHistory(const gEDRef& ref, Queue<tqEDLog>& log);
    // The history of a payment: 0 (empty after "File not found. ID = " when its file is not
    // among the day's files).
    int mGetEPDHistory(const gEDRef& ref, Queue<tqEDLog>& log);
    int mHistoryAdd_ED201(const gEDRef& ref, Queue<tqEDLog>& log);
    int mHistoryAdd_ED205(const gEDRef& ref, Queue<tqEDLog>& log);
    int mHistoryAdd_ED206(const gEDRef& ref, Queue<tqEDLog>& log);
    int mHistoryAdd_ED208(const gEDRef& ref, Queue<tqEDLog>& log);
    int mHistoryAdd_Envelope(const gEDRef& ref, Queue<tqEDLog>& log);

private:
    void add(Queue<tqEDLog>& log, const tqEDLog& row);
    void fileTime(tqEDLog& row, int32_t fileId);
    cUFEBC& u_;
};

} // namespace tq
