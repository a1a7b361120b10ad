// "Дата отчета": the ready bank-control files of a report date, one of which the operator
// sends ("Дальше"); the trace of every step is shown below the list.
#pragma once

#include "exchange/core/exd_object.h"
#include "exchange/core/exd_vbk_send.h"
#include "platform/ui/kit.h"

class QDateEdit;
class QLabel;

namespace tq {

class VbkSendWindow : public kit::Window {
    Q_OBJECT
public:
    VbkSendWindow(cEXD& exd, int32_t formId, QWidget* parent = nullptr);

    // False when the form could not be read (the window is then not shown).
    bool opened() const { return opened_; }
    void refresh();
    void setDate(int32_t date);
    // "Дальше" on the selected file; the window closes when the send succeeded.
    int next();

    ExdVbkSend& send() { return send_; }
    kit::ListView& files() const { return *files_; }
    kit::ListView& trace() const { return *trace_; }
    QString weekdayText() const;

protected:
    void done(int r) override;

private:
    ExdVbkSend send_;
    bool opened_ = false;
    QDateEdit* date_ = nullptr;
    QLabel* weekday_ = nullptr;
    kit::ListView* files_ = nullptr;
    kit::ListView* trace_ = nullptr;
};

// cEXD.mVBK_SendWindow: modal; 0 when it closed, EXD_NOT_AVAILABLE when the form is unknown.
int vbkSendWindow(cEXD& exd, int32_t formId);

} // namespace tq
