/*
 * Runs trial signing and encryption on a short text and leaves the results in public fields for a
 * window to show. The three entry points follow one pattern: clear old results, check the length,
 * initialise the exchange object, take the key-use lock, load keys, process the text in memory and
 * delete the virtual disk. Execute takes its keys by kind and can chain both operations; the other
 * two load them from a given folder. Each returns false when a step fails.
 */
#include "exchange/engine/tools/test_sign.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

// The boxes carry the window's title; the call that failed follows the words as a detail.
constexpr const char* kTestSignCaption = "Тест подписи и шифрования";

std::string testSignDetails(std::string_view call) {
    return "||Подробности: " + std::string(call);
}

} // namespace

// The limit counts bytes, not characters: 1024 pass and 1025 are refused with a message.
bool cExdTestSign::fits(std::string_view input) const {
    if (input.size() <= kBuffer)
        return true;
    message(kTestSignCaption, "Текст длиннее " + std::to_string(kBuffer) + " байт", Icon::Warning);
    return false;
}

bool cExdTestSign::Execute(int32_t signKind, int32_t cryptKind, std::string_view inputIn,
                           bool forSender) {
    // Trailing blanks are removed before the length check, so they do not count here; the two
    // folder tests take their input as it is.
    const std::string input(trimRight(inputIn));
    signedText.clear();
    cryptText.clear();
    status.clear();
    signedBy.clear();
    signPath.clear();
    cryptOwn.clear();
    cryptFor.clear();
    cryptPath.clear();
    cryptLength = 0;
    if (!fits(input))
        return false;
    exd_.mInit();
    cExdKeys keys(exd_);
    // Held until the method returns, so that loading, using and releasing the keys of both steps
    // stay under one lock.
    auto lock = cExdKeys::keyUse();
    if (signKind != 0) {
        std::string keyId, name;
        // The two kinds of call report differently: the key loaders and the encryption calls
        // answer 1 for success, while mSignMem answers 0.
        if (keys.mSetSign(signKind, keyId, name) != 1) {
            message(kTestSignCaption,
                    "Ключ подписи не загружен: подпись не выполнена. Ключ подписи и путь к "
                    "ключам для выбранного получателя задает окно \"Настройка\"." +
                        testSignDetails("~self.mSetSign(eSignCB, loc:szSign, loc:szSignAlias) "),
                    Icon::Error);
            return false;
        }
        signedBy = keyId + " " + name;
        // Signing works in place, so the field starts as a copy of the input. It is emptied on
        // failure, otherwise unsigned text would be left where the signed text is shown.
        signedText = input;
        if (int rc = keys.mSignMem(signedText, keyId)) {
            exdWBotho(exd_).mShowErrorStr(rc, "mTestSign", keyId);
            signedText.clear();
            // Once a key has been loaded, every way out has to delete the virtual disk.
            keys.mDeleteVirtualDisk();
            return false;
        }
        status = "Тест Sign";
        keys.mCheckMemSignStatus(signedText, status);
        // The path is copied before the disk is deleted.
        signPath = exd_.SZVDCURR_PATH.str();
        keys.mDeleteVirtualDisk();
    }
    // A failure from here on returns false but leaves the results of a completed signing step in
    // their fields.
    if (cryptKind != 0) {
        std::string own, recipient, error;
        if (keys.mSetCrypt_Short(cryptKind, own, recipient, error) != 1) {
            message(kTestSignCaption,
                    "Ключи шифрования не загружены: шифрование не выполнено. Ключи шифрования "
                    "и путь к ним для выбранного получателя задает окно \"Настройка\"." +
                        testSignDetails("~self.mSetCrypt(eCryptCB)"),
                    Icon::Error);
            return false;
        }
        cryptOwn = own;
        cryptFor = recipient;
        // With both kinds chosen the signed text is encrypted, so the recipient's side would have
        // to decrypt first and check the signature afterwards.
        std::string text = signKind != 0 ? signedText : input;
        if (keys.mCryptMem(text, 0, forSender, recipient, own) != 1) {
            keys.mDeleteVirtualDisk();
            return false;
        }
        cryptText = text;
        // Length in bytes after encryption, which need not equal the length of the input.
        cryptLength = text.size();
        cryptPath = exd_.SZVDCURR_PATH.str();
        keys.mDeleteVirtualDisk();
    }
    // Reached with empty results too, when both kinds are 0.
    return true;
}

// Signs with a named key from a folder. Unlike Execute, it puts the outcome of the signature check
// into signedBy and leaves status empty.
bool cExdTestSign::SignWithFolder(std::string_view folder, std::string_view keyIdIn,
                                  std::string_view input) {
    signedText.clear();
    status.clear();
    signedBy.clear();
    if (!fits(input))
        return false;
    exd_.mInit();
    cExdKeys keys(exd_);
    auto lock = cExdKeys::keyUse();
    // The loader gets a copy of the identifier, so the message below can still quote the one that
    // was asked for.
    std::string keyId(keyIdIn), name;
    if (keys.mInitKey_SignDefDisk(folder, name, keyId) != 1) {
        message(kTestSignCaption,
                "Ключ подписи \"" + std::string(keyIdIn) + "\" не загружен из папки \"" +
                    std::string(folder) + "\": подпись не выполнена. Проверьте ключ и папку." +
                    testSignDetails("~self.mSetSign_Path()"),
                Icon::Error);
        return false;
    }
    signedText = input;
    int rc = keys.mSignMem(signedText, keyId);
    // A signing error does not return at once: both branches meet at the deletion of the virtual
    // disk.
    if (rc != 0) {
        exdWBotho(exd_).mShowErrorStr(rc, "mTestSign", keyId);
        signedText.clear();
    } else {
        signedBy = "Тест Sign";
        keys.mCheckMemSignStatus(signedText, signedBy);
    }
    keys.mDeleteVirtualDisk();
    return rc == 0;
}

// Encrypts for the regulator's key with the bank's own key, both loaded from the folder. The
// fields for the signing results are left untouched.
bool cExdTestSign::CryptWithFolder(std::string_view folder, std::string_view own,
                                   std::string_view regulator, std::string_view input) {
    cryptText.clear();
    cryptLength = 0;
    if (!fits(input))
        return false;
    exd_.mInit();
    cExdKeys keys(exd_);
    auto lock = cExdKeys::keyUse();
    std::string error;
    if (keys.mInitKey_Crypt(folder, own, regulator, error) != 1) {
        message(kTestSignCaption,
                "Ключи шифрования \"" + std::string(own) + "\" и \"" + std::string(regulator) +
                    "\" не загружены из папки \"" + std::string(folder) +
                    "\": шифрование не выполнено. Проверьте ключи и папку." +
                    testSignDetails("~self.mSetCrypt_Path()"),
                Icon::Error);
        return false;
    }
    std::string text(input);
    // The text is encrypted in a local copy and published on success alone, so after a failure
    // cryptText stays empty and cryptLength 0.
    bool ok = keys.mCryptMem_Short(text, 0, regulator, own) == 1;
    if (ok) {
        cryptText = text;
        cryptLength = text.size();
    }
    keys.mDeleteVirtualDisk();
    return ok;
}

} // namespace tq
