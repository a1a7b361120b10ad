// "Исправление RNKO": the deal-passport reports of a sent list whose RNKO differs from the one
// their passport is registered under ("Запрос"), put right in the journal ("Изменить").
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

namespace tq {

class cEXD;

class RnkoFixWindow : public kit::Window {
    Q_OBJECT
public:
    RnkoFixWindow(cEXD& exd, const Queue<ZN_EXDSent>& sent, QWidget* parent = nullptr);

    void query();
    void apply();
    const Queue<tqRnkoFix>& fixes() const { return fixes_; }
    QString status() const { return statusField(1); }

private:
    cEXD& exd_;
    const Queue<ZN_EXDSent>& sent_;
    Queue<tqRnkoFix> fixes_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
