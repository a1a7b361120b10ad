// A queue of any record type as the workbook code sees it: its record descriptor, its
// records by 1-based position, and the few changes the reader makes (add an empty record,
// delete, empty the queue).
#pragma once

#include "platform/queue.h"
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

template <class T>
class XlsQueue final : public XlsQueueView {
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
