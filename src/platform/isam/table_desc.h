// How a data file is laid out: its record (by the record's descriptor), its keys and its memo
// fields, and the name of its layout. A file stores the name of the layout it was created
// with; opening it with another layout gives error 47, which is what triggers a rebuild.
#pragma once

#include "platform/record.h"

#include <string>
#include <vector>

namespace tq::isam {

struct KeyDesc {
    std::string name;                // "iID", "iSent"
    std::vector<std::string> fields; // labels of the record's fields, in key order
    bool unique = false;
};

struct TableDesc {
    std::string layout; // stored layout name ("dbEXDSent", "dbEXDSent_v1")
    const RecordDesc* record = nullptr;
    std::vector<KeyDesc> keys;      // key numbers are 1-based positions in this list
    std::vector<std::string> memos; // memo fields kept beside the record
    // The record's identifier field: the file keeps the highest value ever stored in it, so
    // that "last + 1" never hands out an identifier a deleted record had. Empty when none.
    std::string idField;

    // 1-based number of a key by name (without regard to case); 0 when there is none.
    int keyIndex(std::string_view name) const;
};

} // namespace tq::isam
