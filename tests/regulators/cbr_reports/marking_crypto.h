// A Verba-OW provider for the reports tests that marks what it does: a signature is a trailer
// of the provider's size (11 bytes and 87 a signature) naming its key, and verifies unless
// that key is "BAD"; encryption puts "ENC[own>recipient]" in front.
#pragma once

#include "exchange/core/exd_crypto.h"

#include <string>
#include <string_view>

namespace tq::test {

inline std::string markedSignature(std::string_view key) {
    std::string s = "|SIGNED " + std::string(key) + " ";
    s.resize(98, '.');
    return s;
}

struct MarkingCrypto : ExdCrypto {
    bool signOk = true;
    bool keyOk = true;   // the signing key loads
    bool cryptOk = true; // the encryption keys load
    int mInitKey_Sign(std::string_view, std::string_view, std::string& key,
                      std::string_view number) override {
        key = number;
        return keyOk ? 1 : 0;
    }
    int mSignMemEx(std::string& data, std::string_view key) override {
        if (!signOk)
            return 7;
        data += markedSignature(key);
        return 0;
    }
    int mInitKey_Crypt(std::string_view, std::string&, std::string_view,
                       std::string_view) override {
        return cryptOk ? 1 : 0;
    }
    int mCryptMem_Short(std::string& data, int, std::string&, std::string_view to,
                        std::string_view from) override {
        data = "ENC[" + std::string(from) + ">" + std::string(to) + "]" + data;
        return 1;
    }
    int mDelSignMem(std::string& data) override {
        const std::size_t at = data.rfind("|SIGNED ");
        if (at != std::string::npos)
            data.resize(at);
        return 0;
    }
    int mVerifyMem(std::string_view data, std::string& signer) override {
        const std::string_view sig = data.substr(data.rfind("|SIGNED ") + 8);
        signer = std::string(sig.substr(0, sig.find(' ')));
        return signer == "BAD" ? 1 : 0;
    }
};

} // namespace tq::test
