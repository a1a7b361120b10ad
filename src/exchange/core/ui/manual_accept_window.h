// "Ручной прием вторичной ИЭС2": a new second receipt beside the sent record it answers and
// the receipts stored for it; "Обработать" makes the new one the main one and files it.
#pragma once

#include "exchange/core/exd_sent_windows.h"
#include "platform/ui/kit.h"

class QPlainTextEdit;

namespace tq {

class ManualAcceptWindow : public kit::Window {
    Q_OBJECT
public:
    ManualAcceptWindow(cEXD& exd, tqSecondReceiptEntry& entry, QWidget* parent = nullptr);

    void refresh();
    void process();
    void viewReceipt();
    void deleteReceipt();
    kit::ListView& receipts() const { return *kvtList_; }
    const Queue<ZN_EXDSent>& sent() const { return sent_; }
    const Queue<tqKvtText>& stored() const { return kvt_; }

private:
    cEXD& exd_;
    tqSecondReceiptEntry& entry_;
    Queue<ZN_EXDSent> sent_;
    Queue<tqKvtText> kvt_;
    kit::ListView* sentList_ = nullptr;
    kit::ListView* kvtList_ = nullptr;
};

// cEXD.mManualAccept: checks the entry, then the window, modal; 0.
int manualAcceptWindow(cEXD& exd, tqSecondReceiptEntry& entry);

} // namespace tq
