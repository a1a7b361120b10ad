// IncomingWindows: the windows the incoming side opens - the packet views, the envelope view,
// the register check's error list. The UI library binds them once at start-up; tests bind
// their own. Without a binding a window answers UFEBS_NOT_AVAILABLE (modes 0-2), and mode 3
// never opens anything.
#pragma once

#include "platform/bound_windows.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_day.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct gEnvelope;
struct gED102;
struct gED999;
struct RegisterCheck;

class IncomingWindows : public BoundWindows<IncomingWindows> {
public:
    virtual ~IncomingWindows() = default;
    // A packet's window ("Просмотр EPD" and its three siblings): 1 accepted, 0 not.
    virtual int viewPacket(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                           std::vector<tqED2>& others, int mode) = 0;
    // "Просмотр Envelope": 1 accepted, 0 not.
    virtual int viewEnvelope(cUFEBC& u, gEnvelope& env, int mode) = 0;
    // "Просмотр ED999": 1 accepted, 0 not.
    virtual int viewED999(cUFEBC& u, gED999& r, int mode) = 0;
    // "Аккредитов" (viewing only; returns when closed).
    virtual int viewED102(cUFEBC& /*u*/, const gED102& /*r*/, std::string_view /*diag*/,
                          std::string_view /*run*/) {
        return UFEBS_NOT_AVAILABLE;
    }
    // "Найденные ошибки" of the payment checks (returns when closed).
    virtual void viewCheckErrors(cUFEBC& u, RegisterCheck& check) = 0;
};

} // namespace tq
