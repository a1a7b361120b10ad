// ExdIntakeService: what the receipt intake offers the modules' recognisers of received
// archives: the archive reader, a member unpacked, the signature check with its trust decision,
// the bank's BIC in a name and an entry's data replaced. The processing engine registers the
// implementation (cEXD::registerIntake); a module that reads an archive outside a search asks
// the exchange object for one (cEXD::newIntake) instead of building the engine's own.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cEXD;
class cUnArj;
struct qArjList;

class ExdIntakeService {
public:
    virtual ~ExdIntakeService() = default;

    // Largest incoming file loaded (a hostile sender cannot make the search read gigabytes).
    static constexpr std::size_t kMaxIncomingFile = 64u << 20;

    virtual cEXD& exd() const = 0;
    // The reader of archives (a nested archive's listing and members).
    virtual cUnArj& arj() const = 0;
    // The member's data unpacked: 0, or the reader's code.
    virtual int unpack(const QAR& e, const qArjList& m, std::string& out) = 0;
    // Signature check of a received block by key kind, with the trust decision: 0 valid and
    // from a key of the kind's folder; the signature is cut off the block when one was there.
    virtual int checkSign(std::string& block, int kind, std::string& status) = 0;
    // 1 when characters 2 to 6 of the name are those of the bank's or a branch's BIC.
    virtual int mCheckNameBIC(std::string_view name) = 0;
    // Replaces the entry's data by a block of its own holding `data` (and `extra` bytes more).
    virtual void setEntryData(QAR& e, std::string_view data, std::size_t extra = 0) = 0;
    // Recognises a received file held in the entry as the search does: flag 0 binds receipts
    // to sent records through the journal, 1 reads only. Returns 0.
    virtual int mScanKVT(Queue<QAR>& qAr, QAR& e, int32_t flag) = 0;
};

} // namespace tq
