// ExdCrypto: the signing and encryption services the exchange core calls (key set-up, signing,
// verification with the signer's name, encryption and decryption of memory blocks, removal of
// signatures). The crypto subsystem registers its implementation with the exchange object;
// without one every service fails with EXD_NOT_AVAILABLE, so nothing is ever reported as
// signed, encrypted or verified that was not.
#pragma once

#include "exchange/core/exd_object.h"

#include "exchange/core/exd_lists.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

// One element of a DER structure as the viewers show it (a tree by level).
struct tqDerNode {
    cstring<255> STR;   // element name
    int32_t LICON = 0;  // 1 folder, 2 leaf
    int32_t LLEVEL = 0; // 1 the outermost
    int32_t LPOS = 0;   // position of the identifier octet
    int32_t LSIZE = 0;  // length of the contents
    cstring<512> SZDATA;
};
TQ_RECORD(tqDerNode, TQ_FIELD(STR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LPOS),
          TQ_FIELD(LSIZE), TQ_FIELD(SZDATA))

class ExdCrypto : public ExdObject {
public:
    // Mounts the key folder on the drive and loads the signing key of that number; 1 and the
    // key's identifier on success, 0 on failure (the provider reports why).
    virtual int mInitKey_Sign(std::string_view /*folder*/, std::string_view /*drive*/,
                              std::string& /*keyId*/, std::string_view /*keyNumber*/) {
        return 0;
    }
    // The same, also giving the signer's name: the key owner's name in the public-key
    // directory that serves the key (empty when the directory does not know the key).
    virtual int mInitKey_Sign(std::string_view folder, std::string_view drive, std::string& signer,
                              std::string& keyId, std::string_view keyNumber) {
        signer.clear();
        return mInitKey_Sign(folder, drive, keyId, keyNumber);
    }
    // Signs the block in place (the signature is added after the data): 0, or an error code.
    virtual int mSignMemEx(std::string& /*data*/, std::string_view /*keyNumber*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Sets up the encryption keys of a key folder: non-zero on success.
    virtual int mInitKey_Crypt(std::string_view /*folder*/, std::string& errorText,
                               std::string_view /*recipients*/, std::string_view /*sender*/) {
        errorText = "Криптографический модуль не подключен";
        return 0;
    }
    // Encrypts the block for the recipients (mode 1 goes through files): 1 done, 0 failed.
    virtual int mCryptMem_Short(std::string& /*data*/, int /*mode*/, std::string& errorText,
                                std::string_view /*recipients*/, std::string_view /*sender*/) {
        errorText = "Криптографический модуль не подключен";
        return 0;
    }
    // Encrypts the block for the recipients and, when forSender is set, for the sender's own
    // key as well (so the bank can open what it sent): 1 done, 0 failed.
    virtual int mCryptMem(std::string& data, int mode, std::string& errorText,
                          std::string_view recipients, std::string_view sender, int forSender) {
        if (!forSender)
            return mCryptMem_Short(data, mode, errorText, recipients, sender);
        errorText = "Криптографический модуль не подключен";
        return 0;
    }
    // Decrypts the block in place: 0, or an error code.
    virtual int mDecryptMem(std::string& /*data*/, std::string& errorText) {
        errorText = "Криптографический модуль не подключен";
        return EXD_NOT_AVAILABLE;
    }
    // Checks every signature of the signed block: 0 when all hold (signer receives the
    // signers' names), otherwise an error code.
    virtual int mVerifyMem(std::string_view /*data*/, std::string& /*signer*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Key kinds of the regulators (1 Bank of Russia, 3 and 4 tax service, 5 financial
    // monitoring's answers, 6 customs, 7 financial monitoring, 8 the IT department, 9 currency
    // control): each has a key folder of its own in the settings.
    // The same check against the public keys of the kind's folder; 2 for a kind without one.
    virtual int mVerifyMem(std::string_view data, std::string& signer, int kind) {
        return kind == 1 ? mVerifyMem(data, signer) : EXD_NOT_AVAILABLE;
    }
    // The same check against the public keys of a given key folder (a branch's keys).
    virtual int mVerifyMemPath(std::string_view /*data*/, std::string& signer,
                               std::string_view /*folder*/) {
        signer.clear();
        return EXD_NOT_AVAILABLE;
    }
    // Decrypts the block in place with the keys of the kind's folder: 0, -2 for a kind
    // without one, or an error code.
    virtual int mDecryptMem(std::string& data, std::string& errorText, int kind) {
        if (kind == 1)
            return mDecryptMem(data, errorText);
        errorText = "Криптографический модуль не подключен";
        return EXD_NOT_AVAILABLE;
    }
    // Removes every signature from a signed block, leaving the data: 0, or an error code.
    virtual int mDelSignMem(std::string& /*data*/) { return EXD_NOT_AVAILABLE; }
    // Removes a mounted key virtual disk, when one is mounted.
    virtual int mDeleteVirtualDisk() { return 0; }
    // Key folders (folder, device): scans the key files into the signature and encryption
    // key lists (mode 0: every key file). 0, or an error code.
    virtual int mScanKeyDirs(const std::vector<std::pair<std::string, std::string>>& /*folders*/,
                             int32_t /*mode*/, Queue<tqExdKey>& /*sign*/,
                             Queue<tqExdKey>& /*crypt*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The key manager over the key folders.
    virtual int mViewKeyDirs(const std::vector<std::pair<std::string, std::string>>& /*folders*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Imports a key file of a kind (1 signature, 2 encryption) into the folder.
    virtual int mImportKey(std::string_view /*folder*/, int32_t /*kind*/, int32_t /*mode*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The DER reader: the structure of a block as a tree (0, or a negative failure), and the
    // same shown in the DER viewer under a title.
    virtual int mDERTree(std::string_view /*data*/, Queue<tqDerNode>& /*tree*/) {
        return EXD_NOT_AVAILABLE;
    }
    virtual int mDERView(std::string_view /*title*/, std::string_view /*data*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Opens the CryptoAPI workplace, handing it the exchange object's XML viewer and zip
    // service. 0 once it closed.
    virtual int mRunCryptoWorkplace() { return EXD_NOT_AVAILABLE; }
    // The provider's text of an error code.
    virtual std::string mErrorText(int code) {
        return code == EXD_NOT_AVAILABLE ? "Криптографический модуль не подключен"
                                         : "Ошибка " + std::to_string(code);
    }
};

class cEXD;

// True when a signer's key identifier belongs to the bank itself: its subscriber (the first ten
// characters) is that of one of the bank's own signing or encryption keys the settings name.
// A received receipt is the regulator's word only when no such key signed it.
bool exdBankOwnKey(cEXD& exd, std::string_view keyId);

// The end of the log line of a file just signed or encrypted: its size before and after.
inline std::string signedSizesText(std::size_t before, std::size_t after) {
    return ". Размер \"до\": " + std::to_string(before) + ", \"после\": " + std::to_string(after);
}

} // namespace tq
