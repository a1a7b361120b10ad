// IsvkFacade: what the UFEBS object asks of the transport-server client cISVK. The client
// lives in a library of its own; the workplace starts it and hands it to the object
// (PCISVK). Until then every caller gets the result it gives for a missing facade.
#pragma once

#include "platform/queue.h"
#include "ufebs/core/isvk_key_set.h"
#include "ufebs/core/ufebs_log.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

struct gCB_SVK;
struct tqSvkConnection;

// The DocInfo handed with a new transport envelope (command 14).
struct IsvkDocInfo {
    std::string DOCFORMAT = "1";
    std::string DOCTYPE; // the message's type name ("ED243")
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    std::string EDAUTHOR;
    int32_t FSKIPENCRYPT = 0; // a signature envelope only, not encrypted
    std::string SZKA;         // the authentication code carried, "" none
};

// The signature information of a protection or authentication code (commands 36 and 41) and
// what the certificate window shows of it (command 42).
struct IsvkSignedInfo {
    int32_t SIGNED_INFO_RESULT_TYPE = 0;
    int32_t SIGNED_INFO_RESULT_SIGN_NUM = 0; // signatures in the code
    int32_t SIGNED_INFO_RESULT_TIME = 0;     // date of signing
    int32_t SIGNED_INFO_RESULT_TIME_T = 0;   // time of signing
    struct {
        std::string SZSERIE, SZSERIALNUMBER, KEYID, SZISSUER, SZSUBJECT, SZALGORITHM;
        struct {
            std::string SZSURNAME, SZORGANIZATIONNAME, SZDESCRIPTION;
        } GISSUERALTNAME;
    } GCERTDATA;
    // The client's own record of the information, for its certificate window; empty when the
    // group was filled elsewhere.
    std::shared_ptr<const void> native;
};

class IsvkFacade {
public:
    virtual ~IsvkFacade() = default;
    // Commands 25 and 24: the eight workstation (АРМ) numbers of the client - sender and
    // receiver on the working and the test stand, then the same four of the reserve solution -
    // read or written (up to two characters each). The client's result; -1 when it cannot.
    virtual int getARMNumbers(std::array<std::string, 8>& out) {
        (void)out;
        return -1;
    }
    virtual int setARMNumbers(const std::array<std::string, 8>& numbers) {
        (void)numbers;
        return -1;
    }
    // Command 19: a Base64 text decoded; false when the client cannot decode it.
    virtual bool base64Decode(std::string_view text, std::string& out) = 0;
    // Command 18: bytes encoded as Base64 by the client's encoder; false when the client cannot
    // encode them (the caller then encodes with the common library).
    virtual bool base64Encode(std::string_view bytes, std::string& out) {
        (void)bytes;
        out.clear();
        return false;
    }
    // Command 22: the bank's BIC; 1 kept, 0 blank.
    virtual int setBic(std::string_view bic) = 0;
    // Command 38: the protection code (Base64) of a text; 1 written, 0 failed, -1 the client
    // could not be started.
    virtual int createZK(std::string_view text, std::string& code, int32_t test,
                         int32_t profile) = 0;
    // Command 37: checks the protection code (Base64) of a text with a key-set profile: 1 valid,
    // 0 not, below 0 when no check could be made (-1: the client cannot check codes).
    virtual int checkZK(std::string_view text, std::string_view code, int32_t profile) {
        (void)text, (void)code, (void)profile;
        return -1;
    }
    // Commands 36 and 41: the signature information of a protection code (36) or of an
    // authentication code (41) in that code's key context; 0 filled, -1 the client cannot.
    virtual int signedInfoZK(std::string_view code, int32_t profile, IsvkSignedInfo& info) {
        (void)code, (void)profile, (void)info;
        return -1;
    }
    virtual int signedInfoKA(std::string_view code, int32_t profile, IsvkSignedInfo& info) {
        (void)code, (void)profile, (void)info;
        return -1;
    }
    // Command 42: the client's certificate window for filled information; 0 shown, -1 the
    // client cannot show it.
    virtual int showSignedInfo(const IsvkSignedInfo& info) {
        (void)info;
        return -1;
    }
    // Command 39: the VZ value of a key-set profile (0 unknown).
    virtual int profileVZ(int32_t profile) = 0;
    // Command 1: the client's key-set profiles as its list holds them now (read from its file
    // while the list is empty), warnings of its last expiry check included. 0, -1 when the
    // client cannot say.
    virtual int keySetProfiles(Queue<tqKeySetProfile>& out) {
        out.free();
        return -1;
    }
    // Commands 2, 3 and 4: the client's profile window adds a profile (`pos` the selected
    // profile's position, 0 none: an empty record), changes or deletes the profile at `pos`
    // (1-based). The client's result (-1 for a position it does not hold); -1 when it cannot.
    virtual int addKeySetProfile(std::size_t pos) {
        (void)pos;
        return -1;
    }
    virtual int changeKeySetProfile(std::size_t pos) {
        (void)pos;
        return -1;
    }
    virtual int deleteKeySetProfile(std::size_t pos) {
        (void)pos;
        return -1;
    }
    // The client's own tests: `test` runs test `number` (3 the HTTP digest check, 4 the WinInet
    // test client; both open windows of their own), `testED999` command 89, the probe message
    // sent through the server. The client's result; -1 when there is no client.
    virtual int test(int32_t number) {
        (void)number;
        return -1;
    }
    virtual int testED999() { return -1; }
    // Commands 15 and 16: the client's two reserve-solution flags (production, test contour),
    // read, and written with the client's settings saved; 0 done, -1 no client.
    virtual int reserveFlags(int32_t& rr, int32_t& rrTest) {
        (void)rr;
        (void)rrTest;
        return -1;
    }
    virtual int setReserveFlags(int32_t rr, int32_t rrTest) {
        (void)rr;
        (void)rrTest;
        return -1;
    }
    // Command 33: the bank's SWIFT BIC of the client's settings (up to 14 characters); 0 with
    // the text, -1 when the client cannot say.
    virtual int swiftBic(std::string& out) {
        (void)out;
        return -1;
    }
    // Command 40: checks the authentication code (KA, Base64) of a text with a key set;
    // 1 verified, 0 not (a client that cannot check answers 0).
    virtual int checkKA(std::string_view text, std::string_view ka, int32_t keySet) {
        (void)text, (void)ka, (void)keySet;
        return 0;
    }
    // Command 14: the signed and encrypted transport envelope of `data`, named `name`, for a
    // key-set profile (`test`: the test circuit). 0 with the envelope, else the client's code;
    // `trace` gets the lines the client logged meanwhile (command 27). A client that cannot
    // build envelopes answers -1.
    virtual int createEnvelope(std::string_view name, int32_t profile, int32_t test,
                               const IsvkDocInfo& doc, std::string_view data, std::string& envelope,
                               std::string& trace) {
        (void)name, (void)profile, (void)test, (void)doc, (void)data, (void)trace;
        envelope.clear();
        return -1;
    }
    // Commands 31 and 30: the SED address set - the receiver's workstation number on the
    // production and on the test stand, the receiver's UIS and the key's OID, in this order.
    // Reading answers the client's result (1 read) or -1 when the client cannot say; a blank
    // value written leaves the client's own as it was.
    virtual int sedAddress(std::vector<std::string>& out) {
        out.clear();
        return -1;
    }
    virtual int setSedAddress(const std::vector<std::string>& values) {
        (void)values;
        return -1;
    }
    // Commands 33 and 32: the message centre's (SPFS) address set - the receiver's workstation
    // number on the production and on the test stand, the receiver's UIS, the key's OID, the
    // SWIFT BIC, the sender's workstation number on the production and on the test stand.
    virtual int cosAddress(std::vector<std::string>& out) {
        out.clear();
        return -1;
    }
    virtual int setCosAddress(const std::vector<std::string>& values) {
        (void)values;
        return -1;
    }
    // Command 29: releases the client's crypto contexts, so the next call takes the keys afresh.
    virtual void resetContexts() {}
    // Commands 21 and 20: the client's flag that no transport acknowledgement is requested
    // (0 or 1); setting it answers the former value. -1 when the client cannot say.
    virtual int getNoAckRequest() { return -1; }
    virtual int setNoAckRequest(int32_t value) {
        (void)value;
        return -1;
    }
    // Command 13: opens a received transport file with a key-set profile. 0 with the kind (1:
    // the envelope's object, decrypted, checked and unpacked, in `buffer`; 2: a transport
    // acknowledgement without an object, its result text in `buffer`), else the client's
    // code; `errors` gets the texts the client reported (command 27). A client that cannot
    // open transport files answers -1.
    virtual int openTransportFile(std::string_view path, int32_t profile, int32_t& kind,
                                  std::string& buffer, std::string& errors) {
        (void)path, (void)profile, (void)errors;
        kind = 0;
        buffer.clear();
        return -1;
    }

    // ---- Transport files and the server connection (the exchange tab of the workplace) ----
    // Command 11: a transport file shown in the client's own window; returns when closed. A
    // client that cannot show one answers -1.
    virtual int showTransportFile(std::string_view path, int32_t profile) {
        (void)path, (void)profile;
        return -1;
    }
    // Mode 1 (once until detached): the client follows the group - it writes the connection's
    // state into the group's fields and reports it to the group's observer; mode 2 closes the
    // connection and lets the group go.
    virtual int attachConnection(gCB_SVK& group, int32_t mode) {
        (void)group, (void)mode;
        return -1;
    }
    // The connect step of the attached group's connection.
    virtual int connect() { return -1; }
    // cISVK.mSend: with 1 the client sends its next queued request (on the connection's own
    // thread). 0, or -1 when there is no attached connection to send on.
    virtual int send(int32_t mode) {
        (void)mode;
        return -1;
    }
    // The files go to the transport server one after another over the attached connection
    // (sent at once when it is connected, else when it connects), and the server's list is
    // asked for after them; each answer reaches the group's observer (messageSent). A file
    // handed over before on the connection is not sent again while it stands unchanged where
    // it stood, unless the server refused it. The number of files taken, or -1 when there is
    // no attached connection.
    virtual int upload(const std::vector<std::string>& paths) {
        (void)paths;
        return -1;
    }
    // Command 8: the HTTP user name of the transport server (0), -1 when the client cannot say.
    virtual int httpUser(std::string& user) {
        (void)user;
        return -1;
    }
    // Command 8 then 10: the HTTP user name and password handed over and the client's settings
    // saved (the password goes to the secrets file only). 0, or -1 when the client cannot.
    virtual int setHttpLogin(std::string_view user, std::string_view password) {
        (void)user, (void)password;
        return -1;
    }
    // The client's connection window over the list (1 add, 2 change, 3 delete, 4 view): 1
    // when the operator confirmed and the list changed, else 0.
    virtual int editConnection(Queue<tqSvkConnection>& list, tqSvkConnection& current,
                               int32_t mode) {
        (void)list, (void)current, (void)mode;
        return 0;
    }
    // Command 17: the client's trace lines (date, time, level and text as the client wrote
    // them; a level other than 0 is an error line) handed to `sink`, on the thread the client
    // traced on - its connection's, or the caller's -, one at a time and in order. An empty
    // sink lets go; once that has returned the old sink is not running and is never called
    // again. 0, or -1 when the client cannot trace.
    using TraceSink = std::function<void(const tqUfebsLog& line)>;
    virtual int setTraceSink(TraceSink sink) {
        (void)sink;
        return -1;
    }
};

// How the UFEBS object gets its facade: the program registers a maker once at start-up (the
// transport-server client lives in a library the UFEBS core does not depend on); the object
// makes its facade with it on initialisation, handing over its settings file. Without a maker
// the object has no facade. Returns the previous maker.
using IsvkFacadeMaker = std::function<std::unique_ptr<IsvkFacade>(std::string_view iniFile)>;
IsvkFacadeMaker registerIsvkFacade(IsvkFacadeMaker maker);
// A facade from the registered maker; null when none is registered.
std::unique_ptr<IsvkFacade> makeIsvkFacade(std::string_view iniFile);

} // namespace tq
