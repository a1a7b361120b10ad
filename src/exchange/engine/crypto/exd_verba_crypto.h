// cExdVerbaCrypto: the exchange object's signing and encryption services over the Verba-OW
// binding (tcWBotho). Key folders are mapped on a drive letter and serve both as the key
// carrier and as the public-key directory; a signed block verifies only when it carries at
// least one signature and every signature is valid. Each regulator's key kind has its folder
// (and drive letter) in the settings: verification and decryption by kind use that folder.
#pragma once

#include "exchange/core/exd_crypto.h"

#include <string>

namespace tq {

class tcWBotho;

class cExdVerbaCrypto : public ExdCrypto {
public:
    int mInit() override;
    int mInitKey_Sign(std::string_view folder, std::string_view drive, std::string& keyId,
                      std::string_view keyNumber) override;
    int mInitKey_Sign(std::string_view folder, std::string_view drive, std::string& signer,
                      std::string& keyId, std::string_view keyNumber) override;
    int mSignMemEx(std::string& data, std::string_view keyNumber) override;
    int mInitKey_Crypt(std::string_view folder, std::string& errorText, std::string_view recipients,
                       std::string_view sender) override;
    int mCryptMem_Short(std::string& data, int mode, std::string& errorText,
                        std::string_view recipients, std::string_view sender) override;
    int mCryptMem(std::string& data, int mode, std::string& errorText, std::string_view recipients,
                  std::string_view sender, int forSender) override;
    int mDecryptMem(std::string& data, std::string& errorText) override;
    int mDecryptMem(std::string& data, std::string& errorText, int kind) override;
    int mVerifyMem(std::string_view data, std::string& signer) override;
    int mVerifyMem(std::string_view data, std::string& signer, int kind) override;
    int mVerifyMemPath(std::string_view data, std::string& signer,
                       std::string_view folder) override;
    int mDelSignMem(std::string& data) override;
    int mDeleteVirtualDisk() override;
    // The key folders through the binding: the scan fills both key lists (every key file of
    // each folder for mode 0), the key manager shows the slots beside the folders' key files,
    // the import takes a key file of the kind into the folder.
    int mScanKeyDirs(const std::vector<std::pair<std::string, std::string>>& folders, int32_t mode,
                     Queue<tqExdKey>& sign, Queue<tqExdKey>& crypt) override;
    int mViewKeyDirs(const std::vector<std::pair<std::string, std::string>>& folders) override;
    int mImportKey(std::string_view folder, int32_t kind, int32_t mode) override;
    // Through the exchange object's DER reader.
    int mDERTree(std::string_view data, Queue<tqDerNode>& tree) override;
    int mDERView(std::string_view title, std::string_view data) override;
    // The CryptoAPI binding's workplace, given the exchange object's XML viewer and a zip
    // entry that packs two files into one archive.
    int mRunCryptoWorkplace() override;
    std::string mErrorText(int code) override;

private:
    tcWBotho* verba();
    int mCreateVirtualDisk(std::string_view drive, std::string_view folder);
    bool mKeyInSlot(std::string_view keyId);
    void openContexts(std::string_view drive, bool sign);
    // The owner's name of a key from the binding's key cache, read from the public-key
    // directory of the folder when the cache does not hold the key yet.
    std::string keyOwner(std::string_view folder, std::string_view keyId);
    int decrypt(tcWBotho& w, std::string& data, std::string& errorText);

    std::string cryptOwn_;     // own encryption key identifier of the last preparation
    std::string recipientKey_; // the recipient's open key of the last preparation
    std::string cryptDrive_;   // the drive of the last encryption preparation
};

} // namespace tq
