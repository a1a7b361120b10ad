// cSVK: the client of the Bank of Russia transport server. One object holds the bank's
// logical addresses, the key-set profiles, the crypto contexts, the connection and HTTP
// state, and the utility objects these need. The payment-system half reaches it only through
// the command facade cISVK.
//
// The client has no thread of its own: the connection and its HTTP exchange run on the thread
// of the window attached to it (GCB_SVK), driven by that window's socket messages.
//
// Settings: section "SVK" of INIFILE ("zn_svk.ini" when empty). The HTTP password is never
// written there: it lives in the secrets file beside the settings file (mode 0600).
//
// The key-set profiles, crypto contexts, envelopes and certificate windows keep their state in
// the fields below; their record types belong to those modules (gSPKIProfile is defined with
// the profile list), so the profile list is owned through a deleter that module installs.
#pragma once

#include "common/tqxml.h"
#include "net/svk/connection_entry.h"
#include "net/svk/gcb_svk.h"
#include "net/svk/http_reply_parser.h"
#include "net/svk/svk_http_state.h"
#include "net/svk/svk_key_records.h"
#include "net/svk/svk_records.h"
#include "net/svk/svk_test_server_records.h"
#include "platform/crypto/signatura_api.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tq {

class tcIO;
class cSPKI1;
class cXML;
class cXLS;
class cRPCRT4;
class cZLibwAPI;
class cIPServer;
class cMD5;
class cCrypt32;
class cWS;
class cRAS;
class cMIB;
class cDBF;
class cWinInet;
class tcWBotho;
class cSignatura;

// A list owned through the deleter of the module that defines its record type.
template <class T> using SvkOwned = std::unique_ptr<T, void (*)(T*)>;

class cSVK {
public:
    cSVK();
    ~cSVK();
    cSVK(const cSVK&) = delete;
    cSVK& operator=(const cSVK&) = delete;

    // ---- Object ---------------------------------------------------------------------------
    // 0; -4 the Winsock binding cannot initialise; -5 Windows Sockets do not start.
    int mInit(int32_t flags = 0);
    int mKill();
    int mLoadSettings();
    int mSaveSettings();
    // The secrets file beside INIFILE ("TQ_EXD.secrets").
    std::string mSecretsFile() const;

    // ---- Trace and log ----------------------------------------------------------------------
    void mTrace(int32_t level, std::string_view text);
    int mAddLog(std::string_view text); // always -1
    // Command 17: the caller's trace and error queues (nullptr unregisters).
    int mSetTraceQueues(Queue<gSVKTrace>* trace, Queue<gSVKTrace>* error);
    // Command 17 for a caller whose lists live on another thread: each trace line is handed to
    // `sink` as the queues would get it (`error`: the error queue's line too), on the thread
    // that traced, one line at a time and in order. An empty sink unregisters; once that has
    // returned, the old sink is not running and is never called again.
    using TraceSink = std::function<void(const gSVKTrace& line, bool error)>;
    int mSetTraceSink(TraceSink sink);
    // Command 27: the caller's log list. `add` adds the caller's current record to its queue
    // after the client wrote the date, time and text through the three references.
    int mSetLog(std::function<void()> add, int32_t* date, int32_t* time,
                std::function<void(std::string_view)> text);

    // ---- Settings commands (8, 15, 16, 22 to 25, 30 to 35)
    // --------------------------------------- Command 8, as a typed pair: the HTTP user name and
    // password the payment-system side supplies after each start. The password stays in memory and
    // the secrets file only.
    int mSetHttpCredentials(std::string_view user, std::string_view password);
    std::string mHttpUser() const { return SZHTTP_USER.str(); }
    bool mHasHttpPassword() const { return !SZHTTP_PASS.empty(); }
    int mGetRR(int32_t* rr, int32_t* rrTest);             // 15
    int mSetRR(const int32_t* rr, const int32_t* rrTest); // 16
    int mSetBIC(const char* bic);                         // 22
    int mGetBIC(char* out, std::size_t size);             // 23
    int mSetNodes(const char* const texts[8]);            // 24
    int mGetNodes(char* const out[8], std::size_t size);  // 25
    int mSetSED(const char* const texts[4]);              // 30
    int mGetSED(char* const out[4], std::size_t size);    // 31
    int mSetCOS(const char* const texts[7]);              // 32
    int mGetCOS(char* const out[7], std::size_t size);    // 33
    int mSetPKCS7(const int32_t* value, int32_t test);    // 34
    int mGetPKCS7(int32_t* value, int32_t test);          // 35

    // ---- HTTP client --------------------------------------------------------------------------
    int mStartTasks();
    int mAddTask(int32_t task, int32_t priority, std::string_view path = {});
    int mRunTask();
    int mTask_GetVersion(const gHTTP_HeaderResponse* previous);
    int mTask_GetList_All(const gHTTP_HeaderResponse* previous);
    int mTask_GetPage(const gHTTP_HeaderResponse* previous);
    // Task 4: the file named by the task goes to the server ("Main.aspx?Method=Upload", the
    // file's bytes as the body, its name as the query's FileName); GSENT holds the answer.
    int mTask_Upload(const gHTTP_HeaderResponse* previous);
    int mHTTP_Authorization(gHTTP_HeaderResponse& response, std::string& value);
    int mSend(int32_t action);
    int mSendNext();
    int mReadNext();
    int mHTTP_Reset();
    int mHTTP_ReplyComplete();
    int HTTP_HandleServerReply(gHTTP_HeaderResponse& response);
    int HandleReplyOn_Task_GetVersion(gHTTP_HeaderResponse& response);
    int HandleReplyOn_Task_GetList_All(gHTTP_HeaderResponse& response);
    int HandleReplyOn_Task_GetPage(gHTTP_HeaderResponse& response);
    int HandleReplyOn_Task_Upload(gHTTP_HeaderResponse& response);
    // A file larger than this is not sent (the server's own limit is a setting of its own).
    static constexpr int64_t kMaxUpload = 16 * 1024 * 1024;
    // Reply documents.
    static int mXML_ParseVersion(std::string_view text, cstring<31>& out);
    static int mXML_ParseList(std::string_view text, gMessageList& out);

    // ---- Connection -----------------------------------------------------------------------------
    int mSVKWindow(tq::GCB_SVK& group, int32_t mode);
    int mConnect();
    int mCloseSocket();
    int mShowConnectStatus();
    int mTCP_GetNames();
    int mTCP_Connect(int32_t report, uint16_t localPort);
    int mOpenConnection();
    int ConnectionUp();
    int Connecting();
    int mGetConnectionParams(int32_t id, gConnectParams& params);
    int mLoadWinSock();
    int mErrorBox(int32_t code, std::string_view text);
    // The connection-entry window on the current record of the caller's list; 1 confirmed,
    // 0 cancelled, -99 the client cannot initialise.
    int mEditConnection(Queue<gConnection>& q, gConnection& current, int32_t mode);
    // A new entry's identifier: one above the largest in the list.
    static int32_t mNewConnectionID(const Queue<gConnection>& q);
    // The window procedures installed on the attached window.
    static intptr_t CallBack_mSVKTCPClient(intptr_t hwnd, uint32_t msg, intptr_t wParam,
                                           intptr_t lParam);

    // ---- Tests and the test server --------------------------------------------------------------
    int mTest(int32_t number);
    int mTestSignaturaContext();
    // Starts the test transport server on a port of 127.0.0.1 (0: a free one); returns the
    // port served, 0 when it could not listen.
    uint16_t mStartTestServer(uint16_t port);
    void mLoadTestServerSettings();
    // The test server's connection procedure and its parts.
    int32_t mSVK_TCPServer(cIPServer& server, intptr_t socket);
    static void mSVK_TCPServer_GetNames(cWS& ws, intptr_t socket, gSVKAddr& local,
                                        gSVKAddr& remote);
    int mSVK_TCPServer_Receive(cWS& ws, gSVKTCPServer& c, std::string_view block);
    int mSVK_TCPServer_ParseRequest(std::string_view text, gHTTP_Header& h,
                                    std::size_t& bodyLength);
    int mSVK_TCPServer_Reply(cWS& ws, gSVKTCPServer& c);
    int mSVK_TCPServer_Send(cWS& ws, gSVKTCPServer& c, std::string_view reply);
    bool mSVK_TCPServer_Authorized(const gSVKTCPServer& c);
    bool mSVK_TCPServer_AnswerMatches(const gSVKTCPServer& c);
    int mSVK_TCPServer_Challenge(gSVKTCPServer& c);
    std::string mSVK_TCPServer_Reply401(gSVKTCPServer& c);
    std::string mSVK_TCPServer_Page(const gHTTP_Header& h, int& code);
    // A file sent to the server (POST "Main.aspx?Method=Upload&FileName=..."): kept in
    // SZTEST_UPLOAD_FOLDER under a name of the server's making; the answer names the message.
    std::string mSVK_TCPServer_Upload(gSVKTCPServer& c, int& code);
    static bool mSVK_TCPServer_IsUpload(const gHTTP_Header& h);
    int mFillDateTemplate(std::string_view mask, int32_t date, std::string& out);

    // ---- Command dispatcher (the facade's numbered commands) ---------------------------------
    // Arguments are the caller's numbers and addresses as each command says; a command that
    // writes a text into a caller's buffer writes at most the width of the field it copies.
    int mGetData(int32_t command, intptr_t a1 = 0, intptr_t a2 = 0, intptr_t a3 = 0,
                 intptr_t a4 = 0, intptr_t a5 = 0, intptr_t a6 = 0, intptr_t a7 = 0,
                 intptr_t a8 = 0);
    // Command 26: a new GUID as 32 upper-case hex digits, last byte first; empty on failure.
    std::string mNewGUID();

    // ---- Key-set profiles -----------------------------------------------------------------------
    int mLoadProfiles(int32_t reload);
    int mSaveProfiles();
    int mProfilesDbf2Xml(std::string_view dbf, std::string_view xml);
    // The profile window on list position `pos` (mode 1 add, 2 change, 3 delete).
    int mProfileWindow(int32_t mode, std::size_t pos);
    int mCheckExpiringKeys();
    int32_t mProfileVZ(int32_t id); // command 39
    gSPKIProfile* mFindProfile(int32_t id);
    Queue<gSPKIProfile>& profiles();
    // What the profile window works with: the record it opens on, the refusal text of its OK
    // (empty when accepted) and the change it makes on accept.
    gSPKIProfile profileForWindow(int32_t mode, std::size_t pos);
    static std::string profileCheck(const gSPKIProfile& rec);
    int applyProfile(int32_t mode, std::size_t pos, const gSPKIProfile& rec);
    int32_t newProfileId();
    static std::string profilesText(const Queue<gSPKIProfile>& list);
    static int profilesFromTags(const tqXML& q, Queue<gSPKIProfile>& out);

    // ---- Crypto contexts
    // --------------------------------------------------------------------------
    int32_t mCreate_hCtx(int32_t id);
    int32_t mCreate_hCtx_ZK(int32_t id);
    int32_t mCreate_hCtx_KA(int32_t id);
    int32_t mCreate_hCtx_Crypt(int32_t id);
    int32_t mCreate_hCtx_Decrypt(int32_t id);
    int mFree_hCtx();
    int mOpenCtxByPath(Queue<QSPKI_CERTLIST>& list, int32_t& ctx, uint32_t flag,
                       std::string_view gdbm, std::string_view pse);

    // ---- Protection and authentication codes
    // ------------------------------------------------------
    int mSignZK(std::string_view text, std::string& code, int32_t profile, int32_t test);
    // 1 verified, 0 not verified (or no code), -1 no check could be made (no profile, context
    // or library).
    int mCheckZK(std::string_view text, std::string_view code, int32_t profile);
    int mCheckKA(std::string_view text, std::string_view code, int32_t profile);
    int mSignedInfoZK(std::string_view code, int32_t profile, GSIGNED_INFO& info);
    int mSignedInfoKA(std::string_view code, int32_t profile, GSIGNED_INFO& info);
    int mViewSignerCert(const GSIGNED_INFO& info);
    int mEncryptedInfoText(const spki::EncryptedInfoResult& info, std::string& out,
                           std::size_t size);

    // ---- Transport envelopes
    // ------------------------------------------------------------------------ Command 14: contexts
    // chosen for the document type, then the envelope. The envelope text goes to `out` (untouched
    // on failure).
    int mCreateEnvelope(std::string_view name, int32_t profile, std::string_view message,
                        const GDOCINFO& doc, int32_t test, std::string& out);
    int mCreateEnvelope_hCtx(std::string_view name, int32_t ctxKA, int32_t test,
                             const GDOCINFO& doc, std::string& out, std::string_view source,
                             int32_t ctxCrypt);
    int mCompress2(std::string& data);
    int mSetSign64(int32_t ctx, const void* data, int32_t length, int32_t pkcs7, std::string& out);
    // Encrypts `data` in place for the recipients of the addressee kind: 0 or the library's code.
    int32_t mSignatura_Encrypt_viaFindCert(int32_t ctx, std::string& data, int32_t pkcs7,
                                           int32_t kind);
    int mTestED999(); // command 89
    // Command 13: 0 and the outputs, or -1.
    struct IncomingObject {
        std::string text;
        std::string name;
        int32_t kind = 0;
        int32_t date = 0;
        std::shared_ptr<GENVELOPE_READ> header; // the envelope's fields as read
    };
    int mObjectFromFile2Buff(std::string_view file, int32_t profile, IncomingObject& out);
    // Command 12: the object saved into the folder of the mask.
    int mSaveIncomingObject(std::string_view file, int32_t profile, std::string_view mask);
    // The decoding the viewer runs with its three switches: the decoded, decrypted and
    // uncompressed bytes, the recipients' description; 0 or a negative step failure.
    struct ViewerDecoding {
        std::string bytes;
        std::string cryptInfo;
        int32_t uncompressResult = 0;
    };
    int mDecodeObject(std::string_view object, int32_t profile, bool decode, bool decrypt,
                      bool uncompress, ViewerDecoding& out);
    // A name from an envelope as a plain base name: no folder, no device, no character a file
    // name cannot hold, no leading or trailing dots, at most 63 characters.
    static std::string safeBaseName(std::string_view name);
    // folder + base + ext, or with "_1", "_2"... before ext when that file exists; empty when
    // no free name is found.
    static std::string freeName(std::string_view folder, std::string_view base,
                                std::string_view ext);
    // Window P214 over a transport file (command 11); the last decompression's result.
    int mTransportFileWindow(std::string_view file, int32_t profile);

    // ---- File encryption, certificates
    // ----------------------------------------------------------------
    int mRunEncryptDLG(int32_t ctx);
    // One run of the file encryption window: the output written, or a trace line at level 10/11.
    int encryptFileRun(int32_t ctx, std::string_view input, std::string_view output, bool envelope,
                       int32_t pkcs7);
    int mParseRDN(std::string_view rdn, GSPKI_RDN& out);
    int mFill_qCertList(int32_t ctx, Queue<QSPKI_CERTLIST>& list, int32_t ownOnly);
    int mFill_qCertExt(const QSPKI_CERTLIST& entry, Queue<QSPKI_EXTENSION>& ext,
                       Queue<QSPKI_EKU>& eku, Queue<QSPKI_POLICY>& pol);
    std::string mOIDDescr(std::string_view oid);
    static int mUnixTime2DateTime(int32_t seconds, int32_t& date, int32_t& time);
    int mCertMenuWindow(std::string_view pse, uint32_t flagInit, std::string_view gdbm);
    int mCertViewWindow(const QSPKI_CERTLIST& entry);
    int mCertDumpWindow(const std::string& der);
    int mFill_qMyCert(Queue<QSPKI_MYCERT>& list, int32_t reload, int32_t test);
    // The roles of a listing by the client's OIDs (the working certificate keeps its own).
    void markRoles(Queue<QSPKI_CERTLIST>& list);

    // ---- Fields: addresses
    // ------------------------------------------------------------------------
    cstring<12> SZBIC;
    cstring<31> SZUISTO, SZUISTOSED;
    cstring<3> SZSED_NATO, SZSED_NATO_TEST;
    cstring<31> SZUISTOCOS;
    cstring<3> SZCOS_NATO, SZCOS_NATO_TEST, SZCOS_NAFROM, SZCOS_NAFROM_TEST;
    cstring<15> SZSWIFTBIC;
    cstring<31> SZUISTOPSSPB;
    cstring<3> SZPSSPB_NATO, SZPSSPB_NATO_TEST;
    cstring<3> SZNA, SZNA_TEST, SZNATO, SZNATO_TEST;
    cstring<3> SZNA_RR, SZNA_RR_TEST, SZNATO_RR, SZNATO_RR_TEST;
    int32_t FRR = 0, FRR_TEST = 0;

    // ---- Fields: utility objects --------------------------------------------------------------
    int32_t FSKIPWBOTH = 1;
    tcWBotho* PCWBOTHO = nullptr; // never created by this object
    std::unique_ptr<tcIO> PCIO;
    std::unique_ptr<cSPKI1> PCSPKI1;
    std::unique_ptr<cXML> PCXML;
    std::unique_ptr<cXLS> PCXLS;
    std::unique_ptr<cRPCRT4> PCRPCRT4;
    std::unique_ptr<cZLibwAPI> PCZLIB;
    std::unique_ptr<cIPServer> PCIPSERVER;
    std::unique_ptr<cMD5> PCMD5;
    std::unique_ptr<cCrypt32> PCCRYPT32;
    cWS* PCWS = nullptr; // owned when FDISPOSE is 1
    int32_t FDISPOSE = 0;
    cstring<255> SZWSDLLNAME;
    std::unique_ptr<cRAS> PCRAS;
    std::unique_ptr<cMIB> PCMIB;
    std::unique_ptr<cDBF> PCDBF;
    std::unique_ptr<cWinInet> PCWININET;

    // ---- Fields: queues and settings ----------------------------------------------------------
    std::unique_ptr<Queue<qTask>> PQTASK;
    std::unique_ptr<Queue<qHTTP2Send>> PQHTTP2SEND;
    SvkOwned<Queue<gSPKIProfile>> PQSPKI_PROFILES2{nullptr, nullptr};
    cstring<255> SZSPKI_PROFILES2; // "SPKI_Profiles.xml" when empty
    int32_t LTRACELEVEL = 0;
    cstring<255> INIFILE; // "zn_svk.ini" when empty
    int32_t FZIP = 0, FCODE = 0;
    cstring<64> SZOID_CREATE_KA, SZOID_CHECK_KA, SZOID_CREATE_ZK, SZOID_CHECK_ZK;
    cstring<64> SZOID_ENCODE_FOR, SZOID_ENCODE_FORSED, SZOID_ENCODE_FORCOS;
    uint8_t INIT = 0;
    std::unique_ptr<Queue<gBIC20>> PQBIC20;
    Queue<gSVKTrace>* PQTRACE = nullptr;
    Queue<gSVKTrace>* PQERROR = nullptr;
    std::function<void()> PQLOG; // adds the caller's log record; empty when none registered
    int32_t* PDATE = nullptr;
    int32_t* PTIME = nullptr;
    std::function<void(std::string_view)> PSTR;
    int32_t FGCB_SVK_INITED = 0;
    tq::GCB_SVK GCB_SVK; // the attached window
    int32_t HCTX = 0, HCTX_ZK = 0, HCTX_KA = 0, HCTX_CRYPT = 0, HCTX_DECRYPT = 0;
    int32_t ID_CERT_SAVE = 0;
    int32_t FENVELOPE_HEADER_MESSAGEINFO_NOACKREQUEST = 0;
    int32_t FPKCS7 = 1, FPKCS7_TEST = 1;
    // Whether the HTTP traffic is written to the "SVK_HTTP_ToServer_" and
    // "SVK_HTTP_FromServer_" files (setting "HTTP_TraceFiles"; off unless set). The
    // Authorization line never reaches them.
    int32_t FHTTPTRACEFILES = 0;

    // ---- Fields: connection
    // -------------------------------------------------------------------------
    intptr_t SOCKET = 0;
    uint8_t BWSLOADED = 0;
    uint8_t FWSDISPOSE = 0;
    uint32_t LREMOTEIP = 0;
    cstring<64> SZREMOTEURL;
    cstring<31> SZREMOTEIPSTR;
    uint16_t SREMOTEPORT = 0;
    uint32_t LLOCALIP = 0;
    cstring<64> SZLOCALURL;
    cstring<21> SZLOCALIPSTR;
    uint16_t SLOCALPORT = 0;
    uint8_t BUSELOCALPORT = 0;
    uint16_t SLOCALHIGHPORT = 31000, SLOCALLOWPORT = 1024;
    // As wide as the connection entry's: a name or password is kept whole, never cut.
    cstring<64> SZHTTP_USER;
    cstring<64> SZHTTP_PASS;
    alignas(8) char BUFF[1024] = {}; // the host lookup's answer
    int32_t DIALTHREAD = 0;
    int32_t INIGOT = 0;
    int32_t ISVIARAS = 0;
    int32_t BRASLOADED = 0;
    int32_t FRASCLOSEONDISCONNECT = 0, FRASASKFORCLOSE = 0;
    cstring<255> SZRASADDPHONES;
    intptr_t TASKHANDLE = 0;
    int32_t RECVACCEPTED = 0, RECVSIZE = 0;
    int32_t LCHUNKGOTTEN = 0;

    // ---- Fields: HTTP ---------------------------------------------------------------------------
    gHTTP GHTTP;
    cstring<31> SZSVKVER;
    cstring<1024> SZSVKVER_XML;
    // The last list the server sent.
    gMessageList GMESSAGELIST;
    // The answer to the last file sent (task 4).
    gSentMessage GSENT;
    // Folder of the body files, kept there; when empty, a private temporary folder from which
    // each body file is removed once complete.
    cstring<255> SZBODYFOLDER;
    // Body bytes as they arrive, for a caller that wants them (the test-support tool), and
    // the start of each reply (a 401 answered again is followed by another reply).
    std::function<void(const char*, std::size_t)> onBody;
    std::function<void()> onReplyStart;
    // The last finished task's status code (0 none yet) and whether it ended in a refusal of
    // the credentials.
    // Called whenever a task ends (its reply came, or it was given up).
    std::function<void()> onTaskDone;
    int32_t LLASTRETCODE = 0;
    int32_t FAUTHFAILED = 0;

    // ---- Fields: the test server
    // ------------------------------------------------------------------ The one user the test
    // server lets in, its password (the secrets file, key "Test_HTTP_Pass"), its realm and the
    // folder whose files it lists as waiting messages.
    // Kept whole, however long: an answer is checked against the whole user and password.
    std::string SZTEST_USER;
    std::string SZTEST_PASS;
    cstring<64> SZTEST_REALM;
    cstring<255> SZTEST_FOLDER;
    // The folder the test server keeps the files sent to it in (none: it takes no files), each
    // under a name of its own making, and the largest file it takes.
    cstring<255> SZTEST_UPLOAD_FOLDER;
    int64_t LTEST_UPLOAD_MAX = 16 * 1024 * 1024;
    // Limits that keep one slow or guessing peer from holding the test server, in
    // milliseconds: a request header must arrive whole within LTEST_REQUEST_MS of the
    // connection being ready for it (idle time between requests counts), a connection lives
    // at most LTEST_CONNECTION_MS, and after a few refused answers every further answer waits
    // LTEST_AUTH_DELAY_MS, doubled with each refusal up to LTEST_AUTH_DELAY_MAX_MS.
    int32_t LTEST_REQUEST_MS = 10000;
    int32_t LTEST_CONNECTION_MS = 60000;
    int32_t LTEST_AUTH_DELAY_MS = 250;
    int32_t LTEST_AUTH_DELAY_MAX_MS = 4000;

private:
    // ---- Keys, contexts and envelopes ----------------------------------------------------------
    cSignatura& signatura();
    int32_t openContext(int purpose, int32_t& field, int32_t id);
    std::string profileFileName();
    int writeProfilesFile(const std::string& file, const std::string& text);
    // A signature checked by the library, then its signer: a certificate of the context's own
    // stores that carries the usage OID.
    int verifyCode(int32_t ctx, std::string_view text, std::string_view code,
                   std::string_view usageOid, bool reportErrors, bool trimText = true);
    // The KA of an incoming object or acknowledgement over its exact text.
    bool verifyKA(std::string_view text, std::string_view code, int32_t profile);
    // What a KA tells before its text is at hand: it is a signature with signers, and every
    // signer whose certificate travels with it is a KA sender of our stores (shown when not).
    bool kaSignersAcceptable(std::string_view code, int32_t profile);
    bool signerOfStores(int32_t ctx, const spki::CertId& id, std::string_view usageOid);
    void foreignSigner(std::string_view usageOid, bool reportErrors);
    int signedInfo(int32_t ctx, std::string_view code, GSIGNED_INFO& info);
    std::shared_ptr<cSignatura> signatura_; // made on first use by the key and certificate code

    void showStatus(int32_t status);
    int32_t status() const;
    void setStatus(int32_t status);
    // The server refused the authorisation: the flag, the trace line and the state shown.
    void authRefused(const std::string& why);
    void onSocketEvent(uint32_t msg, intptr_t wParam, intptr_t lParam);
    int queueRequest(std::string_view requestPath, std::string_view page,
                     const gHTTP_HeaderResponse* previous, int authSize,
                     std::string_view method = "GET", std::string_view body = {});
    // The end of an upload: GSENT's state and code, the task let go, the next one started.
    int uploadDone(int32_t code, std::string_view state);
    bool openBodyFile();
    void closeBodyFile();
    // The private body folder removed with what is left in it (the object ends).
    void removeBodyTemp();
    bool bodyBytes(const char* data, std::size_t size);
    void traceFile(std::string_view prefix, std::string_view data);
    void deleteCurrentTask();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    int traceFileState_ = 0;  // 0 not tried, 1 open
    TraceSink traceSink_;     // under the trace's lock
    int answers_ = 0;         // 401 answers sent for the current task
    cSVK* self_ = nullptr;    // the attached windows' user data points here
    int32_t testContext_ = 0; // the Signatura context of test 2
};

} // namespace tq
