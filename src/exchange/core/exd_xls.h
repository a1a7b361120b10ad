// ExdXls: the workbook writer as the exchange core uses it (the exchange object's XLS slot).
// The data-files subsystem registers an implementation over its workbook writer; without one
// nothing is written and the export answers EXD_NOT_AVAILABLE.
#pragma once

#include "exchange/core/exd_object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tq {

struct RecordDesc;

class ExdXls : public ExdObject {
public:
    // The rows as one sheet named `title`: a heading row of the fields' names (their external
    // names where they have one), then one row per record, every field a column. `at` gives
    // the record at a 1-based position. mode 0 runs the writer's own window first (write,
    // open or print; the file name may change there), otherwise the workbook is written at
    // once. 0 written, a negative failure otherwise.
    virtual int mWriteFromQueue(std::string& /*fileName*/, const RecordDesc& /*desc*/,
                                std::size_t /*count*/,
                                const std::function<const void*(std::size_t)>& /*at*/,
                                std::string_view /*title*/, int32_t /*mode*/) {
        return EXD_NOT_AVAILABLE;
    }
};

} // namespace tq
