// The moves of one report's receipts into its archive folder as one step: they are written
// down beside the journal before the first is made and crossed out after the last, so that
// the next pass after a killed run finishes what the kill left (a receipt left in the receive
// folder while its pair is in the archive would otherwise wait there for ever).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class cEXD;

class ExdReceiptMoves {
public:
    using Move = std::pair<std::string, std::string>; // source, target (program paths)
    // A move and the sent record whose receipts the journal holds for it (0: none asked).
    using Entry = std::pair<Move, int32_t>;

    // The record of moves in the journal folder.
    static constexpr const char* kFileName = "TQ_EXD.moves";
    // The lock two intakes of one journal take for their save pass.
    static constexpr const char* kLockName = "TQ_EXD.intake.lock";

    explicit ExdReceiptMoves(cEXD& exd) : exd_(exd) {}

    // Finishes the moves a killed run wrote down: a source still there goes to its target,
    // when the journal holds the receipts of the move's sent record, and the target is missing, and is removed when the target holds the same file; a
    // target that holds another file is left to the operator (logged). Moves that fail now
    // stay written down for the next pass. Returns the number finished.
    int finishPending();
    // Writes the moves down (with those still pending) for the sent record `sent`, whose
    // receipts the journal holds on the disk already (0: the journal keeps none); false when
    // that cannot be done.
    bool begin(const std::vector<Move>& moves, int32_t sent = 0);
    // Crosses the moves of begin() out, but for those that failed and are to be tried again
    // (a full disk: a report's second receipt must not wait in the receive folder for ever
    // while its first is filed).
    void done(const std::vector<Move>& failed = {});
    // Whether finishPending() moved that source (a receipt found before it, filed since).
    bool finished(std::string_view source) const;

    std::string recordPath() const;
    std::string lockPath() const;

private:
    bool write(const std::vector<Entry>& moves);
    bool journalHolds(int32_t sent) const;

    cEXD& exd_;
    std::vector<Entry> pending_;    // moves finishPending could not finish
    std::vector<Entry> current_;    // the moves of the last begin()
    std::vector<std::string> done_; // sources finishPending moved
};

} // namespace tq
