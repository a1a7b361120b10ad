// Outgoing messages handed to the transport: the XML copy in the day folder, the transport
// envelope built by the transport-server facade and its copy in the client's outgoing mailbox
// (route "2"), or the copy in the gateway's input folder (route "4"); the start of the
// transport client; the envelope rows of a message's history; section "CBR" of the settings.
//
// A creation succeeds only when every step it was asked for succeeded. Every name it will
// write is checked before anything is written, and nothing is written over an existing file.
// When a later step fails before the message reached a client's folder, the files this call
// wrote are taken away again, so the message can be sent anew. The transport client runs
// from its folder with an argument vector; a mailbox code that is not a plain name is
// refused and logged.
#pragma once

#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct NewMessagePreview;
struct tqHistoryRow;

class TransportOut {
public:
    explicit TransportOut(cUFEBC& u);

    // ---- Names of one outgoing message ------------------------------------------------------
    // a_t_dnnnnnnnnn.ed (the LegacyTransportFileName).
    static std::string transportFileName(std::string_view author, std::string_view type,
                                         int32_t edNo, int32_t edDate);
    // a_t_nnnnnnnnn.xml
    static std::string xmlCopyName(std::string_view author, std::string_view type, int32_t edNo);
    // a_t_nnnnnnnnn.ed, or .sig when the envelope is not encrypted.
    static std::string envelopeFileName(std::string_view author, std::string_view type,
                                        int32_t edNo, bool skipEncrypt);
    // The client's outgoing mailbox path of a file name (SZASTRASVKPATH, SZASTRASVKCODE; the
    // transport server's mailbox SvkLink::kOutbox with transport "2").
    std::string mailboxPath(std::string_view fileName) const;

    // ---- Creation ---------------------------------------------------------------------------
    // Shows the preview (unless FENCENV_SKIPPREVIEW), writes the XML copy and hands the text on
    // by the client choice. 1 when every step asked for succeeded (the caller's EDNo is then
    // one less), else 0. `written` lists the files this call left behind.
    int mCreateNewMessage(std::string& text, std::string_view ka, int wait, int runTransport,
                          int32_t& edNo, int32_t edDate, std::string_view edAuthor,
                          std::string_view typeName);
    // Starts the transport client: always -1 (the Part's contract); `started` tells the
    // caller whether the client ran and ended well (exit code 0, or started when not waited).
    // With the transport server ("2") the mailbox is handed to the workplace's connection.
    int mTransportNotSupported(int wait, bool* started = nullptr);
    // The workplace's button: 0 after a run, -1 after a settings message (with the transport
    // server: 0 when the mailbox was handed to the connection, -1 without one).
    int mRunTransportClient();
    // The envelope rows of a message's history; 0.
    int mHistoryAdd_Envelope(const gEDRef& ref, std::vector<tqHistoryRow>& history);
    // Section "CBR" of the settings file into GCLIENTINFO; 0 (-99 when the object cannot be
    // initialised).
    int mReadUARMConfig();
    // Shorthands of the transport-server facade: -1 (the reset: 0) when there is none.
    // The client's flag that no transport acknowledgement is requested, 0 or 1.
    int mSVK_GetNoAckRequest();
    // Sets the flag; the former value.
    int mSVK_SetNoAckRequest(int32_t value);
    // Releases the client's cryptographic contexts. 0.
    int mSVK_ResetContexts();
    // A new message of the message creators: mCreateNewMessage without an authentication code,
    // no wait, no client start.
    int mNewMessageFile(std::string& text, int32_t& edNo, int32_t edDate, std::string_view edAuthor,
                        std::string_view typeName);
    // The folder `name` of "Config/Directories" of the gateway's configuration, with a
    // trailing separator: 0 found, 253 not found, 254 file missing, 255 no file set.
    int mGetUARMFolder(std::string_view name, std::string& out);

    std::vector<std::string> written; // files the last creation wrote: the day copy, then the rest in order

private:
    int save(NewMessagePreview& p, std::string_view ka, int wait, int runTransport, int32_t edNo,
             int32_t edDate, std::string_view author, std::string_view type,
             std::string_view transportName);
    int envelope(NewMessagePreview& p, std::string_view ka, int wait, int runTransport,
                 int32_t edNo, int32_t edDate, std::string_view author, std::string_view type,
                 std::string_view transportName);
    int gateway(const NewMessagePreview& p);
    bool checkClientSettings();
    // An envelope is made with the key profile chosen in "Ключ:"; without one the operator is
    // told where profiles are made and chosen, once, and nothing is written.
    bool keyProfileChosen();
    void rollback();
    // Writes a new file whole (temporary, synced, renamed, folder synced); false when the name
    // is taken or the write fails.
    static bool placeNew(const std::string& path, std::string_view data);
    cUFEBC& u_;
};

} // namespace tq
