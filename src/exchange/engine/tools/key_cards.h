// cExdKeyCards: the registration cards of a Verba-OW key set: one card per public key (the
// encryption key's ".pub" and the signature key's ".lfx" file of the key folder) with the
// key's data and its bytes in hexadecimal, for signing by the bank's officers.
#pragma once

#include "platform/fixed_text.h"
#include "platform/report.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;

// What the caller asks to print.
struct tqKeyCardRequest {
    cstring<255> SZBANK;
    cstring<31> SZREGNUM;
    cstring<5> SZKEYNUM;
    cstring<11> SZSER;
    cstring<3> SZSIGNNUM;
    int32_t LCOPIES = 1;
    cstring<128> SZPRINTER;
};

class cExdKeyCards {
public:
    // Bytes of a key file read at most.
    static constexpr std::size_t kMaxKeyFile = 1023;

    struct Card {
        bool encryption = true; // else the signature key
        std::string file;
        std::string keyNumber, series, personalCode, owner, date;
        std::vector<std::string> dump; // "01:..." lines, 16 bytes each
    };

    explicit cExdKeyCards(cEXD& exd) : exd_(exd) {}

    // Reads the key files of the request (a missing or ambiguous file: the mask and the count
    // in a message, and no card for it) and lays the cards out; false when no file was read.
    bool mPrintKeyCards(std::string_view folder, const tqKeyCardRequest& request);

    std::vector<Card> cards;
    report::Report pages;

private:
    bool readCard(const std::string& folder, const std::string& name, const std::string& mask,
                  bool encryption);
    void layout(const tqKeyCardRequest& request);
    cEXD& exd_;
};

} // namespace tq
