// InFilesBatch: every received file of the exchange tab's list processed one after the other,
// one row per step, so that the window that drives it (on its timer) repaints between files.
// Information files of the client are passed over; a transport file goes through the incoming
// processing; in the silent batch the dispatcher's error text for a row is kept in its SZDESC.
#pragma once

#include "common/files_queue.h"
#include "platform/queue.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

class InFilesBatch {
public:
    InFilesBatch(cUFEBC& u, Queue<tqFiles>& files, int mode);

    // The window's first lines, and the client's crypto contexts released (a batch opens many
    // files with the same keys).
    void begin();
    // Works through the next row; false when there was none left (the batch is complete).
    bool step();
    bool complete() const { return complete_; }
    // Rows worked through so far, and the number of rows.
    std::size_t done() const { return done_; }
    std::size_t total() const { return files_.records(); }
    // The window's two text lines.
    const std::string& line1() const { return line1_; }
    const std::string& line2() const { return line2_; }
    // The processing result of each row worked through (0 for an information file).
    const std::vector<int>& results() const { return results_; }

    // The whole batch (the exchange tab's "process all received files"): no rows, nothing and
    // 0; else the bound batch window runs it (unbound, every row at once). 1 when every row
    // was worked through, 0 when the window was closed first.
    static int mProcessInFilesWindow(cUFEBC& u, Queue<tqFiles>& files, int mode);

private:
    cUFEBC& u_;
    Queue<tqFiles>& files_;
    int mode_;
    std::size_t done_ = 0;
    bool complete_ = false;
    std::string line1_, line2_;
    std::vector<int> results_;
};

} // namespace tq
