// The viewers of received transport documents as the headless handler reaches them: bound by
// the module's window library at start-up; unbound, nothing opens.
#pragma once

#include "platform/bound_windows.h"

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

struct gEnvelope;
struct gTKvit;
struct gContainer;
struct gTransportDoc;

class ContainerViewers : public BoundWindows<ContainerViewers> {
public:
    virtual ~ContainerViewers() = default;
    // "Просмотр Envelope"; returns when the operator closes it.
    virtual void envelope(const gEnvelope& e) = 0;
    // "ТКВит".
    virtual void receipt(const gTKvit& r) = 0;
    // "Контейнер".
    virtual void container(cEXD& exd, const gContainer& c) = 0;
    // The container viewer "TK" of a document of kind 1.
    virtual void tk(cEXD& exd, const gTransportDoc& doc) = 0;
};

} // namespace tq::modules::cbr_reports
