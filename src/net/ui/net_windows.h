// The windows of the network library: the mail agent window of a mail run and the error
// window after a failed run, bound to the mail client (MailWindows::bind) by
// setupNetWindows(), the one entry point the program calls, once, at start-up. Unbound, a
// mail run shows nothing. Tests bind their own implementation, or call this function to get
// the real windows.
//
// A mail run occupies its caller's thread until it ends; callers run it on a worker
// (platform/ui/workers.h). The mail window lives on the GUI thread meanwhile, shows what the
// run reports, and hands the operator's abort to the run (cSMTP::mAbort).
#pragma once

namespace tq {

void setupNetWindows();

} // namespace tq
