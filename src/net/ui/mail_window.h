// The mail agent window of a mail run: the status line, the trace of the dialogue with the
// server in its colours, and "Прервать" (the operator's abort), which becomes "Закрыть" when
// the window stays open after the run.
//
// The run lives on another thread: the window shows copies of its status and trace handed
// over by the net windows' binding, and the abort reaches the run through cSMTP::mAbort.
#pragma once

#include "net/mail/mail_trace.h"
#include "platform/ui/kit.h"

#include <functional>
#include <string_view>

class QLabel;
class QPushButton;

namespace tq {

class cSMTP;

class MailWindow : public kit::Window {
    Q_OBJECT
public:
    // flags: the run's (bit 0 no trace list).
    MailWindow(cSMTP* smtp, uint32_t flags, QWidget* parent = nullptr);

    void setStatus(std::string_view line);
    void addTrace(const MailTrace& row);
    // The run ended and the window stays: "Закрыть" lets `closed` go on.
    void keepOpen(std::function<void()> closed);
    // The run is over: no call into it from here on.
    void detach();

    QString status() const;
    kit::ListView& trace() const { return *trace_; }
    const Queue<MailTrace>& traceRows() const { return rows_; }
    QPushButton* button() const { return button_; }

    // The button: the abort while the run goes on, the close once it stays open.
    void press();

protected:
    void reject() override;

private:
    cSMTP* smtp_;
    Queue<MailTrace> rows_;
    QLabel* status_ = nullptr;
    kit::ListView* trace_ = nullptr;
    QPushButton* button_ = nullptr;
    std::function<void()> closed_;
};

} // namespace tq
