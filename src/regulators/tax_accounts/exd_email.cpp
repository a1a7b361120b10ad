// The mail object: its two files, the per-form setting, the send group, the INI import,
// sealed passwords and the export.
#include "regulators/tax_accounts/exd_email.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "net/mail/send_mail.h"
#include "net/mail/smtp.h"
#include "platform/base64.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/isam/isam_file.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tq::modules::tax_accounts {

namespace {

using isam::TableDesc;

const TableDesc kMailListTable{"dbEXD_eMailList",
                      &descriptor<ZN_EXD_eMailList>(),
                      {{"iID", {"ID"}, true}},
                      {},
                      {}};
// The order of the keys and memos is part of the code below: keys are addressed from 1 (1 ID, 2
// status, 3 SZKEY) and memos from 0 (0 body, 1 attachments). Reordering them here would send the
// lookups to the wrong key.
const TableDesc kMailDataTable{"dbEXD_eMailData",
                      &descriptor<ZN_EXD_eMailData>(),
                      {{"iID", {"ID"}, true},
                       {"iStatus", {"LSTATUS"}, false},
                       {"iKey", {"SZKEY"}, true}},
                      {"SZBODY", "SZATTACH"},
                      {}};

// Tells a sealed password from one in clear text. If it changed, passwords sealed earlier would be
// taken for clear text.
constexpr std::string_view kSealMark = "~s1:";
constexpr const char* kSecretsSection = "eMail";

// Used for ports and also for flags and IDs. Empty or non-numeric text gives 0. The copy is needed
// because atoi wants a terminated string and a view may not have one.
int32_t mailPort(std::string_view digits) {
    return std::atoi(std::string(digits).c_str());
}

// Every apostrophe of the mail's texts becomes a double quote.
void mailApos(std::string& s) {
    std::replace(s.begin(), s.end(), '\'', '"');
}
// The replacement keeps the length, so the text still fits when it is put back.
template <std::size_t N> void mailApos(cstring<N>& t) {
    std::string s = t.str();
    mailApos(s);
    t = s;
}

} // namespace

cEXD_eMail::cEXD_eMail(cEXD& exd) : exd_(exd) {}
cEXD_eMail::~cEXD_eMail() = default;

void cEXD_eMail::say(std::string_view caption, std::string_view failed, std::string_view details) {
    error(caption, std::string(failed) + "||Подробности: " + std::string(details));
}

// The client is made and initialised at the first sending and then kept for the life of this
// object.
cSMTP& cEXD_eMail::smtp() {
    std::lock_guard lock(m_);
    if (!smtp_) {
        smtp_ = std::make_unique<cSMTP>();
        smtp_->mInit();
    }
    return *smtp_;
}

// ---- Files -----------------------------------------------------------------------------------

int cEXD_eMail::openFile(std::unique_ptr<isam::IsamFile>& f, const char* name, bool list) {
    // Callers often hold m_ already, for instance mUpdate_eMailData through mOpen_eMailData, so m_
    // has to be a recursive mutex.
    std::lock_guard lock(m_);
    // An open file is kept, so methods can call the open functions every time at no cost.
    if (f && f->isOpen())
        return 0;
    // The file name is appended to the folder directly, so the folder must end with a separator.
    std::string folder = exd_.journal().mJournalFolder();
    if (!fs::isDir(folder) && !fs::createFolders(folder))
        return -1;
    auto file = std::make_unique<isam::IsamFile>(list ? kMailListTable : kMailDataTable);
    std::string path = folder + name + ".sqlite";
    int rc = file->open(path);
    // A new file is made just when the file or its path is not found. Other errors are reported,
    // and the existing file is left as it is.
    if (rc == isam::FileNotFound || rc == isam::PathNotFound)
        rc = file->create(path);
    if (rc != isam::Ok) {
        say("Ошибка открытия почтового файла", "Почтовый файл " + path + " не открыт.",
            std::string("Error # ") + std::to_string(rc) + "|" + path + "|" + file->errorText());
        return -1;
    }
    // The member is replaced only after a successful open, so a failure leaves no half-opened file
    // behind.
    f = std::move(file);
    return 0;
}

int cEXD_eMail::mOpen_eMailData() {
    return openFile(data_, "px_EXD_eMailData", false);
}
int cEXD_eMail::mOpen_eMailList() {
    return openFile(list_, "px_EXD_eMailList", true);
}
// Closing is not final: the next method that opens the queue makes a new file object.
void cEXD_eMail::mClose_eMailData() {
    std::lock_guard lock(m_);
    data_.reset();
}
void cEXD_eMail::mClose_eMailList() {
    std::lock_guard lock(m_);
    list_.reset();
}

// ---- Mail queue ------------------------------------------------------------------------------

int32_t cEXD_eMail::addData(tqEMail& rec) {
    // The new ID is the highest stored one plus 1: after 41 comes 42, and an empty file starts at
    // 1. The file must be open and m_ held, so that no other thread takes the same number in
    // between.
    int32_t id = 1;
    ZN_EXD_eMailData last;
    if (data_->setEnd(1) == isam::Ok && data_->previous(&last) == isam::Ok)
        id = last.ID + 1;
    data_->release();
    rec.D.ID = id;
    // The memos go to the file object first and are stored together with the record by add.
    data_->setMemo(0, rec.SZBODY);
    data_->setMemo(1, rec.SZATTACH);
    int rc = data_->add(&rec.D);
    if (rc != isam::Ok) {
        rec.D.ID = 0;
        // A duplicate key is told apart as -40, so that a caller can treat it as "already there";
        // other failures give 0. In both cases rec.D.ID is back to 0.
        return rc == isam::DuplicateKey ? -40 : 0;
    }
    return id;
}

// Besides filling f, a successful get makes the record current, and the put or remove that follows
// acts on it.
bool cEXD_eMail::readData(int32_t id, ZN_EXD_eMailData& f) {
    f = ZN_EXD_eMailData{};
    f.ID = id;
    if (data_->get(1, &f) == isam::Ok)
        return true;
    say("Ошибка чтения письма",
        "Письмо с ID = " + std::to_string(id) + " не прочитано из очереди писем.",
        "Error|get(dbEXD_eMailData,emd:iID) " + data_->errorText() + "|ID = " + std::to_string(id));
    return false;
}

// Mode 1 adds, 2 rewrites, 3 deletes. Returns the record's ID, or 0 on failure. The texts of rec
// are changed in place, so the caller sees its apostrophes turned into double quotes.
int32_t cEXD_eMail::mUpdate_eMailData(tqEMail& rec, int mode) {
    std::lock_guard lock(m_);
    if (mode < 1 || mode > 3 || mOpen_eMailData() != 0)
        return 0;
    for (auto* t : {&rec.D.SZKEY})
        mailApos(*t);
    mailApos(rec.D.SZDESC);
    mailApos(rec.D.SZTO);
    mailApos(rec.D.SZCOPYTO);
    mailApos(rec.D.SZSUBJECT);
    mailApos(rec.D.SZRESULT);
    mailApos(rec.SZBODY);
    mailApos(rec.SZATTACH);
    if (mode == 1) {
        // A duplicate key is an error here and is shown like other failures, whereas mAddOnce
        // passes over it in silence.
        int32_t id = addData(rec);
        if (id <= 0) {
            say("Ошибка записи письма", "Письмо не добавлено в очередь писем.",
                "Error|Add(dbEXD_eMailData) " + data_->errorText());
            return 0;
        }
        return id;
    }
    // The stored contents are not used; the read finds the record and makes it current. In mode 2
    // rec then replaces it completely.
    ZN_EXD_eMailData probe;
    if (!readData(rec.D.ID, probe))
        return 0;
    if (mode == 2) {
        data_->setMemo(0, rec.SZBODY);
        data_->setMemo(1, rec.SZATTACH);
        if (data_->put(&rec.D) != isam::Ok) {
            say("Ошибка записи письма",
                "Изменения письма с ID = " + std::to_string(rec.D.ID) +
                    " не записаны в очередь писем.",
                "Error|put(dbEXD_eMailData) " + data_->errorText() + "|ID = " + std::to_string(rec.D.ID));
            return 0;
        }
    } else if (data_->remove() != isam::Ok) {
        say("Ошибка удаления письма",
            "Письмо с ID = " + std::to_string(rec.D.ID) + " не удалено из очереди писем.",
            "Error|delete(dbEXD_eMailData) " + data_->errorText() + "|ID = " + std::to_string(rec.D.ID));
        return 0;
    }
    return rec.D.ID;
}

// Adds a letter unless its SZKEY is already in the queue, which makes repeated calls for the same
// letter harmless. Returns the new ID, or 0 when nothing was added.
int32_t cEXD_eMail::mAddOnce(tqEMail& rec) {
    std::lock_guard lock(m_);
    if (mOpen_eMailData() != 0)
        return 0;
    if (mCheck_eMail_Sent(rec.D.SZKEY.view()))
        return 0;
    int32_t id = addData(rec);
    // A duplicate found by the add itself gives -40 and no message: the letter got in after the
    // check above. The return below turns it into 0.
    if (id == 0)
        say("Ошибка записи письма", "Письмо не добавлено в очередь писем.",
            "Error|Add(dbEXD_eMailData) " + data_->errorText());
    return id > 0 ? id : 0;
}

void cEXD_eMail::mLoadNewMail(std::vector<tqEMail>& list) {
    std::lock_guard lock(m_);
    list.clear();
    if (mOpen_eMailData() != 0)
        return;
    ZN_EXD_eMailData probe;
    // Key 2 is ordered by status, so the walk starts at the first queued letter and can stop at
    // the first one with another status, without reading the whole file.
    probe.LSTATUS = kMailQueued;
    tqEMail r;
    if (data_->set(2, &probe) == isam::Ok)
        while (data_->next(&r.D) == isam::Ok && r.D.LSTATUS == kMailQueued) {
            // The memos belong to the record just read and have to be taken before the next step
            // of the walk.
            r.SZBODY = data_->memo(0);
            r.SZATTACH = data_->memo(1);
            list.push_back(r);
        }
    data_->release();
}

int cEXD_eMail::mUpdateMailStatus(const tqEMail& rec) {
    std::lock_guard lock(m_);
    if (mOpen_eMailData() != 0)
        return 0;
    // The stored record is read again and four fields of it are replaced, so an outdated rec
    // cannot overwrite the addressees, subject or text.
    ZN_EXD_eMailData f;
    if (!readData(rec.D.ID, f))
        return 0;
    f.LSTATUS = rec.D.LSTATUS;
    f.LDATELAST = rec.D.LDATELAST;
    f.LTIMELAST = rec.D.LTIMELAST;
    f.SZRESULT = rec.D.SZRESULT;
    // The memos of the record just read travel back unchanged.
    if (data_->put(&f) != isam::Ok) {
        say("Ошибка записи письма",
            "Состояние письма с ID = " + std::to_string(rec.D.ID) + " не записано в очередь писем.",
            "Error|put(dbEXD_eMailData) " + data_->errorText() + "|ID = " + std::to_string(rec.D.ID));
        return 0;
    }
    return rec.D.ID;
}

// Date 0 loads the whole queue. There is no key on the creation date, so every record is read and
// tested.
void cEXD_eMail::mLoad_eMailData(std::vector<tqEMail>& list, int32_t date) {
    std::lock_guard lock(m_);
    list.clear();
    if (mOpen_eMailData() != 0)
        return;
    tqEMail r;
    if (data_->setStart(0) == isam::Ok)
        while (data_->next(&r.D) == isam::Ok)
            if (date == 0 || r.D.LDATECREATE == date) {
                r.SZBODY = data_->memo(0);
                r.SZATTACH = data_->memo(1);
                list.push_back(r);
            }
    data_->release();
}

// Does not open the file: with the queue closed the answer is 0. Whatever its name says, the
// status is not looked at, so a letter still waiting under this key counts as well.
int cEXD_eMail::mCheck_eMail_Sent(std::string_view key) {
    std::lock_guard lock(m_);
    if (!data_ || !data_->isOpen())
        return 0;
    ZN_EXD_eMailData probe;
    // The key is compared by its first 30 characters, so longer keys that differ after that are
    // the same letter.
    probe.SZKEY = key.substr(0, 30);
    int found = data_->get(3, &probe) == isam::Ok ? 1 : 0;
    data_->release();
    return found;
}

// ---- Accounts --------------------------------------------------------------------------------

int32_t cEXD_eMail::mUpdate_eMailList(ZN_EXD_eMailList& rec, int mode) {
    // Modes are those of mUpdate_eMailData: 1 adds, 2 rewrites, 3 deletes; the result is the ID or
    // 0. The list kept in accounts_ is not touched, so a change shows there after
    // mCheckLoad_eMailList(1).
    std::lock_guard lock(m_);
    if (mode < 1 || mode > 3 || mOpen_eMailList() != 0)
        return 0;
    // The password is sealed in a copy, and rec receives the sealed form once the file has been
    // changed. An already sealed password is left alone, otherwise saving a loaded account would
    // seal it twice.
    ZN_EXD_eMailList stored = rec;
    if (!stored.SZPASS.empty() && !isSealed(stored.SZPASS.view()))
        stored.SZPASS = sealPassword(stored.SZPASS.view());
    if (mode == 1) {
        int32_t id = 1;
        ZN_EXD_eMailList last;
        if (list_->setEnd(1) == isam::Ok && list_->previous(&last) == isam::Ok)
            id = last.ID + 1;
        list_->release();
        stored.ID = id;
        if (list_->add(&stored) != isam::Ok) {
            say("Ошибка записи учетной записи почты", "Учетная запись почты не добавлена.",
                "Error|Add(dbEXD_eMailList) " + list_->errorText());
            return 0;
        }
        rec.ID = id;
        rec.SZPASS = stored.SZPASS;
        return id;
    }
    ZN_EXD_eMailList probe;
    probe.ID = rec.ID;
    if (list_->get(1, &probe) != isam::Ok) {
        say("Ошибка чтения учетной записи почты",
            "Учетная запись почты с ID = " + std::to_string(rec.ID) + " не прочитана.",
            "Error|get(dbEXD_eMailList,eml:ID) " + list_->errorText() +
                "|ID = " + std::to_string(rec.ID));
        return 0;
    }
    // Both calls act on the record made current by the get above.
    if (mode == 2 ? list_->put(&stored) != isam::Ok : list_->remove() != isam::Ok) {
        say(mode == 2 ? "Ошибка записи учетной записи почты"
                      : "Ошибка удаления учетной записи почты",
            "Учетная запись почты с ID = " + std::to_string(rec.ID) +
                (mode == 2 ? " не записана." : " не удалена."),
            std::string(mode == 2 ? "Error|put(dbEXD_eMailList) " : "Error|delete(dbEXD_eMailList) ") +
                list_->errorText() + "|ID = " + std::to_string(rec.ID));
        return 0;
    }
    rec.SZPASS = stored.SZPASS;
    return rec.ID;
}

void cEXD_eMail::mLoad_eMailList(std::vector<ZN_EXD_eMailList>& list) {
    std::lock_guard lock(m_);
    list.clear();
    if (mOpen_eMailList() != 0)
        return;
    ZN_EXD_eMailList r;
    std::vector<ZN_EXD_eMailList> plain; // old clear-text passwords, sealed below
    if (list_->setStart(1) == isam::Ok)
        while (list_->next(&r) == isam::Ok) {
            list.push_back(r);
            if (!r.SZPASS.empty() && !isSealed(r.SZPASS.view()))
                plain.push_back(r);
        }
    list_->release();
    // Sealing waits until the walk is over, because mUpdate_eMailList moves the position in the
    // same file and would upset the loop.
    for (ZN_EXD_eMailList& p : plain)
        mUpdate_eMailList(p, 2);
    // The list was filled before the sealing, so the sealed passwords are copied into it by ID.
    for (ZN_EXD_eMailList& l : list)
        for (const ZN_EXD_eMailList& p : plain)
            if (l.ID == p.ID)
                l.SZPASS = p.SZPASS;
}

// Mode 1 forces a new read. An empty list is read again each time, so the first account added is
// found without a forced read.
void cEXD_eMail::mCheckLoad_eMailList(int mode) {
    std::lock_guard lock(m_);
    if (mode == 1)
        accountsLoaded_ = false;
    if (!accountsLoaded_ || accounts_.empty()) {
        mLoad_eMailList(accounts_);
        accountsLoaded_ = true;
    }
}

// When the ID is unknown, out keeps its former contents.
bool cEXD_eMail::mFindAccount(int32_t id, ZN_EXD_eMailList& out) {
    std::lock_guard lock(m_);
    mCheckLoad_eMailList(0);
    for (const ZN_EXD_eMailList& a : accounts_)
        if (a.ID == id) {
            out = a;
            return true;
        }
    return false;
}

// g is cleared first, so after -1 it holds no settings of an earlier account.
int cEXD_eMail::mFill_gSendMail_from_MailList(gSendMail& g, int32_t id) {
    g = gSendMail{};
    ZN_EXD_eMailList a;
    if (!mFindAccount(id, a))
        return -1;
    // An account without a sender falls back to the address in the old INI file.
    g.SZFROM = a.SZFROM.empty() ? mDefaultSender() : a.SZFROM.str();
    g.SZPOP3SERVER = a.SZPOP3SERVER.view();
    g.SZPOP3PORT = mailPort(a.SZPOP3PORT.view());
    g.FAUTH = a.FAUTH;
    g.SZSMTPSERVER = a.SZSMTPSERVER.view();
    g.SZSMTPPORT = mailPort(a.SZSMTPPORT.view());
    g.SZUSER = a.SZLOGIN.view();
    // From here g carries the password in clear text, as the mail server login needs it; it must
    // not be written anywhere.
    g.SZPASS = openPassword(a.SZPASS.view());
    return 0;
}

std::string cEXD_eMail::mLegacyIniPath() const {
    return fs::folderOf(exd_.INIFILE.view()) + "data\\TQ_eMail_365p.ini";
}

std::string cEXD_eMail::mDefaultSender() const {
    return std::string(trim(ini::getString(mLegacyIniPath(), "365P", "From", "")));
}

// Despite its name, this can also write: a password found in the INI file is moved out of it.
// Missing keys get the defaults given below, such as port 25 for SMTP and 110 for POP3.
int cEXD_eMail::mReadSmtpIni(gSendMail& g, std::string_view section, std::string_view iniPath) {
    g = gSendMail{};
    auto get = [&](const char* key, const char* def) {
        return ini::getString(iniPath, section, key, def);
    };
    g.SZFROM = get("From", "");
    g.FSMTPFEEDBACK = mailPort(get("SMTPFeedBack", "1"));
    g.FSTOPONEXIT = mailPort(get("StopOnExit", "0"));
    g.FHIDETRACE = mailPort(get("HideTrace", "1"));
    g.FAUTH = mailPort(get("Auth", "1"));
    g.SZPOP3SERVER = get("POP3Server", "");
    g.SZPOP3PORT = mailPort(get("POP3Port", "110"));
    g.SZUSER = get("Login", "");
    g.SZSMTPSERVER = get("SMTPServer", "");
    g.SZSMTPPORT = mailPort(get("SMTPPort", "25"));
    g.SZRECIPIENTS = get("Recipients", "");
    // The password does not stay in the clear: it moves into the secrets file and is blanked
    // in the INI file.
    std::string secrets = exd_.mSecretsFile();
    std::string pass = get("Pass", "");
    std::string secretKey = "Pass_" + std::string(section);
    if (!pass.empty()) {
        std::string posix = fs::toPosix(secrets);
        // The secrets file is created here with owner-only rights before the INI writer touches
        // it. With O_EXCL an existing file is left alone and the call fails, which is the normal
        // case and needs no handling.
        int fd = ::open(posix.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
            ::close(fd);
        // The order matters: the clear password is blanked only after the sealed one is stored, so
        // a failed write does not lose it. A failure of either step leaves out the log line.
        if (ini::putString(secrets, kSecretsSection, secretKey, sealPassword(pass)) &&
            ini::putString(iniPath, section, "Pass", "")) {
            exd_.mLog("Пароль почты из " + std::string(iniPath) +
                          " перенесен в защищенное хранилище",
                      1);
        }
    } else {
        // An empty Pass means none was given or it was moved earlier, so the secrets file is
        // asked.
        pass = openPassword(ini::getString(secrets, kSecretsSection, secretKey, ""));
    }
    g.SZPASS = pass;
    return 0;
}

// Returns -1 when there is no old INI file. Without a From address nothing is added, and that
// still counts as 0.
int cEXD_eMail::mImportMailListFromIni() {
    std::string path = mLegacyIniPath();
    if (!fs::exists(path))
        return -1;
    gSendMail g;
    mReadSmtpIni(g, "365P", path);
    if (g.SZFROM.empty())
        return 0;
    ZN_EXD_eMailList a;
    a.SZDESC = "tq_exd";
    a.SZFROM = g.SZFROM.view();
    a.SZSMTPSERVER = g.SZSMTPSERVER.view();
    a.SZSMTPPORT = std::to_string(g.SZSMTPPORT);
    a.FAUTH = g.FAUTH;
    a.SZLOGIN = g.SZUSER.view();
    // In clear text at this point; mUpdate_eMailList seals it before the record is written.
    a.SZPASS = g.SZPASS.view();
    a.SZPOP3SERVER = g.SZPOP3SERVER.view();
    a.SZPOP3PORT = std::to_string(g.SZPOP3PORT);
    a.FACTIVE = 1;
    mUpdate_eMailList(a, 1);
    return 0;
}

// ---- Passwords -------------------------------------------------------------------------------

std::string cEXD_eMail::sealKey() {
    // The key is read once and then kept. Callers hold m_, so two threads cannot generate
    // different keys at the same time.
    if (key_.size() == 32)
        return key_;
    std::string secrets = exd_.mSecretsFile();
    std::string hex = ini::getString(secrets, kSecretsSection, "Key", "");
    // Stored as 64 hex digits for 32 bytes. Text of another length is replaced by a fresh random
    // key, after which passwords sealed with the former key can no longer be opened.
    if (hex.size() != 64) {
        unsigned char k[32];
        if (RAND_bytes(k, sizeof k) != 1)
            return {};
        static const char digits[] = "0123456789abcdef";
        hex.clear();
        for (unsigned char c : k) {
            // High half first: the byte 0xA7 becomes "a7", and the loop below turns it back in the
            // same order.
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        std::string posix = fs::toPosix(secrets);
        int fd = ::open(posix.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
            ::close(fd);
        // A key that could not be stored is not used, because passwords sealed with it would be
        // unreadable after a restart.
        if (!ini::putString(secrets, kSecretsSection, "Key", hex))
            return {};
    }
    std::string key;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        key += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    key_ = key;
    return key_;
}

bool cEXD_eMail::isSealed(std::string_view stored) {
    return stored.substr(0, kSealMark.size()) == kSealMark;
}

// The result is the mark and the Base64 of three parts: a 12-byte IV, the encrypted text and a
// 16-byte tag. A password of 6 bytes gives 12 + 6 + 16 = 34 bytes before Base64. An empty password
// or any failure gives an empty string.
std::string cEXD_eMail::sealPassword(std::string_view plain) {
    std::lock_guard lock(m_);
    std::string key = sealKey();
    if (key.size() != 32 || plain.empty())
        return {};
    // GCM must not use an IV twice with one key, so a new one is drawn each time. The same
    // password therefore looks different after each sealing, and sealed texts cannot be compared.
    unsigned char iv[12], tag[16];
    if (RAND_bytes(iv, sizeof iv) != 1)
        return {};
    // GCM adds no padding, so the output is as long as the input.
    std::string out(plain.size(), '\0');
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    int n = 0, m = 0;
    // The chain stops at the first failing step. The tag exists only after the final step, so it
    // is fetched last.
    bool ok = c && EVP_EncryptInit_ex(c, EVP_aes_256_gcm(), nullptr,
                                      reinterpret_cast<const unsigned char*>(key.data()), iv) &&
              EVP_EncryptUpdate(c, reinterpret_cast<unsigned char*>(out.data()), &n,
                                reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) &&
              EVP_EncryptFinal_ex(c, reinterpret_cast<unsigned char*>(out.data()) + n, &m) &&
              EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_GET_TAG, 16, tag);
    // Reached on failure too; freeing a null context is allowed.
    EVP_CIPHER_CTX_free(c);
    if (!ok)
        return {};
    std::string blob(reinterpret_cast<char*>(iv), 12);
    blob += out;
    blob.append(reinterpret_cast<char*>(tag), 16);
    return std::string(kSealMark) + encodeBase64(blob);
}

// Text without the mark is returned as it is, which keeps passwords stored before sealing usable.
// A sealed one that cannot be opened gives an empty string.
std::string cEXD_eMail::openPassword(std::string_view stored) {
    if (!isSealed(stored))
        return std::string(stored);
    std::lock_guard lock(m_);
    std::string key = sealKey(), blob;
    // 28 is the IV plus the tag. The test must come before the subtraction below, which is
    // unsigned and would wrap round on shorter data.
    if (key.size() != 32 || !decodeBase64(stored.substr(kSealMark.size()), blob) ||
        blob.size() < 28)
        return {};
    const auto* b = reinterpret_cast<const unsigned char*>(blob.data());
    std::size_t len = blob.size() - 28;
    std::string out(len, '\0');
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    int n = 0, m = 0;
    // The tag has to be set before the final step, which checks it. With a wrong key or altered
    // data that step fails.
    bool ok = c &&
              EVP_DecryptInit_ex(c, EVP_aes_256_gcm(), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.data()), b) &&
              EVP_DecryptUpdate(c, reinterpret_cast<unsigned char*>(out.data()), &n, b + 12,
                                static_cast<int>(len)) &&
              EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_TAG, 16,
                                  const_cast<unsigned char*>(b + 12 + len)) &&
              EVP_DecryptFinal_ex(c, reinterpret_cast<unsigned char*>(out.data()) + n, &m);
    EVP_CIPHER_CTX_free(c);
    // Text decrypted before a failed tag check is dropped, not handed out.
    return ok ? out : std::string();
}

// ---- Per-form setting ------------------------------------------------------------------------

void cEXD_eMail::mParse_eMailSetting(std::string_view text, gExt_eMail& s) {
    // The setting is fixed-width text: 10 characters of FLAG, 5 of ID_EMAILLIST, then the
    // addressees. "000000000100012" followed by text gives FLAG 1, ID 12 and that text as
    // SZMAILTO.
    s = gExt_eMail{};
    if (text.empty())
        return;
    s.FLAG = mailPort(text.substr(0, 10));
    // A shorter setting leaves the remaining fields at their defaults. The length tests are also
    // needed because substr throws when it starts past the end.
    if (text.size() > 10)
        s.ID_EMAILLIST = mailPort(text.substr(10, 5));
    if (text.size() > 15)
        s.SZMAILTO = trimRight(text.substr(15));
}

std::string cEXD_eMail::mPut_eMailSetting(const gExt_eMail& s) {
    // Writes the layout mParse_eMailSetting reads. The numbers must fit their columns, so
    // ID_EMAILLIST may be 99999 at most; a longer one would shift the addressees.
    char b[32];
    std::snprintf(b, sizeof b, "%010d%05d", s.FLAG, s.ID_EMAILLIST);
    return std::string(trimRight(std::string(b) + s.SZMAILTO.str()));
}

int cEXD_eMail::mGet_eMailSetting_From_ID_List(int32_t formId, gExt_eMail& s) {
    s = gExt_eMail{};
    std::string value;
    // A form without the setting leaves value empty, and s then keeps its defaults.
    exd_.journal().mGetAF(1, formId, value, "Ext_gEMail");
    mParse_eMailSetting(trimRight(value), s);
    return 0;
}

// ---- Export ----------------------------------------------------------------------------------

int cEXD_eMail::mExportFile(int which, std::string_view path) {
    // Builds a tab-separated table: 1 for the accounts, 2 for the whole mail queue. For other
    // values nothing is written and the answer is 0.
    std::string text;
    auto field = [&](std::string_view v) {
        // Tabs and line breaks inside a value become spaces, since they would split the row or
        // start a new one.
        for (char c : v)
            text += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
        text += '\t';
    };
    if (which == 1) {
        std::vector<ZN_EXD_eMailList> l;
        mLoad_eMailList(l);
        text = "ID\tSZDESC\tSZFROM\tSZSMTPSERVER\tSZSMTPPORT\tFAUTH\tSZLOGIN\tSZPASS\t"
               "SZPOP3SERVER\tSZPOP3PORT\tFACTIVE\tLTYPESERVER\r\n";
        for (const auto& a : l) {
            field(std::to_string(a.ID));
            field(a.SZDESC.view());
            field(a.SZFROM.view());
            field(a.SZSMTPSERVER.view());
            field(a.SZSMTPPORT.view());
            field(std::to_string(a.FAUTH));
            field(a.SZLOGIN.view());
            // A stored password appears as eight asterisks whatever its length, so the table shows
            // only that there is one.
            field(a.SZPASS.empty() ? "" : "********");
            field(a.SZPOP3SERVER.view());
            field(a.SZPOP3PORT.view());
            field(std::to_string(a.FACTIVE));
            field(std::to_string(a.LTYPESERVER));
            // Each field ends with a tab; the last one is replaced by the line end, so rows have
            // as many columns as the heading.
            text.back() = '\r';
            text += '\n';
        }
    } else if (which == 2) {
        std::vector<tqEMail> l;
        mLoad_eMailData(l, 0);
        text = "ID\tSZKEY\tSZDESC\tID_EMAILLIST\tLSTATUS\tLDATECREATE\tLTIMECREATE\tLDATELAST\t"
               "LTIMELAST\tSZTO\tSZSUBJECT\tSZRESULT\tSZBODY\r\n";
        for (const auto& r : l) {
            field(std::to_string(r.D.ID));
            field(r.D.SZKEY.view());
            field(r.D.SZDESC.view());
            field(std::to_string(r.D.ID_EMAILLIST));
            field(std::to_string(r.D.LSTATUS));
            field(std::to_string(r.D.LDATECREATE));
            field(std::to_string(r.D.LTIMECREATE));
            field(std::to_string(r.D.LDATELAST));
            field(std::to_string(r.D.LTIMELAST));
            field(r.D.SZTO.view());
            field(r.D.SZSUBJECT.view());
            field(r.D.SZRESULT.view());
            field(r.SZBODY);
            text.back() = '\r';
            text += '\n';
        }
    } else {
        return 0;
    }
    return fs::writeAtomic(path, text) ? 0 : -1;
}

// ---- Sending at once -------------------------------------------------------------------------

int cEXD_eMail::sendNow(const gSendMail& g) {
    // smtp() holds m_ only while it fetches the client, so a slow sending does not block the mail
    // files for other threads.
    return smtp().mComposeMail(g);
}

int cEXD_eMail::mSendTestMail(int32_t accountId, std::string_view recipients) {
    auto g = std::make_unique<gSendMail>();
    if (mFill_gSendMail_from_MailList(*g, accountId) != 0)
        return -1;
    // The recipients are cut to 199 characters.
    g->SZRECIPIENTS = recipients.substr(0, 199);
    g->SZSUBJECT = "tq_exd: 356П ";
    g->SZBODY = "<HTML><FONT size=\"2\" face='Courier New'><Table><tr><td>Отправка "
                "уведомлений</td><td><b>через почтового агента tq_exd</b></td><tr><tr><td>"
                "Отчет</td><td><b>Ф100</b></td><tr><Table></FONT></HTML>";
    // Set after the account has been filled in, because the filling clears all of g.
    g->FSMTPFEEDBACK = 1;
    g->FHIDETRACE = 0;
    g->FHIDEWINDOW = 0;
    g->FSTOPONEXIT = 1;
    g->LCONTENTTYPE = 1;
    // The mail client shows its own errors; the answer only says whether the account exists.
    (void)sendNow(*g);
    return 0;
}

// The fourth character of the name gives the operation and the fifth the kind of message: '0' and
// '1' there give "Открытие (первичное сообщение)". Short names and unknown characters leave out
// their part, so the result may be empty or, with just the kind known, begin with a space.
std::string mF311_GetKindText(std::string_view name) {
    std::string out;
    char op = name.size() > 3 ? name[3] : 0, kind = name.size() > 4 ? name[4] : 0;
    if (op == '0')
        out = "Открытие";
    else if (op == '1')
        out = "Изменение";
    else if (op == '2')
        out = "Закрытие";
    if (kind == '1')
        out += " (первичное сообщение)";
    else if (kind == '2')
        out += " (вновь сформированное сообщение)";
    else if (kind == '3')
        out += " (откорректированное сообщение)";
    return out;
}

} // namespace tq::modules::tax_accounts
