// How one customs file crosses the head office: towards the branches (an archive from the TU
// unpacked, its members decrypted and verified; a single signed file verified) and towards the
// TU (a branch's archive whose members are verified against the branch's keys, signed with the
// head office's message key, encrypted for customs when they are deal-passport files, and
// packed into a new archive signed with the transport key). Each call logs into the caller's
// processing log and answers 1 when the run ended without an error.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
class cExdKeys;
class cUnArj;
struct qArjList;
} // namespace tq

namespace tq::modules::customs {

class FtsCarrier {
public:
    virtual ~FtsCarrier() = default;
    // An archive from the TU for a branch: 1, 255 (an error line), 0 (the file unreadable).
    virtual int tuToBranchArj(const std::string& source, Queue<tqLog>& log,
                              const std::string& destination, const std::string& branchKeys,
                              const std::string& verifyKeys) = 0;
    // A single signed file from the TU: 1, -1 or 0; written with the source's date and time.
    virtual int tuToBranchFile(const std::string& source, int32_t time, int32_t date,
                               Queue<tqLog>& log, const std::string& destination,
                               const std::string& verifyKeys) = 0;
    // A branch's declaration archive for the TU: 1, -1 or 0 (unreadable, or the output exists).
    virtual int branchToTuResign(const std::string& source, Queue<tqLog>& log,
                                 const std::string& destination, const std::string& trnKey,
                                 const std::string& trnFolder, const std::string& signKey,
                                 const std::string& signFolder, const std::string& branchKeys) = 0;
    // A branch's deal-passport archive for the TU, its members also encrypted for customs.
    virtual int branchToTuResignPs(const std::string& source, Queue<tqLog>& log,
                                   const std::string& destination, const std::string& trnKey,
                                   const std::string& trnFolder, const std::string& branchKeys,
                                   const std::string& signKey, const std::string& signFolder) = 0;
};

// The program's carrier over the exchange object's keys. A whole run holds the process-wide
// key lock, so no other run mounts or removes a key disk meanwhile. Received member names must
// be plain file names; a branch member is carried only when its signature holds against the
// branch's key folder, and an archive with any member refused writes nothing. The source file
// is only read: the caller moves it when the answer is 1.
class cExdFtsCarrier : public FtsCarrier {
public:
    explicit cExdFtsCarrier(cEXD& exd) : exd_(exd) {}

    // Largest file carried: the whole file is held in memory with each of its members.
    static constexpr uint64_t kMaxFile = 256ull << 20;

    int tuToBranchArj(const std::string& source, Queue<tqLog>& log, const std::string& destination,
                      const std::string& branchKeys, const std::string& verifyKeys) override;
    int tuToBranchFile(const std::string& source, int32_t time, int32_t date, Queue<tqLog>& log,
                       const std::string& destination, const std::string& verifyKeys) override;
    int branchToTuResign(const std::string& source, Queue<tqLog>& log,
                         const std::string& destination, const std::string& trnKey,
                         const std::string& trnFolder, const std::string& signKey,
                         const std::string& signFolder, const std::string& branchKeys) override;
    int branchToTuResignPs(const std::string& source, Queue<tqLog>& log,
                           const std::string& destination, const std::string& trnKey,
                           const std::string& trnFolder, const std::string& branchKeys,
                           const std::string& signKey, const std::string& signFolder) override;

    // The whole file, read under the exclusive lock (a file another program writes is refused):
    // false with the error text.
    static bool mFile2HeapExclusive(const std::string& path, std::string& data, std::string& error);
    // One line of a processing log: today, the time now, the text (up to 254 characters).
    static void mAddProcLog(Queue<tqLog>& log, std::string_view text, int32_t style);

private:
    struct Run;
    struct TuKeys {
        std::string trnKey, trnFolder, signKey, signFolder, branchKeys;
    };
    int branchToTu(bool ps, const std::string& source, Queue<tqLog>& log,
                   const std::string& destination, const TuKeys& k);
    // Lists the archive: false (an error line) for data that is no whole archive.
    static bool listed(Run& run, cUnArj& arj, const std::string& file, const std::string& name,
                       Queue<qArjList>& list);
    // Checks the block's signatures against the folder and cuts them off: false (an error line)
    // when the block is unsigned or a signature does not hold.
    static bool verified(Run& run, std::string& block, const std::string& folder,
                         const std::string& name);

    cEXD& exd_;
};

} // namespace tq::modules::customs
