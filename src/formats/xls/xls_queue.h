// A Queue<T> of the caller presented to the workbook code as an XlsQueueView.
#pragma once

#include "formats/xls/xls_queue_view.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstddef>

namespace tq {

template <class T> class XlsQueue final : public XlsQueueView {
public:
    explicit XlsQueue(Queue<T>& q) : q_(q) {}
    explicit XlsQueue(const Queue<T>& q) : q_(const_cast<Queue<T>&>(q)) {}
    const RecordDesc& desc() const override { return descriptor<T>(); }
    std::size_t records() const override { return q_.records(); }
    const void* get(std::size_t pos) const override { return q_.get(pos); }
    void* get(std::size_t pos) override { return q_.get(pos); }
    std::size_t addEmpty() override { return q_.add(T{}); }
    bool del(std::size_t pos) override { return q_.del(pos); }
    void free() override { q_.free(); }

private:
    Queue<T>& q_;
};

} // namespace tq
