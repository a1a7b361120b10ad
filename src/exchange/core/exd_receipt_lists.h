// ExdReceiptLists: the lists of the exchange main window that the processing engine fills
// and the regulators' move steps share: the incoming archives and files (qAr), the receipts
// bound to sent reports (qKVT), the files waiting in the transport's outgoing folder, and the
// receipt printing options. A tick works on a copy of these on a worker and the window takes
// the copy back when the work is done, so the lists on screen never change under the painter.
#pragma once

#include "common/files_queue.h"
#include "exchange/core/exd_desk_records.h"
#include "platform/queue.h"

#include <string>

namespace tq {

class ExdReceiptLists {
public:
    Queue<QAR> qAr;
    Queue<QKVT> qKVT;
    Queue<tqFiles> qOut;      // waiting in the outgoing folder
    std::string outMask;      // the folder mask shown
    std::string transportTab; // the transport tab's text, with " (N)" when files wait
    int32_t markedOnly = 0;   // recognition takes only the receipts marked "*"
    // Receipt printing options.
    int32_t printFlag = 1;
    std::string printer;
    int32_t printCopies = 1;
    int32_t preview = 0;

    // Releases the archive list with every buffer of its entries.
    void mFree_qAr_Main() { qAr.free(); }
    // Releases the receipt list with the buffers of its entries.
    void mFree_qKVT() { qKVT.free(); }
};

} // namespace tq
