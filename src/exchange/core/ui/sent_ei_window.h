// The extra values of the sent records (ID_Sent, lCode, Data) and "Закрыть".
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

namespace tq {

class cEXD;

class SentEiWindow : public kit::Window {
    Q_OBJECT
public:
    explicit SentEiWindow(cEXD& exd, QWidget* parent = nullptr);
    kit::ListView& list() const { return *list_; }

private:
    Queue<ZN_EXDSent_EI> rows_;
    kit::ListView* list_ = nullptr;
};

// cEXD.mSent_EI_Window: the window, modal; 0.
int sentEiWindow(cEXD& exd);

} // namespace tq
