// SvkLinkObserver: what follows the transport-server client's connection in the workplace
// (its exchange tab). The client calls it on its own thread whenever the connection's state
// changes; a window marshals the call to its GUI thread itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// One message the transport server holds for the bank, as its list names it.
struct SvkListedMessage {
    std::string INSTANCEID;
    std::string RECEIVETIME;
    std::string MESSAGEFORMAT;
    std::string PRIORITY;
    std::string LEGACYTRANSPORTFILENAME;
};

// The transport server's answer to one file sent to it: the file, the status code (0 when the
// file never went out), the identifier and time the server gave the message, and the state as
// the operator reads it.
struct SvkSentMessage {
    std::string SZFILE;
    int32_t LRETCODE = 0;
    int32_t LSIZE = 0;
    std::string INSTANCEID;
    std::string RECEIVETIME;
    std::string SZSTATUS;
};

class SvkLinkObserver {
public:
    virtual ~SvkLinkObserver() = default;
    // The state (0 not connected), its text, the connect button's text and tip, and whether
    // the connection choice may be changed now.
    virtual void connectStatus(int32_t status, std::string_view text, std::string_view button,
                               std::string_view tip, bool choiceEnabled) = 0;
    // The client wants cISVK.mSend(1) called back after `hundredths` of a second: the window
    // arms its one-shot timer (the call may come from any thread; the call back is made on the
    // window's thread, and only for a period of 30). False when the observer keeps no timer:
    // the client then uses its own.
    virtual bool armTimer(int32_t hundredths) {
        (void)hundredths;
        return false;
    }
    // The server's answer to the client's list request after connecting: the messages it holds
    // for the bank (the call comes from the client's thread; an empty list is an answer too).
    virtual void messagesListed(const std::vector<SvkListedMessage>& items) { (void)items; }
    // The server's answer to a file sent to it (from the client's thread).
    virtual void messageSent(const SvkSentMessage& sent) { (void)sent; }
};

} // namespace tq
