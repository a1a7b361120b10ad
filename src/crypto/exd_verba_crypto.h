// cExdVerbaCrypto: the exchange object's signing and encryption services over the Verba-OW
// binding (tcWBotho). Key folders are mapped on a drive letter and serve both as the key
// carrier and as the public-key directory; a signed block verifies only when it carries at
// least one signature and every signature is valid.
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
    int mSignMemEx(std::string& data, std::string_view keyNumber) override;
    int mInitKey_Crypt(std::string_view folder, std::string& errorText, std::string_view recipients,
                       std::string_view sender) override;
    int mCryptMem_Short(std::string& data, int mode, std::string& errorText,
                        std::string_view recipients, std::string_view sender) override;
    int mDecryptMem(std::string& data, std::string& errorText) override;
    int mVerifyMem(std::string_view data, std::string& signer) override;
    int mVerifyMemPath(std::string_view data, std::string_view folder,
                       std::string& signer) override;
    int mDelSignMem(std::string& data) override;
    int mDeleteVirtualDisk() override;
    std::string mErrorText(int code) override;

private:
    tcWBotho* verba();
    int mCreateVirtualDisk(std::string_view drive, std::string_view folder);
    bool mKeyInSlot(std::string_view keyId);
    void openContexts(std::string_view drive, bool sign);

    std::string cryptOwn_;     // own encryption key identifier of the last preparation
    std::string recipientKey_; // the recipient's open key of the last preparation
};

} // namespace tq
