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

} // namespace tq::modules::customs

namespace tq::modules::customs {

// The program's carrier. The re-signing of files between the office and the branches is not
// part of this build: every call logs that as an error line and answers 0, so the source
// stays in its intake folder.
FtsCarrier& ftsCarrier();

} // namespace tq::modules::customs
