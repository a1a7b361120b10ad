// A queue of any record type as the workbook code sees it: its record descriptor, its
// records by 1-based position, and the few changes the reader makes (add an empty record,
// delete, empty the queue). XlsQueue<T> presents a Queue<T> so.
#pragma once

#include "platform/record.h"

#include <cstddef>

namespace tq {

class XlsQueueView {
public:
    virtual ~XlsQueueView() = default;
    virtual const RecordDesc& desc() const = 0;
    virtual std::size_t records() const = 0;
    virtual const void* get(std::size_t pos) const = 0;
    virtual void* get(std::size_t pos) = 0;
    virtual std::size_t addEmpty() = 0;
    virtual bool del(std::size_t pos) = 0;
    virtual void free() = 0;
};

} // namespace tq
