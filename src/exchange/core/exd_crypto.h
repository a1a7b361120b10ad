// ExdCrypto: the signing and encryption services the exchange core calls (key set-up, signing,
// verification with the signer's name, encryption and decryption of memory blocks, removal of
// signatures). The crypto subsystem registers its implementation with the exchange object;
// without one every service fails with EXD_NOT_AVAILABLE, so nothing is ever reported as
// signed, encrypted or verified that was not.
#pragma once

#include "exchange/core/exd_object.h"

#include "exchange/core/exd_lists.h"
#include "platform/queue.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class ExdCrypto : public ExdObject {
public:
    // Mounts the key folder on the drive and loads the signing key of that number; 1 and the
    // key's identifier on success, 0 on failure (the provider reports why).
    virtual int mInitKey_Sign(std::string_view /*folder*/, std::string_view /*drive*/,
                              std::string& /*keyId*/, std::string_view /*keyNumber*/) {
        return 0;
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
    // The provider's text of an error code.
    virtual std::string mErrorText(int code) {
        return code == EXD_NOT_AVAILABLE ? "Криптографический модуль не подключен"
                                         : "Ошибка " + std::to_string(code);
    }
};

} // namespace tq
