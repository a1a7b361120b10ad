// SvkTraceRelay: the transport-server client's trace lines into the UFEBS object's trace and
// error lists for as long as the window that owns the relay is open. The client traces on its
// connection's thread as well as on the caller's: each line is queued to the GUI thread and
// taken into the lists there, in the client's order, when no other operation (a day load on a
// worker) holds the object; the lines wait meanwhile. Once the relay is gone nothing it was
// handed touches the object any more.
#pragma once

// Qt's moc reads <compare> (under the log line's compact text) only after <string>.
#include <string>

#include "ufebs/core/ufebs_log.h"

#include <QObject>

#include <deque>

class QTimer;

namespace tq {

class cUFEBC;

class SvkTraceRelay : public QObject {
    Q_OBJECT
public:
    SvkTraceRelay(cUFEBC& u, QObject* parent);
    ~SvkTraceRelay() override;

    // The client's lines come here from now on (command 17), also from a facade made later.
    void bind();
    // No more lines: the client lets the relay go; the lines already here are taken in when
    // the object is free now, the rest are dropped.
    void release();
    // Lines handed over and not in the lists yet.
    std::size_t waiting() const { return pending_.size(); }

private:
    void take(const tqUfebsLog& line);
    void flush();

    cUFEBC& u_;
    std::deque<tqUfebsLog> pending_; // the GUI thread's only
    QTimer* retry_ = nullptr;
    bool bound_ = false;
};

} // namespace tq
