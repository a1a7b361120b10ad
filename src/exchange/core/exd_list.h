// ExdList: a list that a regulator handler builds and owns (the received files of an archive,
// the messages of a tax-service packet, the customs records...). The exchange core holds it
// in an archive entry, passes it on to its owner and lets it go; its records and their
// buffers are its owner's business, so letting it go (delete) releases them. Views read its
// rows through the layout the list declares: the descriptor, the number of rows and each row
// by its 1-based position.
#pragma once

#include <cstddef>

namespace tq {

struct RecordDesc;

class ExdList {
public:
    virtual ~ExdList() = default;
    // The layout of the rows; null for a list whose rows declare none.
    virtual const RecordDesc* desc() const { return nullptr; }
    virtual std::size_t records() const { return 0; }
    // The row at a 1-based position; null outside 1..records().
    virtual const void* record(std::size_t /*pos*/) const { return nullptr; }
};

} // namespace tq
