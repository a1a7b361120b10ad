// GCB_SVK: how a window of the payment-system half attaches itself to the transport-server
// client. The caller fills it; the client keeps a copy while the window is attached and gives
// it back on detach.
//
// HCLIENTWND (and HWND, which may be the same) is the handle of the caller's SocketWindow:
// the socket events and the client's timer arrive there, on the caller's thread, while the
// caller runs that window's loop.
#pragma once

#include "net/svk/connection_entry.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/socket_window.h"

#include <cstdint>
#include <functional>

namespace tq {

class SvkConnectionView;

struct GCB_SVK {
    int32_t FINIT = 0;
    void* PTR = nullptr;                  // the caller's object (not used by the client)
    SvkConnectionView* PWINDOW = nullptr; // every status display targets it
    intptr_t HCLIENTWND = 0;
    SocketWindow::Proc SAVECLIENTWNDPROC = nullptr;
    intptr_t HWND = 0;
    SocketWindow::Proc SAVEWNDPROC = nullptr;
    int32_t* PID_CONNECTION = nullptr; // the chosen entry's ID_CONNECTION
    int32_t* PLCONNECTSTATUS = nullptr;
    cstring<81>* PSZCONNECTSTATUS = nullptr;
    int32_t EID_LINE = 0;
    int32_t ESZCONNECTSTATUS = 0;
    int32_t EBCONNECT = 0;
    int32_t ESZREMOTEIPSTR = 0, ESZLOCALIPSTR = 0, ESLOCALPORT = 0, ESREMOTEPORT = 0;
    Queue<gConnection>* PQCONNECTIONS = nullptr;
    int32_t NEXTSTATUS = 0;
    // The attached window's one-shot timer: armed for the given hundredths of a second, after
    // which the window calls cISVK.mSend(1) back. False (or unset) when the window keeps no
    // timer: the client arms the timer of its socket window (HWND) then.
    std::function<bool(int32_t)> ARMTIMER;
};

} // namespace tq
