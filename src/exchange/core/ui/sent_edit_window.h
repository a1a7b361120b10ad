// "Изменение Отправки": one sent record on the tabs "Общее", "KVT" (its receipts), "AF" (its
// additional fields) and its extra values; OK saves the editable fields.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

namespace tq {

class cEXD;

class SentEditWindow : public kit::Window {
    Q_OBJECT
public:
    SentEditWindow(cEXD& exd, int32_t idSent, QWidget* parent = nullptr);

    bool loaded() const { return loaded_; }
    // The record with the operator's changes (after OK).
    const ZN_EXDSent& record() const { return rec_; }
    void fillReceipts();
    void viewReceipt();
    void deleteReceipt();
    kit::ListView& receipts() const { return *kvtList_; }
    kit::Entry* statusEntry() const { return status_; }
    kit::Entry* textEntry() const { return text_; }

private:
    cEXD& exd_;
    bool loaded_ = false;
    ZN_EXDSent rec_;
    Queue<tqKvtText> kvt_;
    Queue<ZN_EXD_AF> af_;
    Queue<ZN_EXDSent_EI> ei_;
    kit::ListView* kvtList_ = nullptr;
    kit::Entry* status_ = nullptr;
    kit::Entry* text_ = nullptr;
};

} // namespace tq
