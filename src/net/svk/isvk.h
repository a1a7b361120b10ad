// cISVK: the command facade through which the payment-system half reaches the transport-server
// client. It creates the client on first use, hands every numbered command to the client's
// dispatcher and forwards the connection and test entries.
#pragma once

#include "net/svk/connection_entry.h"
#include "net/svk/gcb_svk.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace tq {

class cSVK;

// What command 27 registers (argument 1 points to one; arguments 2 and 3 are the caller's date
// and time fields): `text` writes the log text into the caller's text field, `add` appends the
// caller's record to its queue.
struct IsvkLog {
    std::function<void()> add;
    std::function<void(std::string_view)> text;
};

class cISVK {
public:
    cISVK();
    ~cISVK();
    cISVK(const cISVK&) = delete;
    cISVK& operator=(const cISVK&) = delete;

    int mInit(int32_t flags);
    // -1 without a client; otherwise the dispatcher's result for the command.
    int mGetData(int32_t command, intptr_t a1 = 0, intptr_t a2 = 0, intptr_t a3 = 0,
                 intptr_t a4 = 0, intptr_t a5 = 0, intptr_t a6 = 0, intptr_t a7 = 0,
                 intptr_t a8 = 0);
    int mEditConnection(Queue<gConnection>& q, gConnection& current, int32_t mode);
    int mConnect();
    int mSVKWindow(GCB_SVK& group, int32_t mode);
    int mSend(int32_t mode);
    int mTest(int32_t mode);
    int mKill();
    // The HTTP user name and password of the transport server (the password never leaves the
    // client once set); -1 without a client.
    int mSetHttpCredentials(std::string_view user, std::string_view password);

    std::unique_ptr<cSVK> PTR;
    uint8_t INIT = 0;
    cstring<255> INIFILE;
};

} // namespace tq
