// CodeIndex: the rows of the code lists (PQLISTCODE) found by list and code with a binary search
// instead of a walk over all of them: readers ask for a code's text once a message, and the
// lists hold some five hundred rows of over a kilobyte each. The index is made again whenever
// the queue may have changed since it was made (Queue::stamp), so a row added or edited is
// found as a walk would find it: the first in the queue's order. A thread that asks the question
// it asked last, while the queue's stamp holds, has its answer again without the index's lock.
#pragma once

#include "platform/queue.h"
#include "ufebs/core/ufebs_codes.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class CodeIndex {
public:
    // The text of the first row of `list` whose code is `code` ("" when none), valid until the
    // thread asks an index again: a reader that stores it at once copies it once. Safe to call
    // from several threads at once while nobody changes the queue.
    std::string_view text(const Queue<tqListCode>& q, std::string_view list, std::string_view code);

private:
    std::mutex m_;
    Queue<tqListCode>::Stamp made_;
    bool valid_ = false;
    // The rows' lists and codes (seen in the rows, which stand still while the stamp holds) and
    // positions, ordered by list, code and position.
    struct Key {
        std::string_view list, code;
        uint32_t row = 0;
    };
    std::vector<Key> order_;
};

} // namespace tq
