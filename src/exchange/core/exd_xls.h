// ExdXls: the workbook writer the exchange windows export their lists with. The data-files
// subsystem registers it in the workbook slot of the exchange object (PCXLS); without one an
// export is "not available".
#pragma once

#include "exchange/core/exd_object.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tq {

class ExdXls : public ExdObject {
public:
    using RecordAt = std::function<const void*(std::size_t pos)>;
    // Writes `count` records of the layout `desc` (1-based positions) as one sheet named after
    // the title into the workbook `fileName`, after the operator has chosen what to do with
    // the file (the name may change there). 0 when written.
    virtual int mWriteFromQueue(std::string& /*fileName*/, const RecordDesc& /*desc*/,
                                std::size_t /*count*/, const RecordAt& /*at*/,
                                std::string_view /*title*/) {
        return EXD_NOT_AVAILABLE;
    }

    // The same for a queue of records.
    template <class T>
    int writeQueue(std::string& fileName, const Queue<T>& q, std::string_view title) {
        return mWriteFromQueue(
            fileName, descriptor<T>(), q.records(),
            [&q](std::size_t pos) -> const void* { return q.get(pos); }, title);
    }
};

} // namespace tq
