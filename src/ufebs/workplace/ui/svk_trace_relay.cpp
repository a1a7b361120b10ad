#include "ufebs/workplace/ui/svk_trace_relay.h"

#include "ufebs/core/ufebs.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <mutex>

namespace tq {

namespace {
// How soon lines that found the object busy are tried again.
constexpr int kRetryMs = 50;
} // namespace

SvkTraceRelay::SvkTraceRelay(cUFEBC& u, QObject* parent) : QObject(parent), u_(u) {
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, [this] { flush(); });
}

SvkTraceRelay::~SvkTraceRelay() {
    release();
}

void SvkTraceRelay::bind() {
    // The sink runs on the client's thread: it only queues the line for the GUI thread, where
    // the relay, if it is still there, takes it. The pointer is only copied there, never used.
    QPointer<SvkTraceRelay> self(this);
    u_.mSetSvkTrace(
        [self](const tqUfebsLog& line) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, line] {
                    if (self)
                        self->take(line);
                },
                Qt::QueuedConnection);
        },
        this);
    bound_ = true;
}

void SvkTraceRelay::release() {
    if (!bound_)
        return;
    bound_ = false;
    // When this returns the client calls the sink no more; what it queued before finds the
    // relay gone or unbound.
    u_.mSetSvkTrace({}, this);
    retry_->stop();
    flush();
    pending_.clear();
}

void SvkTraceRelay::take(const tqUfebsLog& line) {
    if (!bound_)
        return;
    pending_.push_back(line);
    flush();
}

void SvkTraceRelay::flush() {
    if (pending_.empty())
        return;
    // Never wait for the object here: a load holds it for its whole run and may itself wait
    // for the GUI thread (a message box).
    std::unique_lock lock(u_.ownerLock(), std::try_to_lock);
    if (!lock.owns_lock()) {
        if (bound_ && !retry_->isActive())
            retry_->start(kRetryMs);
        return;
    }
    while (!pending_.empty()) {
        u_.mAddSvkTrace(pending_.front());
        pending_.pop_front();
    }
}

} // namespace tq
