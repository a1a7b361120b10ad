// The moves of one report's receipts into its archive folder as one step: they are written
// down beside the journal before the first is made and crossed out after the last, so that
// the next pass after a killed run finishes what the kill left (a receipt left in the receive
// folder while its pair is in the archive would otherwise wait there for ever).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class cEXD;

class ExdReceiptMoves {
public:
    using Move = std::pair<std::string, std::string>; // source, target (program paths)

    // The record of moves in the journal folder.
    static constexpr const char* kFileName = "TQ_EXD.moves";
    // The lock two intakes of one journal take for their save pass.
    static constexpr const char* kLockName = "TQ_EXD.intake.lock";

    explicit ExdReceiptMoves(cEXD& exd) : exd_(exd) {}

    // Finishes the moves a killed run wrote down: a source still there goes to its target
    // when the target is missing, and is removed when the target holds the same file; a
    // target that holds another file is left to the operator (logged). Moves that fail now
    // stay written down for the next pass. Returns the number finished.
    int finishPending();
    // Writes the moves down (with those still pending); false when that cannot be done.
    bool begin(const std::vector<Move>& moves);
    // Crosses the moves of begin() out, but for those that failed and are to be tried again
    // (a full disk: a report's second receipt must not wait in the receive folder for ever
    // while its first is filed).
    void done(const std::vector<Move>& failed = {});
    // Whether finishPending() moved that source (a receipt found before it, filed since).
    bool finished(std::string_view source) const;

    std::string recordPath() const;
    std::string lockPath() const;

private:
    bool write(const std::vector<Move>& moves);

    cEXD& exd_;
    std::vector<Move> pending_;     // moves finishPending could not finish
    std::vector<std::string> done_; // sources finishPending moved
};

} // namespace tq
