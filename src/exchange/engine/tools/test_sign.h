// cExdTestSign: the signing and encryption tests of the key set-up: a text signed with the key
// of a signing kind and then encrypted for the recipient of an encryption kind (the signed
// text when both are chosen); a text signed with the key of a given folder; a text encrypted
// for the customs regulator's key of a given folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cEXD;

class cExdTestSign {
public:
    // The test buffers hold 1,024 bytes.
    static constexpr std::size_t kBuffer = 1024;

    explicit cExdTestSign(cEXD& exd) : exd_(exd) {}

    // "Выполнить" of the kinds test: kinds 0 do nothing. False when a step failed.
    bool Execute(int32_t signKind, int32_t cryptKind, std::string_view input, bool forSender);
    // "Выполнить" of the folder signing test.
    bool SignWithFolder(std::string_view folder, std::string_view keyId, std::string_view input);
    // "Выполнить" of the folder encryption test (own and regulator's keys found in the folder).
    bool CryptWithFolder(std::string_view folder, std::string_view own, std::string_view regulator,
                         std::string_view input);

    std::string signedText, cryptText, status, signedBy, signPath, cryptOwn, cryptFor, cryptPath;
    std::size_t cryptLength = 0;

private:
    bool fits(std::string_view input) const;
    cEXD& exd_;
};

} // namespace tq
