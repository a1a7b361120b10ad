// cEXD_eMail: the notification mails of the exchange. It keeps the mail accounts
// (px_EXD_eMailList) and the mail queue (px_EXD_eMailData) in the journal folder, reads the
// per-form mail setting, fills the mail client's send group from an account, and composes the
// notification mails (tax_accounts_mail_compose.cpp). The mail agent (exd_email_agent.h) sends
// what is queued.
//
// Account passwords are sealed with a key kept in the secrets file beside the settings file
// (mode 0600); a value stored in the clear by an earlier version is read and sealed when the
// account is next written. A password is never shown, logged or exported.
//
// Every file operation holds the object's lock, so the composers (the receipt run), the agent
// (its own thread) and the windows may share the object; the key check and the add of a mail
// are one step under that lock and the key is unique in the file.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
class cSMTP;
struct gSendMail;
struct QKVT;
namespace isam {
class IsamFile;
}
} // namespace tq

namespace tq::modules::tax_accounts {

// A mail account.
struct ZN_EXD_eMailList {
    int32_t ID = 0;
    cstring<64> SZDESC;
    cstring<128> SZFROM;
    cstring<128> SZSMTPSERVER;
    cstring<31> SZSMTPPORT;
    int32_t FAUTH = 0;
    cstring<128> SZLOGIN;
    cstring<256> SZPASS; // sealed (see above)
    cstring<128> SZPOP3SERVER;
    cstring<31> SZPOP3PORT;
    int32_t FACTIVE = 0;
    int32_t LTYPESERVER = 0;
    cstring<512> SZDUMMY;
};
TQ_RECORD(ZN_EXD_eMailList, TQ_FIELD(ID), TQ_FIELD(SZDESC), TQ_FIELD(SZFROM),
          TQ_FIELD(SZSMTPSERVER), TQ_FIELD(SZSMTPPORT), TQ_FIELD(FAUTH), TQ_FIELD(SZLOGIN),
          TQ_FIELD(SZPASS), TQ_FIELD(SZPOP3SERVER), TQ_FIELD(SZPOP3PORT), TQ_FIELD(FACTIVE),
          TQ_FIELD(LTYPESERVER), TQ_FIELD(SZDUMMY))

// The fixed fields of a queued mail; its body and attachment are kept whole beside it.
struct ZN_EXD_eMailData {
    int32_t ID = 0;
    cstring<31> SZKEY;
    cstring<64> SZDESC;
    int32_t ID_EMAILLIST = 0;
    int32_t LSTATUS = 0; // 1 to be sent, 2 sent, 3 not sent
    int32_t LDATECREATE = 0, LTIMECREATE = 0;
    int32_t LDATELAST = 0, LTIMELAST = 0;
    cstring<255> SZTO;
    cstring<255> SZCOPYTO;
    cstring<255> SZSUBJECT;
    cstring<255> SZRESULT;
    cstring<512> SZDUMMY;
};
TQ_RECORD(ZN_EXD_eMailData, TQ_FIELD(ID), TQ_FIELD(SZKEY), TQ_FIELD(SZDESC),
          TQ_FIELD(ID_EMAILLIST), TQ_FIELD(LSTATUS), TQ_FIELD(LDATECREATE),
          TQ_FIELD(LTIMECREATE), TQ_FIELD(LDATELAST), TQ_FIELD(LTIMELAST), TQ_FIELD(SZTO),
          TQ_FIELD(SZCOPYTO), TQ_FIELD(SZSUBJECT), TQ_FIELD(SZRESULT), TQ_FIELD(SZDUMMY))

// A mail as the lists hold it.
struct tqEMail {
    ZN_EXD_eMailData D;
    std::string SZBODY;
    std::string SZATTACH;
};

// The per-form mail setting ("Ext_gEMail").
struct gExt_eMail {
    int32_t FLAG = 0;
    int32_t ID_EMAILLIST = 0;
    cstring<202> SZMAILTO;
};

// Mail statuses.
constexpr int32_t kMailQueued = 1, kMailSent = 2, kMailFailed = 3;

class cEXD_eMail {
public:
    explicit cEXD_eMail(cEXD& exd);
    ~cEXD_eMail();
    cEXD_eMail(const cEXD_eMail&) = delete;
    cEXD_eMail& operator=(const cEXD_eMail&) = delete;

    cEXD& exd() { return exd_; }

    // ---- Files (created when missing): 0 open; -1 not opened ----
    int mOpen_eMailData();
    int mOpen_eMailList();
    void mClose_eMailData();
    void mClose_eMailList();

    // ---- Mail queue ----
    // Mode 1 add (the new ID), 2 change, 3 delete (the ID); 0 on failure (shown).
    int32_t mUpdate_eMailData(tqEMail& rec, int mode);
    // The queued mails (status 1) in the order they were queued.
    void mLoadNewMail(std::vector<tqEMail>& list);
    // Writes status, last date and time and result of the mail back.
    int mUpdateMailStatus(const tqEMail& rec);
    // Every mail, or those queued on `date` (not 0).
    void mLoad_eMailData(std::vector<tqEMail>& list, int32_t date);
    // 1 when a mail of the key exists.
    int mCheck_eMail_Sent(std::string_view key);
    // Adds the mail unless its key is queued already, in one step: the new ID, 0 when the key
    // was there (or the add failed).
    int32_t mAddOnce(tqEMail& rec);

    // ---- Accounts ----
    int32_t mUpdate_eMailList(ZN_EXD_eMailList& rec, int mode);
    void mLoad_eMailList(std::vector<ZN_EXD_eMailList>& list);
    // Mode 1 reloads; otherwise loads once.
    void mCheckLoad_eMailList(int mode);
    // A copy of the loaded account (false when there is none of that ID).
    bool mFindAccount(int32_t id, ZN_EXD_eMailList& out);
    // 0, or -1 when no account has the ID (the group stays cleared).
    int mFill_gSendMail_from_MailList(gSendMail& g, int32_t id);
    // The legacy INI import: 0 when the INI file exists, -1 when it does not.
    int mImportMailListFromIni();
    // Reads section `section` of the INI file into the group (defaults of missing keys).
    int mReadSmtpIni(gSendMail& g, std::string_view section, std::string_view iniPath);
    // The legacy INI file's program path.
    std::string mLegacyIniPath() const;
    // The sender of an account that names none: From of the legacy INI file's section "365P".
    std::string mDefaultSender() const;
    // The log line of a mail refused for want of a sender, naming the account.
    static std::string noSenderText(const ZN_EXD_eMailList& acc);

    // ---- Passwords ----
    std::string sealPassword(std::string_view plain);
    // The clear password of a stored value (an unsealed old value is returned as it is).
    std::string openPassword(std::string_view stored);
    static bool isSealed(std::string_view stored);

    // ---- Per-form setting ----
    int mGet_eMailSetting_From_ID_List(int32_t formId, gExt_eMail& s);
    static void mParse_eMailSetting(std::string_view text, gExt_eMail& s);
    static std::string mPut_eMailSetting(const gExt_eMail& s);

    // Exports the account file (1) or the mail queue (2) as text to `path`; passwords masked.
    int mExportFile(int which, std::string_view path);

    // ---- Composers (they never send; 0 always) ----
    int mAdd_GF(int32_t formId, int32_t gfId, std::string_view body, std::string_view subject);
    int mAdd_FSFM349p_Request(const QKVT& k);
    int mAdd_FSFM550P_Uv(const QKVT& k);
    int mAdd_CB(const QKVT& k);
    int mAdd_FSFM550P(int32_t formId, std::string_view archive, std::string_view text);
    int mAdd_311P_KVT(int32_t formId, int32_t sentId, int32_t recipient,
                      std::string_view accountName, std::string_view account,
                      std::string_view text, std::string_view fileName, std::string_view code,
                      std::string_view descr);
    int mAdd_311P_Uv(int32_t formId, std::string_view formName, std::string_view text,
                     std::string_view fileName);
    // The subject and body of a received 365-P message (a request, a suspension, its
    // cancellation or an order, by the first three letters of its file name); both empty for
    // another file: no mail.
    static int mGet_eMail_Fields_365P(cEXD& exd, std::string_view text, std::string_view fileName,
                                      std::string& body, std::string& subject);
    // The mail of a saved 365-P message (its text, file name, code and description).
    int mAdd_365P_First(int32_t formId, int32_t sentId, std::string_view text,
                        std::string_view fileName, std::string_view code, std::string_view descr);
    // A mail built by a regulator's own builder (the 365-P, 440-P and 390-P messages).
    int mAdd_First(int32_t formId, int32_t sentId, std::string_view code, std::string_view descr,
                   std::string_view subject, std::string_view body);
    // The key of an event: at most 30 characters; a longer one keeps its start and ends with
    // the CRC-32 of the whole key, so two events never share one.
    static std::string mailKey(std::string_view key);
    // Subjects and names from received data: no CR, LF or other control characters.
    static std::string cleanLine(std::string_view text);

    // ---- Sending at once ----
    // The test mail of an account: 0 once handed to the mail client, which shows its own
    // errors; -1 when there is no such account.
    int mSendTestMail(int32_t accountId, std::string_view recipients);
    // The plain-text mail of the 365-P message kept for a sent record (a request, a suspension or
    // its cancellation), sent at once through the legacy INI file's section "365P": the mail
    // client's result; -1 no file name, -3 no text, -2 another kind, -5 no sender in the INI.
    int mSendMail_365P(int32_t sentId);
    // Sends one mail through the client (the agent and the test mail).
    int sendNow(const gSendMail& g);

    // The mail client (made on first use).
    cSMTP& smtp();

private:
    int openFile(std::unique_ptr<isam::IsamFile>& f, const char* name, bool list);
    int32_t addData(tqEMail& rec);
    // Reads the mail of the ID into `f` (the file's current record); shows the failure.
    bool readData(int32_t id, ZN_EXD_eMailData& f);
    bool accountFor(int32_t formId, gExt_eMail& s, ZN_EXD_eMailList& acc, bool needFrom);
    int32_t queue(const gExt_eMail& s, std::string_view key, std::string_view desc,
                  std::string_view subject, std::string_view body);
    std::string sealKey();
    // A box whose caption and first line say what failed, the file's text on the details line.
    void say(std::string_view caption, std::string_view failed, std::string_view details);

    cEXD& exd_;
    std::recursive_mutex m_;
    std::unique_ptr<isam::IsamFile> data_, list_;
    std::vector<ZN_EXD_eMailList> accounts_;
    bool accountsLoaded_ = false;
    std::unique_ptr<cSMTP> smtp_;
    std::string key_;
};

// The kind text of a 311-P message file name: the operation by its 4th character and the
// message kind by its 5th.
std::string mF311_GetKindText(std::string_view fileName);

} // namespace tq::modules::tax_accounts
