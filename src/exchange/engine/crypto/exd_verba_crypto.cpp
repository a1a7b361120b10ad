/*
 * Signs, encrypts, decrypts and checks signatures through the tcWBotho object that exdWBotho
 * returns for the exchange object. For signing and encryption a preparation (mInitKey_Sign,
 * mInitKey_Crypt) comes first: it maps the key folder on a letter, reopens the library context and
 * gets a key loaded, and a successful one leaves the mapping for mDeleteVirtualDisk to remove.
 * Decryption and verification by kind choose their folder from kKindKeys themselves. The mapping's
 * state sits in PCEXD and the current key directory in SZBASEDIR; these paths share and overwrite
 * both, so runs must not interleave.
 */
#include "exchange/engine/crypto/exd_verba_crypto.h"

#include "common/misc.h"
#include "common/xml.h"
#include "crypto/cryptoapi/crypt32.h"
#include "crypto/der/der.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

#include <vector>

namespace tq {

namespace {

// Reads a fixed-size character field that may fill its whole width with no terminating zero:
// strnlen stops at n, then the padding on the right is cut. A 5-byte field holding "AB", two
// blanks and a zero gives "AB".
std::string fixed(const char* p, std::size_t n) {
    std::string s(p, strnlen(p, n));
    s.erase(trimRight(s).size());
    return s;
}

// A scratch file for the library's file calls: removed when it goes out of scope.
struct Scratch {
    // Empty until make() succeeds in naming a file, which tells the destructor there is nothing to
    // remove. A copied Scratch would remove the same file twice, so it is kept as a plain local.
    std::string path;
    bool make() { return bool(fs::createTempFile(fs::tempFolder(), "tqvrb", path)); }
    ~Scratch() {
        if (!path.empty())
            (void)fs::removeFile(path);
    }
};

// The folder settings of the key kinds: the public-key folder for verification, the key
// folder and drive letter for decryption (kind 3 verifies only).
struct KindKeys {
    int kind;
    const char* folder;
    // Used when the setting is absent. If the folder still comes out empty, decryption maps
    // nothing and verification stays in the directory the library already has.
    const char* folderDefault;
    const char* drive; // nullptr: the kind decrypts nothing
    const char* driveDefault;
};
// Kinds may share a row's settings: 6 and 9 are alike, and 1, 4, 5 and 8 decrypt through the same
// letter setting. Kind 7 with nothing configured takes data\verba_ow\DiskA_KO2FS_17 on B:. A new
// kind needs a row here before mDecryptMem or mVerifyMem accepts it.
constexpr KindKeys kKindKeys[] = {
    {1, "szVerbaPath", "", "szFNSVDisk", "K:"},
    {3, "szVerbaPathFNS", "", nullptr, nullptr},
    {4, "szFNSPath", "", "szFNSVDisk", "K:"},
    {5, "szCryPath", "data\\verba_ow\\DiskA_FS2KO_17", "szFNSVDisk", "K:"},
    {6, "szFTSPath", "", "szFTSVDisk", "K:"},
    {7, "szKFMPath", "data\\verba_ow\\DiskA_KO2FS_17", "szKFMVDisk", "B:"},
    {8, "szDITPath", "data\\verba_ow\\DiskA_DIT2KO_17", "szFNSVDisk", "K:"},
    {9, "szFTSPath", "", "szFTSVDisk", "K:"},
};

// Null for a kind without a row, such as 2. The callers turn that into their own code: -2 from
// decryption, 2 from verification.
const KindKeys* kindKeys(int kind) {
    for (const KindKeys& k : kKindKeys)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

} // namespace

// Gate to the library for the methods here: null means it can't be used, and each caller maps that
// to its own failure value. mInit is called on every use, not once. A result of -1 also raises
// FWBOTHOERROR, which nothing here lowers again, so later decryptions and verifications return -1
// even if a later mInit succeeds.
tcWBotho* cExdVerbaCrypto::verba() {
    if (!PCEXD)
        return nullptr;
    tcWBotho& w = exdWBotho(*PCEXD);
    int rc = w.mInit();
    if (rc == -1)
        PCEXD->FWBOTHOERROR = 1;
    return rc == 0 ? &w : nullptr;
}

// Reports 0 even when the library does not start; the failure shows up in the first operation,
// which asks verba() again.
int cExdVerbaCrypto::mInit() {
    FINIT = 1;
    (void)verba();
    return 0;
}

// Returns 1 when the mapping was made, -1 when one is already held, and 0 both when mapping is
// switched off and when the system refused it. FVDCURR, the letter and the folder are recorded
// together only on success, since mDeleteVirtualDisk removes exactly that pair.
int cExdVerbaCrypto::mCreateVirtualDisk(std::string_view drive, std::string_view folder) {
    if (!PCEXD->FUSEVDFORSIGN)
        return 0;
    if (PCEXD->FVDCURR) {
        message("Виртуальный диск не создан",
                "Виртуальный диск ключей уже занят другим действием: дождитесь его окончания "
                "и повторите.||Подробности: Флаг fVD занят",
                Icon::Error);
        return -1;
    }
    if (Status st = fs::defineDrive(drive, folder); !st) {
        const std::string code = std::to_string(st.code());
        message("Виртуальный диск не создан",
                "Папка ключей " + std::string(folder) + " не назначена диском " +
                    std::string(drive) + ".||Подробности: Ошибка создания виртуального диска \"" +
                    std::string(drive) + "\"|Путь: \"" + std::string(folder) +
                    "\"|StrError: " + cMisc().mGetErrorText(int32_t(st.code())) + "|Код = " +
                    code,
                Icon::Error);
        PCEXD->FVDCURR = 0;
        return 0;
    }
    PCEXD->FVDCURR = 1;
    PCEXD->SZVDCURR_DISK = drive;
    PCEXD->SZVDCURR_PATH = folder;
    return 1;
}

// Can be called at any time: without a recorded mapping it returns 0 and shows nothing. When the
// removal fails FVDCURR stays 1, so the mapping still counts as held and mCreateVirtualDisk keeps
// refusing a second one.
int cExdVerbaCrypto::mDeleteVirtualDisk() {
    if (!PCEXD || !PCEXD->FUSEVDFORSIGN || !PCEXD->FVDCURR)
        return 0;
    if (Status st = fs::removeDrive(PCEXD->SZVDCURR_DISK.view(), PCEXD->SZVDCURR_PATH.view());
        !st) {
        message("Виртуальный диск не удален",
                "Диск " + PCEXD->SZVDCURR_DISK.str() + " с папкой ключей не отключен.||"
                "Подробности: Ошибка удаления виртуального диска \"" +
                    PCEXD->SZVDCURR_DISK.str() + "\". Путь \"" + PCEXD->SZVDCURR_PATH.str() +
                    "\"|Код = " + std::to_string(st.code()),
                Icon::Error);
        return 0;
    }
    PCEXD->FVDCURR = 0;
    return 1;
}

// True when the key is already loaded, compared with both number fields of each slot. An unusable
// library, an empty identifier or a failed slot query all give false, which sends the caller on to
// read the carrier instead.
bool cExdVerbaCrypto::mKeyInSlot(std::string_view keyId) {
    tcWBotho* w = verba();
    std::vector<verba::Slot> slots;
    if (!w || keyId.empty() || w->mGetDrvInfo(slots) != 0)
        return false;
    for (const verba::Slot& s : slots)
        if (fixed(s.NUMP, sizeof s.NUMP) == keyId || fixed(s.NUM, sizeof s.NUM) == keyId)
            return true;
    return false;
}

// Points the library at the folder held in SZVDCURR_PATH, so the caller sets that field first and
// has already checked that verba() is not null. Only the context asked for, signing or encryption,
// is closed and opened again; both directory fields are set before it is opened.
void cExdVerbaCrypto::openContexts(std::string_view drive, bool sign) {
    tcWBotho* w = verba();
    // Without this flag the removal and the creation below would both return at once and nothing
    // would be mapped.
    PCEXD->FUSEVDFORSIGN = 1;
    // Has to precede the creation, which refuses with a message while FVDCURR is set.
    mDeleteVirtualDisk();
    // mInitKey_Crypt takes its letter from SZVD, so this one is used again unless the caller
    // chooses another.
    PCEXD->SZVD = drive;
    (void)mCreateVirtualDisk(drive, PCEXD->SZVDCURR_PATH.view());
    w->SZBASEDIR = drive;
    w->SZSECRETDIR = drive;
    if (sign) {
        w->mSignDoneOnce();
        w->mSignInitOnce();
    } else {
        w->mCryptoDoneOnce();
        w->mCryptoInitOnce();
    }
}

// Looks in the open-key cache first and reads the folder only on a miss, then searches again
// because the load fills that same cache. Position 0 means not found. An unknown owner gives an
// empty name, which does not stop the preparation of a key.
std::string cExdVerbaCrypto::keyOwner(std::string_view folder, std::string_view keyId) {
    tcWBotho* w = verba();
    if (!w || keyId.empty())
        return {};
    auto find = [&] {
        return w->PQKEYCACHE.findIf([&](const qVerbaKeyCache& k) { return k.NUM == keyId; });
    };
    std::size_t at = find();
    if (!at) {
        (void)w->mLoadOpenKeyDir(folder, w->PQKEYCACHE, keyId);
        at = find();
    }
    return at ? std::string(trimRight(w->PQKEYCACHE[at].SZALIAS.view())) : std::string();
}

int cExdVerbaCrypto::mInitKey_Sign(std::string_view folder, std::string_view drive,
                                   std::string& keyId, std::string_view keyNumber) {
    std::string signer;
    return mInitKey_Sign(folder, drive, signer, keyId, keyNumber);
}

// Returns 1 with the mapping left in place for the signing that follows, or 0 with it removed.
// keyId tells which key is really there: a different key on the carrier only raises a warning and
// the result is still 1, so a caller that insists on keyNumber has to compare the two.
int cExdVerbaCrypto::mInitKey_Sign(std::string_view folder, std::string_view drive,
                                   std::string& signer, std::string& keyId,
                                   std::string_view keyNumber) {
    signer.clear();
    tcWBotho* w = verba();
    if (!w)
        return 0;
    PCEXD->SZVDCURR_PATH = folder;
    openContexts(drive, true);
    keyId = keyNumber;
    // A key already in a slot needs neither the carrier read nor the load below.
    if (mKeyInSlot(keyNumber)) {
        signer = keyOwner(folder, keyNumber);
        return 1;
    }
    std::string read;
    if (int rc = w->mGetKeyID(drive, read, 'S')) {
        w->mShowErrorStr(rc, "mSetSign.mGetKeyID", "VD = " + std::string(drive));
        mDeleteVirtualDisk();
        return 0;
    }
    keyId = read;
    if (read != keyNumber)
        message("Ключ подписи не тот, что задан",
                "На носителе ключ подписи \"" + read + "\", а задан ключ \"" +
                    std::string(keyNumber) +
                    "\": проверьте носитель и настройку ключа подписи.||Подробности: "
                    "loc:pszSign <> p_szSign|" +
                    std::string(keyNumber) + "|" + read,
                Icon::Warning);
    signer = keyOwner(folder, read);
    int rc = w->mInitKey(drive, "");
    // E_REDEFINE counts as ready too, here and in mInitKey_Crypt.
    if (rc == 0 || rc == verba::E_REDEFINE)
        return 1;
    w->mShowErrorStr(rc, "mInitKey",
                     "Key_Dev = " + std::string(drive) + "|Key_ID = " + std::string(keyNumber));
    mDeleteVirtualDisk();
    return 0;
}

int cExdVerbaCrypto::mSignMemEx(std::string& data, std::string_view keyNumber) {
    tcWBotho* w = verba();
    return w ? w->mSignMemEx(data, keyNumber) : EXD_NOT_AVAILABLE;
}

// Prepares both ends of an encryption: the own key is loaded from the carrier and the recipient's
// open key is extracted into recipientKey_, where mCryptMem finds it. recipientKey_ is cleared at
// the start, so after a failed preparation mCryptMem refuses to run rather than use the previous
// recipient. Identifiers are cut to 21 characters for the sender and 31 for the recipient.
int cExdVerbaCrypto::mInitKey_Crypt(std::string_view folder, std::string& errorText,
                                    std::string_view recipients, std::string_view sender) {
    errorText.clear();
    cryptOwn_ = std::string(sender.substr(0, 21));
    recipientKey_.clear();
    tcWBotho* w = verba();
    if (!w) {
        errorText = ExdCrypto::mErrorText(EXD_NOT_AVAILABLE);
        return 0;
    }
    // The letter the caller chose for the kind's key folder (the tax service's letter unless
    // the kind has one of its own).
    std::string drive(trimRight(PCEXD->SZVD.view()));
    if (drive.empty())
        drive = PCEXD->mGetIniValue("szFNSVDisk", "K:");
    // Kept for mCryptMem, which extracts the sender's own open key from the same letter when
    // forSender is set.
    cryptDrive_ = drive;
    PCEXD->SZVDCURR_PATH = folder;
    openContexts(drive, false);
    if (!mKeyInSlot(cryptOwn_)) {
        std::string read;
        if (int rc = w->mGetKeyID(drive, read, 'E')) {
            errorText = tcWBotho::mGetErrorText(rc);
            w->mShowErrorStr(rc, "mSetCrypt.mGetKeyID", "VD = " + drive);
            mDeleteVirtualDisk();
            return 0;
        }
        if (read != cryptOwn_)
            message("Ключ шифрования не тот, что задан",
                    "На носителе ключ шифрования \"" + read + "\", а задан ключ \"" + cryptOwn_ +
                        "\": проверьте носитель и настройку \"Шифровать ключом\".||Подробности: " +
                        cryptOwn_ + " != " + read,
                    Icon::Warning);
        int rc = w->mInitKey(drive, "");
        if (rc != 0 && rc != verba::E_REDEFINE) {
            errorText = tcWBotho::mGetErrorText(rc);
            w->mShowErrorStr(rc, "mInitKey", "Key_Dev = " + drive + "|Key_ID = " + cryptOwn_);
            mDeleteVirtualDisk();
            return 0;
        }
    }
    if (int rc = w->mExtractKey(drive, std::string(recipients.substr(0, 31)), recipientKey_)) {
        errorText = tcWBotho::mGetErrorText(rc);
        w->mShowErrorStr(rc, "mSetCrypt.mExtractKey|BaseDir = " + drive, std::string(recipients));
        mDeleteVirtualDisk();
        return 0;
    }
    return 1;
}

int cExdVerbaCrypto::mCryptMem_Short(std::string& data, int mode, std::string& errorText,
                                     std::string_view recipients, std::string_view sender) {
    return mCryptMem(data, mode, errorText, recipients, sender, 0);
}

// Needs a successful mInitKey_Crypt, and the mapping still in place if forSender is set. The block
// is encrypted for the prepared recipientKey_; the recipients argument only goes into the log
// line, so passing another one here does not change who can open the result. data is replaced on
// success alone.
int cExdVerbaCrypto::mCryptMem(std::string& data, int mode, std::string& errorText,
                               std::string_view recipients, std::string_view sender,
                               int forSender) {
    errorText.clear();
    tcWBotho* w = verba();
    if (!w || recipientKey_.empty()) {
        errorText = ExdCrypto::mErrorText(EXD_NOT_AVAILABLE);
        return 0;
    }
    std::string own = std::string(sender.substr(0, 21));
    std::vector<std::string> openKeys{recipientKey_};
    if (forSender) {
        // The sender's own open key, from the carrier the preparation mounted.
        std::string ownKey;
        if (int rc = w->mExtractKey(cryptDrive_, own, ownKey)) {
            errorText = tcWBotho::mGetErrorText(rc);
            w->mShowErrorStr(rc, "mSetCrypt.mExtractKey|BaseDir = " + cryptDrive_, own);
            PCEXD->mWriteLog("mCryptMem: " + std::to_string(rc) + " " + errorText);
            return 0;
        }
        openKeys.push_back(ownKey);
    }
    int rc = 0;
    if (mode == 1) {
        // Both files are removed at the end of this branch, on failure as well; by then the result
        // has been read into back.
        Scratch in, out;
        std::string back;
        if (!in.make() || !out.make() || !fs::writeAll(in.path, data))
            rc = verba::E_WRITE_FILE;
        else if ((rc = w->mEnCryptFileEx(in.path, out.path, own, openKeys)) == 0 &&
                 !fs::readAll(out.path, back))
            rc = verba::E_READ_FILE;
        if (rc == 0)
            data.swap(back);
    } else {
        // The library works on a copy, so a failed call leaves the caller's block as it was.
        std::string block = data;
        rc = w->mEnCryptMemEx(block, own, openKeys);
        if (rc == 0)
            data.swap(block);
    }
    if (rc != 0) {
        errorText = tcWBotho::mGetErrorText(rc);
        PCEXD->mWriteLog("mCryptMem: " + std::to_string(rc) + " " + errorText);
        return 0;
    }
    PCEXD->mWriteLog("Блок памяти зашифрован. Размер " + std::to_string(data.size()) +
                     " Отправитель " + own + ". Получатель " + std::string(recipients));
    return 1;
}

// Uses the directory and contexts as they stand, so the key must have been prepared beforehand.
// Gives -1 when the library is not usable, otherwise what decrypt() returns.
int cExdVerbaCrypto::mDecryptMem(std::string& data, std::string& errorText) {
    errorText.clear();
    tcWBotho* w = verba();
    if (!w || PCEXD->FWBOTHOERROR) {
        errorText = ExdCrypto::mErrorText(EXD_NOT_AVAILABLE);
        return -1;
    }
    return decrypt(*w, data, errorText);
}

// Needs no preparation: it maps the kind's folder, decrypts and removes the mapping again whatever
// the result. A kind without a row, or one that only verifies (3), ends with -2 before anything is
// mapped.
int cExdVerbaCrypto::mDecryptMem(std::string& data, std::string& errorText, int kind) {
    errorText.clear();
    tcWBotho* w = verba();
    if (!w || PCEXD->FWBOTHOERROR) {
        errorText = ExdCrypto::mErrorText(EXD_NOT_AVAILABLE);
        return -1;
    }
    const KindKeys* k = kindKeys(kind);
    if (!k || !k->drive) {
        message("Расшифрование не выполнено",
                "Для вида ключей " + std::to_string(kind) +
                    " ключи не заданы: расшифрование не выполнено.||Подробности: mDecryptn - не "
                    "задано вид ключей " +
                    std::to_string(kind),
                Icon::Error);
        errorText = "mDecryptn - не задано вид ключей " + std::to_string(kind);
        return -2;
    }
    const std::string folder = PCEXD->mGetIniValue(k->folder, k->folderDefault);
    const std::string drive = PCEXD->mGetIniValue(k->drive, k->driveDefault);
    // A mapping of its own for the kind's folder, in front of any other on that letter and
    // removed again; without one the letter stays as it was.
    const bool mapped = !folder.empty() && fs::defineDrive(drive, folder);
    if (mapped)
        PCEXD->mWriteLog("Создан виртуальный диск " + drive + " путь: " + folder);
    w->mCryptoSignDone();
    w->SZBASEDIR = drive;
    w->SZSECRETDIR = drive;
    w->mCryptoInitOnce();
    int rc = decrypt(*w, data, errorText);
    if (mapped) {
        (void)fs::removeDrive(drive, folder);
        PCEXD->mWriteLog("Удален виртуальный диск " + drive + " путь: " + folder);
    }
    return rc;
}

// The block never touches the disk: sender, recipients and plain text come from memory. The
// result text says what happened, as the receipts keep it; each step leaves its line in the
// exchange log.
int cExdVerbaCrypto::decrypt(tcWBotho& wb, std::string& data, std::string& errorText) {
    tcWBotho* w = &wb;
    auto codeText = [](int rc) { return std::to_string(rc) + " " + tcWBotho::mGetErrorText(rc); };
    std::string sender, senderKey;
    // The sender comes first because each decryption attempt needs the sender's open key. Failing
    // to read the identifier and failing to extract the key both end in -3.
    int rc = w->mGetMemSenderID(data, sender);
    PCEXD->mWriteLog("--Sender: " + sender);
    if (rc == 0)
        rc = w->mExtractKey(w->SZBASEDIR.view(), sender, senderKey);
    if (rc != 0) {
        errorText = "---Error---Ключ подписи не извлечен: " + sender +
                    ". Путь:" + w->SZBASEDIR.str() + ". Код ошибки: " + codeText(rc);
        PCEXD->mWriteLog(errorText, 1);
        return -3;
    }
    PCEXD->mWriteLog("Ключ отправителя извлечен из " + w->SZBASEDIR.str() + ". Ключ: " + sender);
    std::vector<std::string> recipients;
    if (rc = w->mGetCryptKeysM(data, recipients); rc != 0) {
        errorText = "---Error---mGetCryptKeysF. Код ошибки: " + codeText(rc);
        PCEXD->mWriteLog(errorText, 1);
        return -4;
    }
    // The series is the same for every recipient: the last six characters of an identifier.
    const std::string series =
        recipients.empty() || recipients.front().size() < 10 ? "" : recipients.front().substr(4, 6);
    PCEXD->mWriteLog("Номер серии ключей отправителя = " + series +
                     ". Кол-во получателей = " + std::to_string(recipients.size()));
    for (const std::string& r : recipients)
        PCEXD->mWriteLog(" Получатель " + r.substr(0, 4));
    // Every recipient of the file, the prepared own key first.
    std::vector<std::string> order;
    // With recipients A, B, C and own key C the order becomes C, A, B, so the likely key is tried
    // before the others. If no own key was prepared the file's order stays.
    for (const std::string& r : recipients)
        if (r == cryptOwn_)
            order.insert(order.begin(), r);
        else
            order.push_back(r);
    // This text, with no subscriber named, is what the caller gets when the recipient list is
    // empty and the loop below never runs.
    std::string failed = "---Error---Файл НЕ расшифрован. Абонент . Код ошибки: ";
    for (const std::string& r : order) {
        // A fresh copy for each attempt: a failed one must not spoil the block for the next
        // recipient or for the caller.
        std::string block = data;
        if (rc = w->mDeCryptMemEx(block, r, senderKey); rc == 0) {
            data.swap(block);
            errorText = "Расшифрован. Получатель " + r + ", Отправитель " + sender;
            PCEXD->mWriteLog("!Расшифрован! " + r);
            return 0;
        }
        failed = "---Error---Файл НЕ расшифрован. Абонент " + r + ". Код ошибки: " + codeText(rc);
        PCEXD->mWriteLog(failed, 1);
    }
    errorText = failed;
    return -5;
}

int cExdVerbaCrypto::mVerifyMem(std::string_view data, std::string& signer) {
    return mVerifyMem(data, signer, 1);
}

// Returns 0 when every signature is valid, -1 when the library is not usable, 2 for an unknown
// kind, otherwise a library code. Unlike decryption it maps no letter: the folder is handed over
// as a path, and kind 3 is accepted.
int cExdVerbaCrypto::mVerifyMem(std::string_view data, std::string& signer, int kind) {
    signer.clear();
    tcWBotho* w = verba();
    if (!w || PCEXD->FWBOTHOERROR)
        return -1;
    const KindKeys* k = kindKeys(kind);
    if (!k) {
        message("Подпись не проверена",
                "Для вида ключей " + std::to_string(kind) +
                    " не задана папка открытых ключей: подпись не проверена.||Подробности: "
                    "mCheckMEMSign - не задано вид ключей",
                Icon::Error);
        return 2;
    }
    return mVerifyMemPath(data, signer, PCEXD->mGetIniValue(k->folder, k->folderDefault));
}

int cExdVerbaCrypto::mVerifyMemPath(std::string_view data, std::string& signer,
                                    std::string_view folder) {
    signer.clear();
    tcWBotho* w = verba();
    if (!w || PCEXD->FWBOTHOERROR)
        return -1;
    // The signing context is reopened only when the folder changes, so a series of checks against
    // one folder keeps it. Decryption and the key preparations leave a drive letter in SZBASEDIR,
    // which makes the next check switch back to its folder.
    if (!folder.empty() && folder != w->SZBASEDIR.view()) {
        w->mSignDoneOnce();
        w->SZBASEDIR = folder;
        w->SZSECRETDIR = folder;
    }
    w->mSignInitOnce();
    std::vector<verba::SignCheck> results;
    if (int rc = w->mCheckMemSign(data, results))
        return rc;
    if (results.empty())
        return verba::E_MEM_NOT_SIGNED;
    int rc = 0;
    // Every signer is listed as "id alias", joined with "; ", even after a bad one, while the code
    // comes from the first bad signature: statuses 0, 1, 2 give E_CONTROL, and 0, 2, 1 give
    // ERR_FIND_SPR.
    for (const verba::SignCheck& c : results) {
        if (!signer.empty())
            signer += "; ";
        signer += fixed(c.id, sizeof c.id) + " " + fixed(c.alias, sizeof c.alias);
        if (c.status != 0 && rc == 0)
            rc = c.status == 1 ? verba::E_CONTROL : verba::ERR_FIND_SPR;
    }
    return rc;
}

int cExdVerbaCrypto::mDelSignMem(std::string& data) {
    tcWBotho* w = verba();
    return w ? w->mDel_Mem_Sign(data) : EXD_NOT_AVAILABLE;
}

// -1 is what decryption and verification return for an unusable library, so it gets the same text
// as EXD_NOT_AVAILABLE and is not looked up among the library's codes.
std::string cExdVerbaCrypto::mErrorText(int code) {
    if (code == EXD_NOT_AVAILABLE || code == -1)
        return ExdCrypto::mErrorText(EXD_NOT_AVAILABLE);
    return tcWBotho::mGetErrorText(code);
}

// ---- Key folders ---------------------------------------------------------------------------

namespace {

// Keeps the folder of each pair and drops the device; pairs with an empty folder are left out.
std::vector<std::string> folderNames(const std::vector<std::pair<std::string, std::string>>& f) {
    std::vector<std::string> names;
    for (const auto& [folder, device] : f)
        if (!folder.empty())
            names.push_back(folder);
    return names;
}

// Appends to the target queue without clearing it, so a caller that scans again empties its lists
// first.
void copyKeys(const Queue<qVerbaKeyExt>& from, Queue<tqExdKey>& to) {
    for (const qVerbaKeyExt& k : from) {
        tqExdKey e;
        e.KEY_ID = k.KEY_ID.view();
        e.SZALIAS = k.SZALIAS.view();
        e.KEY = k.KEY.view();
        e.SZTYPE = k.SZTYPE.view();
        e.SZDATE = k.SZDATE.view();
        e.SZPATH = k.SZPATH.view();
        to.add(e);
    }
}

} // namespace

// The library fills the encryption list before the signing list, the reverse of this method's
// parameters. Both are copied even when the scan reports an error, so a partial result still
// reaches the caller. Results above zero become 0; negative ones pass through.
int cExdVerbaCrypto::mScanKeyDirs(const std::vector<std::pair<std::string, std::string>>& folders,
                                  int32_t mode, Queue<tqExdKey>& sign, Queue<tqExdKey>& crypt) {
    tcWBotho* w = verba();
    if (!w)
        return -1;
    Queue<qVerbaKeyExt> c, s;
    int rc = w->mScanKeyDirsEx(folderNames(folders), c, s, mode);
    copyKeys(s, sign);
    copyKeys(c, crypt);
    return rc < 0 ? rc : 0;
}

int cExdVerbaCrypto::mViewKeyDirs(const std::vector<std::pair<std::string, std::string>>& folders) {
    tcWBotho* w = verba();
    if (!w)
        return -1;
    return w->mViewSlotsAndDirs(folderNames(folders));
}

int cExdVerbaCrypto::mImportKey(std::string_view folder, int32_t kind, int32_t /*mode*/) {
    tcWBotho* w = verba();
    if (!w)
        return -1;
    std::string base(folder);
    return w->mImportKeyWindow(base, kind);
}

// ---- DER ------------------------------------------------------------------------------------

int cExdVerbaCrypto::mDERTree(std::string_view data, Queue<tqDerNode>& tree) {
    if (!PCEXD || !PCEXD->PCDER)
        return EXD_NOT_AVAILABLE;
    Queue<QDER> q;
    int rc =
        PCEXD->PCDER->mDER2Queue(q, "", reinterpret_cast<const uint8_t*>(data.data()), data.size());
    // Nodes are added before the result is looked at, so a negative code can come with the part of
    // the tree already read. They go after whatever tree held.
    for (const QDER& d : q) {
        tqDerNode n;
        n.STR = d.STR.view();
        n.LICON = d.LICON;
        n.LLEVEL = d.LLEVEL;
        n.LPOS = d.LPOS;
        n.LSIZE = d.LSIZE;
        n.SZDATA = d.SZDATA.view();
        tree.add(n);
    }
    return rc < 0 ? rc : 0;
}

int cExdVerbaCrypto::mDERView(std::string_view title, std::string_view data) {
    if (!PCEXD || !PCEXD->PCDER)
        return EXD_NOT_AVAILABLE;
    return PCEXD->PCDER->mDERList(title, reinterpret_cast<const uint8_t*>(data.data()),
                                  data.size());
}

// ---- CryptoAPI workplace ---------------------------------------------------------------------

namespace {

// Callback for the CryptoAPI window. xml arrives as an untyped pointer and must be the cXML set in
// PPCXML below; a null argument gives -1.
int viewXmlFile(void* xml, const char* fileName) {
    return xml && fileName ? cXML::mViewFileByAddress(static_cast<cXML*>(xml), fileName) : -1;
}

// Packs two files into one zip archive: 1 when both are in it.
int zipTwoFiles(void* exd, const char* zipName, const char* file1, const char* file2, int) {
    if (!exd || !zipName)
        return 0;
    auto& e = *static_cast<cEXD*>(exd);
    // A null or empty name is skipped and doesn't count as a failure. After a failed file the
    // other one is still tried, but the result stays 0.
    int ok = 1;
    for (const char* f : {file1, file2}) {
        if (!f || !*f)
            continue;
        std::string_view path(f);
        std::size_t cut = path.find_last_of("\\/");
        std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
        ok &= e.mAddFileToZip(zipName, name, path) == 1 ? 1 : 0;
    }
    return ok;
}

} // namespace

int cExdVerbaCrypto::mRunCryptoWorkplace() {
    if (!PCEXD || !PCEXD->PCCRYPT32)
        return EXD_NOT_AVAILABLE;
    cCrypt32& c = *PCEXD->PCCRYPT32;
    // The callbacks and the pointers they receive are set before the window runs. Each pair must
    // match: viewXmlFile casts its pointer to cXML and zipTwoFiles casts its own to cEXD, with no
    // check by the compiler.
    c.mInit();
    c.PPCXML = PCEXD->PCXML;
    c.PFXML_VIEWFILE = &viewXmlFile;
    c.PPCBSZIP = PCEXD;
    c.PFBSZIP_ENZIP2FILES = &zipTwoFiles;
    c.mRunCryptoAPI32();
    return 0;
}

} // namespace tq
