// describe RECORD: the layout of a record type, one field a line.
#include "tool.h"

#include "common/grp.h"
#include "tools/tqtool/records.h"

#include <cstdio>

namespace {

// Looks up the record's descriptor by name, lets mScanGroup fill a queue with one entry per field,
// and prints the queue as tab-separated rows. An unknown name ends with 1 before anything is
// scanned.
int describe(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("describe");
    const tq::RecordDesc* desc = tqtool::recordByName(a[0]);
    if (!desc) {
        std::fprintf(stderr, "describe: unknown record %s\n", tqtool::shown(a[0]).c_str());
        return 1;
    }
    tq::cGRP grp;
    tq::Queue<tq::tqGRPField> q;
    grp.mScanGroup(desc, q);
    // The rows are gathered here and written with a single call.
    std::string out;
    for (const auto& f : q)
        out += std::to_string(f.ID) + "\t" + f.TYPESTR.str() + "\t" + std::to_string(f.SIZE) +
               "\t" + std::to_string(f.OFFSET) + "\t" + f.FIELD.str() + "\n";
    tqtool::writeOut(out);
    return 0;
}

tqtool::Register layoutCmd{"describe",
                           "describe RECORD   (id, kind, size, offset, label per field)", describe};

} // namespace
