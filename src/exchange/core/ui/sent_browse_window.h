// "Отправленные" of one form code: the sent records of the code (of one form or of all), the
// newest first; Enter opens the sent-report view.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

namespace tq {

class cEXD;

class SentBrowseWindow : public kit::Window {
    Q_OBJECT
public:
    SentBrowseWindow(cEXD& exd, int32_t idList, std::string_view OKUD, QWidget* parent = nullptr);
    kit::ListView& list() const { return *list_; }
    const Queue<ZN_EXDSent>& sent() const { return sent_; }

private:
    cEXD& exd_;
    Queue<ZN_EXDSent> sent_;
    kit::ListView* list_ = nullptr;
};

// cEXD.mSent: the window, modal; 0.
int sentBrowseWindow(cEXD& exd, int32_t idList, std::string_view OKUD);

} // namespace tq
