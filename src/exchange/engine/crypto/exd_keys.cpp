/*
 * Chooses keys for signing, encryption, decryption and signature checks by a numeric kind, and
 * runs these operations through the exchange object's crypto provider. Four tables turn a kind
 * into settings: folder, disk and key names. Signing and encryption load a key first and then work
 * on a memory block; decryption mounts a key folder, either for one block or across several calls,
 * and holds a process-wide lock meanwhile. Blocks are encrypted and decrypted on a copy, so a
 * failure leaves the caller's data as it was.
 */
#include "exchange/engine/crypto/exd_keys.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/tools/key_folder.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"

#include "platform/ui_port.h"
#include <cstring>

namespace tq {

namespace {

} // namespace

// One mutex serves all cExdKeys objects in the process. It is recursive, so a thread that already
// holds it can still mount a folder; other threads wait until it is released.
std::unique_lock<std::recursive_mutex> cExdKeys::keyUse() {
    static std::recursive_mutex m;
    return std::unique_lock<std::recursive_mutex>(m);
}

// Fills folder, disk and key name for signing. Kinds without a signing key, such as 3, 5 and 8,
// return false and leave o untouched; mSetSign turns that into a message.
bool cExdKeys::signChoice(int kind, SignChoice& o) const {
    const cEXD& e = exd_;
    switch (kind) {
    case 1:
        o = {e.SZBASEDIR.str(), e.SZFNSVDISK.str(), e.SZVERBASIGN.str()};
        return true;
    case 4:
        o = {e.SZBASEDIRFNS.str(), e.SZFNSVDISK.str(), e.SZVERBASIGNFNS.str()};
        return true;
    case 6:
    case 9:
        o = {e.SZBASEDIRFTS.str(), e.SZFTSVDISK.str(), e.SZVERBASIGNFTS.str()};
        return true;
    case 7:
        // Kind 7 has its own folder and key only when FSIGNKFMA is 1; with another value it signs
        // with the same three settings as kind 1.
        if (e.FSIGNKFMA == 1)
            o = {e.SZBASEDIRKFMA.str(), e.SZFNSVDISK.str(), e.SZVERBASIGNKFMA.str()};
        else
            o = {e.SZBASEDIR.str(), e.SZFNSVDISK.str(), e.SZVERBASIGN.str()};
        return true;
    default:
        return false;
    }
}

bool cExdKeys::cryptChoice(int kind, CryptChoice& o) const {
    const cEXD& e = exd_;
    switch (kind) {
    case 1:
        o = {e.SZBASEDIR.str(), e.SZFNSVDISK.str(), e.SZVERBACODE.str(), e.SZVERBACODEFOR.str()};
        return true;
    case 4:
        o = {e.SZFNSPATH.str(), e.SZFNSVDISK.str(), e.SZFNSCODEBY.str(), e.SZFNSCODEFOR.str()};
        return true;
    case 6:
        o = {e.SZFTSPATH.str(), e.SZFTSVDISK.str(), e.SZFTSCODEBY.str(), e.SZFTSCODEFOR.str()};
        return true;
    case 7:
        o = {e.SZKFMPATH.str(), e.SZKFMVDISK.str(), e.SZKFMCODEBY.str(), e.SZKFMCODEFOR.str()};
        return true;
    // Kind 9 differs from kind 6 only in the recipient, which comes from SZVBKCODEFOR instead of
    // SZFTSCODEFOR.
    case 9:
        o = {e.SZFTSPATH.str(), e.SZFTSVDISK.str(), e.SZFTSCODEBY.str(), e.SZVBKCODEFOR.str()};
        return true;
    default:
        return false;
    }
}

// This table is wider than the signing and encryption ones: kinds 3, 5 and 8 have a folder for
// checking signatures although nothing is signed or encrypted under them here.
bool cExdKeys::verifyFolder(int kind, std::string& folder) const {
    const cEXD& e = exd_;
    switch (kind) {
    case 1:
        folder = e.SZBASEDIR.str();
        return true;
    case 3:
        folder = e.SZBASEDIRFNS.str();
        return true;
    case 4:
        folder = e.SZFNSPATH.str();
        return true;
    case 5:
        folder = e.SZCRYPATH.str();
        return true;
    case 6:
    case 9:
        folder = e.SZFTSPATH.str();
        return true;
    case 7:
        folder = e.SZKFMPATH.str();
        return true;
    case 8:
        folder = e.SZDITPATH.str();
        return true;
    default:
        return false;
    }
}

// Decryption needs only the own key, so the recipient stays empty, and kinds 6 and 9 can share one
// entry. Kinds 5 and 8 can be decrypted but have no entry in cryptChoice.
bool cExdKeys::decryptChoice(int kind, CryptChoice& o) const {
    const cEXD& e = exd_;
    switch (kind) {
    case 1:
        o = {e.SZBASEDIR.str(), e.SZFNSVDISK.str(), e.SZVERBACODE.str(), {}};
        return true;
    case 4:
        o = {e.SZFNSPATH.str(), e.SZFNSVDISK.str(), e.SZFNSCODEBY.str(), {}};
        return true;
    case 5:
        o = {e.SZCRYPATH.str(), e.SZFNSVDISK.str(), e.SZCRYCODERECEIVER.str(), {}};
        return true;
    case 6:
    case 9:
        o = {e.SZFTSPATH.str(), e.SZFTSVDISK.str(), e.SZFTSCODEBY.str(), {}};
        return true;
    case 7:
        o = {e.SZKFMPATH.str(), e.SZKFMVDISK.str(), e.SZKFMCODEBY.str(), {}};
        return true;
    case 8:
        o = {e.SZDITPATH.str(), e.SZFNSVDISK.str(), e.SZDITCODERECEIVER.str(), {}};
        return true;
    default:
        return false;
    }
}

// Returns 1 when the key is ready and 0 otherwise. For an unknown kind both texts come back empty;
// when loading fails, keyId still holds the key named in the settings, so the caller can report
// it.
int cExdKeys::mSetSign(int kind, std::string& keyId, std::string& name) {
    keyId.clear();
    name.clear();
    SignChoice c;
    if (!signChoice(kind, c)) {
        message("Ключ подписи не задан",
                "Для вида ключей " + std::to_string(kind) +
                    " ключ подписи не задается: подпись не выполнена.||Подробности: Метод "
                    "mSetSign: тип не понят " +
                    std::to_string(kind),
                Icon::Error);
        return 0;
    }
    keyId = c.key;
    return mInitKey_Sign(c.folder, c.drive, name, keyId);
}

int cExdKeys::mSetCrypt_Short(int kind, std::string& own, std::string& recipient,
                              std::string& errorText) {
    own.clear();
    recipient.clear();
    errorText.clear();
    CryptChoice c;
    if (!cryptChoice(kind, c)) {
        message("Ключ шифрования не задан",
                "Для вида ключей " + std::to_string(kind) +
                    " ключи шифрования не задаются: шифрование не выполнено.||Подробности: "
                    "mSetCrypt Type unknown " +
                    std::to_string(kind),
                Icon::Error);
        return 0;
    }
    // Both names are handed out before the key is loaded, so they are filled even when the result
    // is 0. The caller gets the own key in full, while the provider gets its first 21 characters.
    own = c.own;
    recipient = c.recipient;
    // The kind's own letter: customs and currency control on theirs, financial monitoring on
    // its own.
    exd_.mInit();
    // The old virtual disk is removed while SZVD still has its previous value; only then is the
    // new drive set.
    exd_.PCCRYPTO->mDeleteVirtualDisk();
    exd_.SZVD = c.drive;
    return exd_.PCCRYPTO->mInitKey_Crypt(c.folder, errorText, c.recipient, leftChars(c.own, 21))
               ? 1
               : 0;
}

// keyId works in both directions: on entry it is the key that is wanted, on success the key
// actually read. An empty keyId accepts whatever key the folder holds and returns its name.
int cExdKeys::mInitKey_Sign(std::string_view folder, std::string_view drive, std::string& name,
                            std::string& keyId) {
    exd_.mInit();
    name.clear();
    exd_.PCCRYPTO->mDeleteVirtualDisk();
    exd_.SZVD = drive;
    std::string read;
    if (exd_.PCCRYPTO->mInitKey_Sign(folder, drive, name, read, keyId) != 1)
        return 0;
    // The carrier must hold the key the settings name: nothing is signed with another one.
    if (!keyId.empty() && read != keyId) {
        // A wrong key has already been loaded at this point, so the signer's name is cleared and
        // the disk removed before 0 is returned; otherwise the caller could go on with that key.
        exd_.mWriteLog("Ключ на носителе " + read + " не совпадает с заданным " + keyId, 2);
        name.clear();
        exd_.PCCRYPTO->mDeleteVirtualDisk();
        return 0;
    }
    keyId = read;
    return 1;
}

int cExdKeys::mInitKey_SignDefDisk(std::string_view folder, std::string& name, std::string& keyId) {
    return mInitKey_Sign(folder, exd_.SZFNSVDISK.view(), name, keyId);
}

// Unlike mSetCrypt_Short, the caller supplies folder and keys itself, and the disk is SZFNSVDISK
// whatever the keys are for. Failure is reported only through errorText and the result 0, without
// a message box.
int cExdKeys::mInitKey_Crypt(std::string_view folder, std::string_view own,
                             std::string_view recipient, std::string& errorText) {
    exd_.mInit();
    exd_.PCCRYPTO->mDeleteVirtualDisk();
    exd_.SZVD = exd_.SZFNSVDISK;
    return exd_.PCCRYPTO->mInitKey_Crypt(folder, errorText, recipient, leftChars(own, 21)) ? 1 : 0;
}

int cExdKeys::mDeleteVirtualDisk() {
    exd_.mInit();
    return exd_.PCCRYPTO->mDeleteVirtualDisk();
}

// Chooses no folder or disk; mSetSign and mInitKey_Sign do that. The provider's code is returned
// unchanged.
int cExdKeys::mSignMem(std::string& block, std::string_view keyId) {
    exd_.mInit();
    return exd_.PCCRYPTO->mSignMemEx(block, keyId);
}

// The box of an encryption that failed: the keys it was for, the setting that names them and
// the rule they keep, then the crypto library's own words.
static std::string cryptFailure(const std::string& detail, std::string_view recipient,
                                std::string_view own) {
    // Trailing blanks are removed first, so that the length test below counts real characters and
    // a blank key is left out of the text.
    const std::string to(trimRight(recipient)), from(trimRight(own));
    std::string text = "Шифрование не выполнено";
    if (!to.empty())
        text += " для ключа \"" + to + "\"";
    if (!from.empty())
        text += " (ключ отправителя \"" + from + "\")";
    text += ".|Ключ получателя задает настройка \"Шифровать для\" окна \"EXD\" -> "
            "\"Настройки\". Ключи отправителя и получателя должны быть одной серии";
    // The series: the six characters after a key's four-digit number.
    if (to.size() >= 10 && from.size() >= 10 && to.substr(4, 6) != from.substr(4, 6))
        text += ": у этих ключей серии " + to.substr(4, 6) + " и " + from.substr(4, 6);
    return text + ".||Подробности: " + detail;
}

int cExdKeys::mCryptMem_Short(std::string& block, int mode, std::string_view recipientText,
                              std::string_view own) {
    exd_.mInit();
    std::string errorText;
    // The provider works on a copy, and the swap happens only on result 1, so after a failure the
    // block is still the plain data. The mode is passed on as it is and here only changes the
    // wording of the error.
    std::string copy = block;
    if (exd_.PCCRYPTO->mCryptMem_Short(copy, mode, errorText, recipientText, own) == 1) {
        block.swap(copy);
        return 1;
    }
    std::string text = leftChars(std::string(mode == 1 ? "Ошибка  зашифровывания файла. "
                                                 : "Ошибка  зашифровывания блока памяти. ") +
                               "Код ошибки: " + errorText,
                           255);
    exd_.mWriteLog(text, 1);
    message("Шифрование не выполнено", cryptFailure(text, recipientText, own), Icon::Error);
    return 0;
}

int cExdKeys::mCryptMem(std::string& block, int mode, bool forSender,
                        std::string_view recipientText, std::string_view own) {
    // Without forSender this is exactly mCryptMem_Short; with it, the provider's mCryptMem is
    // called instead, under the same rules for copy, log and message.
    if (!forSender)
        return mCryptMem_Short(block, mode, recipientText, own);
    exd_.mInit();
    std::string errorText;
    std::string copy = block;
    if (exd_.PCCRYPTO->mCryptMem(copy, mode, errorText, recipientText, own, 1) == 1) {
        block.swap(copy);
        return 1;
    }
    std::string text = leftChars(std::string(mode == 1 ? "Ошибка  зашифровывания файла. "
                                                 : "Ошибка  зашифровывания блока памяти. ") +
                               "Код ошибки: " + errorText,
                           255);
    exd_.mWriteLog(text, 1);
    message("Шифрование не выполнено", cryptFailure(text, recipientText, own), Icon::Error);
    return 0;
}

namespace {

// Key fields have a fixed size and need not end in NUL, so strnlen stops at n; the padding blanks
// on the right are then dropped.
std::string fixedText(const char* p, std::size_t n) {
    return std::string(trimRight(std::string_view(p, strnlen(p, n))));
}

const char* statusText(int status) {
    return status == 0   ? "подпись верна"
           : status == 1 ? "подпись не верна"
                         : "открытый ключ для проверки подписи не найден";
}

} // namespace

// The result tells whether the check ran, not what it found: 0 comes back for wrong signatures
// too, and the verdicts are in status. On entry status may hold the caller's own text, which is
// added to a failure message; it is replaced once there are results and kept when the list is
// empty.
int cExdKeys::mCheckMemSignStatus(std::string_view block, std::string& status) {
    exd_.mInit();
    tcWBotho& w = exdWBotho(exd_);
    if (int rc = w.mInit(); rc != 0) {
        // Only -1 marks the crypto module as failed for the whole exchange object; other codes
        // leave the flag as it was.
        exd_.FWBOTHOERROR = rc == -1 ? 1 : exd_.FWBOTHOERROR;
        status = "Криптографический модуль не подключен " + status;
        return -1;
    }
    w.mSignInitOnce();
    std::vector<verba::SignCheck> results;
    if (int rc = w.mCheckMemSign(block, results); rc != 0) {
        const std::string before = status;
        status = tcWBotho::mGetErrorText(rc) + " " + before;
        std::string text = tcWBotho::mGetErrorText(rc);
        // The box shows only what follows the first bar of the error text, so "A|B" is shown as
        // "B", while status keeps the whole text.
        if (std::size_t bar = text.find('|'); bar != std::string::npos)
            text = text.substr(bar + 1);
        message("Подпись не проверена", text + "|" + before, Icon::Error);
        return rc;
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        const verba::SignCheck& c = results[i];
        const std::string id = fixedText(c.id, sizeof c.id);
        const std::string alias = fixedText(c.alias, sizeof c.alias);
        if (i == 0)
            status = "Статус: " + std::to_string(c.status) + " - " + statusText(c.status) +
                     ". Подписан: " + id + " " + alias;
        else
            status += "; Статус: " + std::to_string(c.status) + " " + id + " " + alias;
    }
    return 0;
}

int cExdKeys::mDelSign(std::string_view file) {
    exd_.mInit();
    tcWBotho& w = exdWBotho(exd_);
    // If the module does not start, the file is not touched and -1 is logged and returned like a
    // failed removal.
    int rc = w.mInit() == 0 ? w.mDelSign(file) : -1;
    if (rc == 0)
        exd_.mWriteLog("Все подписи удалены из файла: " + std::string(file), 1);
    else
        exd_.mWriteLog("Ошибка удаления подписей из файла: " + std::string(file) +
                           ". Код возврата: " + std::to_string(rc),
                       1);
    return rc;
}

int cExdKeys::mDecryptn(std::string& block, int kind, std::string& resultText) {
    // A folder already mounted for this kind is reused and stays mounted, which spares a series of
    // blocks the mounting. The test against 0 is needed because 0 means that nothing is mounted. A
    // folder mounted for another kind is replaced below and is not restored afterwards.
    if (mounted_ != 0 && mounted_ == kind) {
        exd_.mInit();
        resultText.clear();
        return exd_.FWBOTHOERROR ? -1 : decryptPrepared(block, resultText);
    }
    // The own key's folder mounted for this block alone: the provider reads the sender's key
    // and the recipients' secret keys through it.
    if (const int rc = mMountDecrypt(kind, resultText); rc != 0)
        return rc;
    const int rc = decryptPrepared(block, resultText);
    mUnmountDecrypt();
    return rc;
}

int cExdKeys::decryptPrepared(std::string& block, std::string& resultText) {
    std::string error;
    std::string copy = block;
    int rc = exd_.PCCRYPTO->mDecryptMem(copy, error);
    resultText = leftChars(error, 255);
    if (rc == 0) {
        block.swap(copy);
        return 0;
    }
    // The provider logged each step; a failure it has no line of its own for is logged here.
    if (resultText.rfind("---Error---", 0) != 0)
        exd_.mWriteLog("---Error---Файл НЕ расшифрован. " + resultText, 1);
    // Known provider codes pass through and others become -5. A provider's -2 would also become
    // -5, so from mDecryptn -2 can only mean a kind without keys.
    if (rc == -1 || rc == -3 || rc == -4 || rc == -5)
        return rc;
    return -5;
}

int cExdKeys::mMountDecrypt(int kind, std::string& resultText) {
    mUnmountDecrypt();
    exd_.mInit();
    resultText.clear();
    if (exd_.FWBOTHOERROR)
        return -1;
    CryptChoice c;
    if (!decryptChoice(kind, c)) {
        message("Расшифрование не выполнено",
                "Для вида ключей " + std::to_string(kind) +
                    " ключи не заданы: расшифрование не выполнено.||Подробности: mDecryptn - не "
                    "задано вид ключей " +
                    std::to_string(kind),
                Icon::Error);
        return -2;
    }
    return mountFolder(kind, c.folder, c.own, c.drive, resultText);
}

// Takes the lock before touching the disk. The own key is given both as recipient and, cut to 21
// characters, as own key. The drive appears only in the failure text.
int cExdKeys::mountFolder(int kind, std::string_view folder, std::string_view own,
                          std::string_view drive, std::string& resultText) {
    auto lock = keyUse();
    std::string error;
    if (exd_.PCCRYPTO->mInitKey_Crypt(folder, error, own, leftChars(own, 21)) != 1) {
        // Removes whatever a failed attempt left on the disk; the local lock is then released on
        // return, and mounted_ stays 0.
        exd_.PCCRYPTO->mDeleteVirtualDisk();
        resultText = leftChars("---Error---Ключ подписи не извлечен: " + std::string(own) +
                             ". Путь:" + std::string(drive) + ". " + error,
                         255);
        exd_.mWriteLog(resultText, 1);
        return -3;
    }
    mounted_ = kind;
    // The lock moves into the object and so outlives this call, until mUnmountDecrypt(). A mutex
    // must be released by the thread that took it, so unmounting belongs on the thread that
    // mounted.
    mountLock_ = std::move(lock);
    return 0;
}

int cExdKeys::mDecryptn_Path(std::string& block, std::string_view folder, std::string& resultText) {
    // Ends an earlier mounting, which the caller has to make again if it is still needed.
    mUnmountDecrypt();
    exd_.mInit();
    resultText.clear();
    if (exd_.FWBOTHOERROR)
        return -1;
    std::string own;
    if (folder.empty() || !cExdKeyFolder::mOwnKey(folder, own)) {
        resultText =
            leftChars("---Error---Не найден ключ шифрования в папке " + std::string(folder), 255);
        exd_.mWriteLog(resultText, 1);
        return -3;
    }
    // A kind no table names: the mounting is this call's alone.
    if (const int rc = mountFolder(-1, folder, own, folder, resultText); rc != 0)
        return rc;
    const int rc = decryptPrepared(block, resultText);
    mUnmountDecrypt();
    return rc;
}

void cExdKeys::mUnmountDecrypt() {
    // Also makes the call harmless before exd_.mInit(), which is the order in mMountDecrypt: with
    // nothing mounted, the provider is not touched.
    if (mounted_ == 0)
        return;
    // The disk goes before the lock. In the reverse order another thread could mount its folder in
    // between and lose it to this removal.
    exd_.PCCRYPTO->mDeleteVirtualDisk();
    mounted_ = 0;
    mountLock_ = {};
}

// Cuts the signatures off the end of the block and returns them in signText. The count n only
// decides whether to cut: with n of 0 or less the block is left alone, otherwise the whole tail
// goes.
int cExdKeys::mSeparateSign(std::string& block, int n, std::string& signText) {
    signText.clear();
    if (n <= 0)
        return 0;
    std::string data = block;
    if (exd_.PCCRYPTO->mDelSignMem(data) != 0 || data.size() >= block.size())
        return 1;
    // This relies on the signed data standing unchanged at the front. With a block of 1185 bytes
    // and 1000 bytes of data, signText gets the last 185, and must get them before the block is
    // shortened.
    signText = block.substr(data.size());
    for (char& ch : signText)
        if (ch == '\0')
            ch = ' ';
    block.resize(data.size());
    return 1;
}

// The result is -1 when the crypto module failed, 2 when the kind has no key folder, and otherwise
// that of checkSign. On success or a wrong signature, the block comes back without its signatures.
int cExdKeys::mCheckMEMSign(std::string& block, std::string& status, std::string& signText,
                            int kind) {
    exd_.mInit();
    signText.clear();
    if (exd_.FWBOTHOERROR)
        return -1;
    std::string folder;
    if (!verifyFolder(kind, folder)) {
        message("Подпись не проверена",
                "Для вида ключей " + std::to_string(kind) +
                    " не задана папка открытых ключей: подпись не проверена.||Подробности: "
                    "mCheckMEMSign - не задано вид ключей",
                Icon::Error);
        return 2;
    }
    // Each kind checks against the public keys of its own folder.
    return checkSign(block, status, signText, [&](std::string_view data, std::string& signer) {
        return exd_.PCCRYPTO->mVerifyMem(data, signer, kind);
    });
}

int cExdKeys::mCheckMEMSignEx_Path(std::string& block, std::string& status, std::string& signText,
                                   std::string_view folder) {
    exd_.mInit();
    signText.clear();
    if (exd_.FWBOTHOERROR)
        return -1;
    return checkSign(block, status, signText, [&](std::string_view data, std::string& signer) {
        return exd_.PCCRYPTO->mVerifyMemPath(data, signer, folder);
    });
}

template <class Verify>
int cExdKeys::checkSign(std::string& block, std::string& status, std::string& signText,
                        Verify verify) {
    std::string data = block;
    int del = exd_.PCCRYPTO->mDelSignMem(data);
    // Only a missing provider function is passed up silently as -1; other errors of the removal
    // are logged and become -3.
    if (del != 0 && del != EXD_NOT_AVAILABLE) {
        status = "Ошибка GetMemSignInfo. Код возврата: " + std::to_string(del) + " " +
                 exd_.PCCRYPTO->mErrorText(del);
        exd_.mWriteLog(status, 1);
        return -3;
    }
    if (del == EXD_NOT_AVAILABLE)
        return -1;
    if (data.size() == block.size()) {
        status = "Данные не подписаны";
        exd_.mWriteLog(status, 1);
        return 0;
    }
    const std::size_t trailer = block.size() - data.size();
    // Estimates the number of signatures from the length of the tail: 185 bytes give (185 - 11) /
    // 87 = 2, and a tail of 11 bytes or less counts as 1.
    const int n = trailer > 11 ? int((trailer - 11) / 87) : 1;
    std::string signer;
    // Verification needs the block with its signatures, so it must run before mSeparateSign cuts
    // them off. The cut follows whatever the verdict is, and status is added to, not replaced.
    int rc = verify(block, signer);
    status += std::string("Статус: ") + (rc == 0 ? "0 - подпись верна" : "1 - подпись не верна") +
              ". Подписан: " + signer + ". ";
    mSeparateSign(block, n, signText);
    return rc == 0 ? 0 : 1;
}

// Replaces the first ".xml", or failing that the first ".txt", and everything after it:
// "REPORT.XML" becomes "REPORT.vrb" and "a.txt.xml" becomes "a.txt.vrb". The lowered copy is only
// for the search, so the rest keeps its case. A name with neither extension is unchanged, and the
// result is 0 in both cases.
int cExdKeys::mSetExt_vrb(std::string& name) {
    std::string low = lower1251(name);
    std::size_t at = low.find(".xml");
    if (at == std::string::npos)
        at = low.find(".txt");
    if (at == std::string::npos)
        return 0;
    name = name.substr(0, at) + ".vrb";
    return 0;
}

} // namespace tq
