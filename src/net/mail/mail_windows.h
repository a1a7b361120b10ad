// The windows of a mail run, as the mail client reaches them: the mail window (status
// line, trace, the operator's abort) and the error window after a failed run. The program
// binds them at start-up (MailWindows::bind); without a binding a run is headless
// (nothing is shown, the result and the error queue tell the caller everything).
//
// A run calls these on its own thread (the caller's); an implementation that shows windows
// on another thread copies what it shows. The cSMTP given stays valid from
// mailWindowOpened until mailWindowClosed returns, and mAbort is the one call into it that
// another thread may make in between.
#pragma once

#include "net/mail/error_report_row.h"
#include "platform/bound_windows.h"
#include "platform/queue.h"

namespace tq {

class cSMTP;

class MailWindows : public BoundWindows<MailWindows> {
public:
    virtual ~MailWindows() = default;
    // The run's window opened (P_FLAG: bit 0 no trace, bit 1 hidden, bit 31 keep open).
    virtual void mailWindowOpened(cSMTP& smtp) {}
    virtual void mailStatusChanged(const cSMTP& smtp) {}
    virtual void mailTraceAdded(const cSMTP& smtp) {}
    // The run ended and the window is asked to stay open: returns when the operator
    // closes it.
    virtual void mailWindowKeptOpen(cSMTP& smtp) {}
    // The run is over and its window goes: no call into `smtp` may follow.
    virtual void mailWindowClosed(cSMTP& smtp) {}
    // "Ошибки почтового агента": returns when the operator closes it.
    virtual void mailErrorWindow(const Queue<ErrorReportRow>& rows) {}
};

} // namespace tq
