// cExdKeys: the exchange object's key selection and its memory-block services, for the form
// run and for every regulator handler. A key kind picks the key folder, the drive letter and
// the key identifiers from the settings; the folder is mapped on the letter while the key is
// used and the mapping is removed again on every way out. The signing, encryption and
// decryption themselves are the exchange object's crypto services (PCCRYPTO).
//
// The drive mapping and the provider's contexts are one per process: a caller holds keyUse()
// from the preparation to the removal, so two runs never use each other's mapping.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace tq {

class cEXD;

class cExdKeys {
public:
    explicit cExdKeys(cEXD& exd) : exd_(exd) {}
    // A key left mounted (mMountDecrypt) is removed with the object.
    ~cExdKeys() { mUnmountDecrypt(); }
    cExdKeys(const cExdKeys&) = delete;
    cExdKeys& operator=(const cExdKeys&) = delete;

    // Key kinds.
    enum : int {
        eSignCB = 1,
        eCryptCB = 1,
        eSignFNS = 4,
        eSignFTS = 6,
        eSignFSFM = 7,
        eCryptFSFM = 7,
        eSignVBK = 9
    };

    struct SignChoice {
        std::string folder, drive, key;
    };
    struct CryptChoice {
        std::string folder, drive, own, recipient;
    };
    // The selection tables: false for a kind outside them.
    bool signChoice(int kind, SignChoice& out) const;
    bool cryptChoice(int kind, CryptChoice& out) const;
    // The public-key folder (verification) and the key folder and letter (decryption).
    bool verifyFolder(int kind, std::string& folder) const;
    bool decryptChoice(int kind, CryptChoice& out) const;

    static std::unique_lock<std::recursive_mutex> keyUse();

    // 1 when the signing key of the kind is ready on its drive, 0 otherwise (a message says
    // why). keyId gets the key's identifier, name the signer's name (empty when unknown).
    int mSetSign(int kind, std::string& keyId, std::string& name);
    // 1 when the encryption keys of the kind are ready; own and recipient get the identifiers.
    int mSetCrypt_Short(int kind, std::string& own, std::string& recipient, std::string& errorText);
    // Mounts the folder on the letter and loads the signing key keyId; a carrier that holds
    // another key is refused (0, the mapping removed).
    int mInitKey_Sign(std::string_view folder, std::string_view drive, std::string& name,
                      std::string& keyId);
    int mInitKey_SignDefDisk(std::string_view folder, std::string& name, std::string& keyId);
    int mInitKey_Crypt(std::string_view folder, std::string_view own, std::string_view recipient,
                       std::string& errorText);
    // Removes the mapping a preparation made: non-zero when one was removed.
    int mDeleteVirtualDisk();

    // Signs the block in place: 0, or the provider's code.
    int mSignMem(std::string& block, std::string_view keyId);
    // Encrypts the block in place (mode 1 through files) for the prepared recipient: 1 done,
    // 0 failed (logged and shown).
    int mCryptMem_Short(std::string& block, int mode, std::string_view recipientText,
                        std::string_view own);
    // Encrypts the block for the prepared recipient and, with forSender, for the sender's own
    // key as well (so the bank can open what it sent): 1 done, 0 failed (logged and shown).
    int mCryptMem(std::string& block, int mode, bool forSender, std::string_view recipientText,
                  std::string_view own);
    // Describes the signatures of a signed block: 0 (status holds "Статус: ..." per
    // signature), or the provider's code (status then holds its name and text before what it
    // held).
    int mCheckMemSignStatus(std::string_view block, std::string& status);
    // Removes every signature from the file in place: the provider's code (0 done), logged.
    int mDelSign(std::string_view file);
    // Decrypts a block received for the kind: 0, -1 provider not usable, -2 kind outside the
    // table, -3 sender's key not extracted, -4 recipients not read, -5 nothing decrypted.
    int mDecryptn(std::string& block, int kind, std::string& resultText);
    // Mounts the decryption key of the kind for the decryptions that follow: until
    // mUnmountDecrypt (or the object's end) mDecryptn of that kind through this object decrypts
    // without mounting and removing the key for each block, and holds keyUse(). 0, or
    // mDecryptn's codes -1 to -3 (resultText says why).
    int mMountDecrypt(int kind, std::string& resultText);
    void mUnmountDecrypt();
    // Verifies the block's signatures and cuts them off: 0 unsigned or all valid, 1 a
    // signature invalid or without its key, 2 kind outside the table, -1 provider not usable,
    // -3 the signatures could not be read.
    int mCheckMEMSign(std::string& block, std::string& status, std::string& signText, int kind);
    // The same against the public keys of a key folder (a branch's keys) instead of a kind's.
    int mCheckMEMSignEx_Path(std::string& block, std::string& status, std::string& signText,
                             std::string_view folder);
    // Decrypts a block with the own key of a key folder ("DB1\num"), mounted for this block
    // alone under keyUse(): 0, or mDecryptn's codes (-3 also when the folder names no key).
    int mDecryptn_Path(std::string& block, std::string_view folder, std::string& resultText);
    // Cuts n signatures off the block; signText gets the trailer with zero bytes as blanks.
    // 0 when n is 0, else 1.
    int mSeparateSign(std::string& block, int n, std::string& signText);
    // The name of an encrypted file: from the first ".xml" (or else ".txt") on, ".vrb".
    static int mSetExt_vrb(std::string& name);

private:
    // Decrypts the block with the key the provider has prepared.
    int decryptPrepared(std::string& block, std::string& resultText);
    // Mounts the folder's own decryption key (own) for the decryptions that follow.
    int mountFolder(int kind, std::string_view folder, std::string_view own, std::string_view drive,
                    std::string& resultText);
    // The check of mCheckMEMSign once the public keys are chosen.
    template <class Verify>
    int checkSign(std::string& block, std::string& status, std::string& signText, Verify verify);

    cEXD& exd_;
    int mounted_ = 0; // the kind whose key is mounted, 0 none
    std::unique_lock<std::recursive_mutex> mountLock_;
};

} // namespace tq
