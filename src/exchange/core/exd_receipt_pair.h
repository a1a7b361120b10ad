// What the two receipts on one of the bank's sent files decide about the sent record: the
// office's notice (FOK1) and the regulator's receipt (FOK2), each 1 accepted, -1 refused and 0
// not come. The engine's run over receipts and the modules' own runs read the pair here.
#pragma once

#include <cstdint>

namespace tq {

enum class ExdReceiptPair {
    Pending,       // nothing decided yet: nothing came, or a pair outside the ones below
    NoticeRefused, // the office refused the file (FOK1 -1): no receipt on it will come
    NoticeOnly,    // the office's notice accepted, the regulator's receipt awaited (1, 0)
    Accepted,      // both accepted (1, 1)
    Rejected,      // the notice accepted, the regulator refused (1, -1)
    AnswerAlone,   // the regulator's receipt without the office's notice (0, not 0)
};

constexpr ExdReceiptPair exdReceiptPair(int32_t fok1, int32_t fok2) {
    if (fok1 == -1)
        return ExdReceiptPair::NoticeRefused;
    if (fok1 == 1)
        return fok2 == 1    ? ExdReceiptPair::Accepted
               : fok2 == -1 ? ExdReceiptPair::Rejected
               : fok2 == 0  ? ExdReceiptPair::NoticeOnly
                            : ExdReceiptPair::Pending;
    if (fok1 == 0 && fok2 != 0)
        return ExdReceiptPair::AnswerAlone;
    return ExdReceiptPair::Pending;
}

// The sent record's status the pair gives: -1 refused by the office, 2 accepted, -2 refused
// by the regulator; 0 while the pair decides none.
constexpr int32_t exdSentStatus(ExdReceiptPair p) {
    switch (p) {
    case ExdReceiptPair::NoticeRefused:
        return -1;
    case ExdReceiptPair::Accepted:
        return 2;
    case ExdReceiptPair::Rejected:
        return -2;
    default:
        return 0;
    }
}

} // namespace tq
