// ExdReceiptLists: the lists of the exchange main window that the processing engine fills
// and the regulators' move steps share: the incoming archives and files (qAr), the receipts
// bound to sent reports (qKVT), the files waiting in the transport's outgoing folder, and the
// receipt printing options. The entries own heap blocks (cEXD::mFree_qAr_Main and
// cEXD::mFree_qKVT release them), so the lists move and are never copied: a tick takes them
// to its worker and the window gets them back when the work is done.
#pragma once

#include "common/files_queue.h"
#include "exchange/core/exd_desk_records.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"

#include <string>

namespace tq {

class ExdReceiptLists {
public:
    ExdReceiptLists() = default;
    ExdReceiptLists(ExdReceiptLists&&) = default;
    ExdReceiptLists& operator=(ExdReceiptLists&&) = default;
    ExdReceiptLists(const ExdReceiptLists&) = delete;
    ExdReceiptLists& operator=(const ExdReceiptLists&) = delete;

    Queue<QAR> qAr;
    Queue<QKVT> qKVT;
    Queue<tqFiles> qOut;      // waiting in the outgoing folder
    std::string outMask;      // the folder mask shown
    std::string transportTab; // the transport tab's text, with " (N)" when files wait
    // The texts of the tabs "KVT" and "Список" with " (N)" for the received items the last
    // rescan that found a change listed; empty: their plain captions.
    std::string kvtTab, arTab;
    int32_t markedOnly = 0;   // recognition takes only the receipts marked "*"
    // 1 while the timer searches, 0 while the operator's "Обновить" does (only then are the
    // keys of the virtual disk put into a free slot).
    int32_t timerCall = 1;
    // The receipt sheet's tab: 1 "Распознано", 2 "Список", 3 "Распознано2" (by printer).
    int32_t sheetTab = 1;
    std::string unrecognised; // "Нераспознано N" when items were not recognised
    // Receipt printing options.
    int32_t printFlag = 1;
    std::string printer;
    int32_t printCopies = 1;
    int32_t preview = 0;
};

} // namespace tq
