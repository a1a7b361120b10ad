// A small record with keys of every kind the journal uses, for the store's tests.
#pragma once

#include "platform/isam/table_desc.h"
#include "platform/record.h"

#include <cstdint>

namespace tq::test {

struct Doc {
    int32_t ID = 0;
    int32_t GRP = 0;
    cstring<31> NAME;
    cstring<9> DAY;
    int32_t CHECK = 0;
};
TQ_RECORD(Doc, TQ_FIELD(ID), TQ_FIELD(GRP), TQ_FIELD(NAME), TQ_FIELD(DAY), TQ_FIELD(CHECK))

inline const isam::TableDesc& docTable() {
    static const isam::TableDesc t{
        "docs",
        &descriptor<Doc>(),
        {{"iID", {"ID"}, true}, {"iGrp", {"GRP"}, false}, {"iName", {"NAME", "DAY"}, false}},
        {"TEXT"},
        "ID"};
    return t;
}

// The same file in an older layout (a shorter name).
struct DocV1 {
    int32_t ID = 0;
    int32_t GRP = 0;
    cstring<13> NAME;
    cstring<9> DAY;
    int32_t CHECK = 0;
};
TQ_RECORD(DocV1, TQ_FIELD(ID), TQ_FIELD(GRP), TQ_FIELD(NAME), TQ_FIELD(DAY), TQ_FIELD(CHECK))

inline const isam::TableDesc& docTableV1() {
    static const isam::TableDesc t{
        "docs_v1", &descriptor<DocV1>(), {{"iID", {"ID"}, true}}, {"TEXT"}, "ID"};
    return t;
}

} // namespace tq::test
