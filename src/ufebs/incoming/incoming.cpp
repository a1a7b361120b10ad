#include "ufebs/incoming/incoming.h"

#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/ed102.h"
#include "ufebs/incoming/ed_pending.h"
#include "ufebs/incoming/incoming_windows.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/payment_list.h"

#include "ufebs/core/ed_registry.h"

#include <atomic>
#include <string>

namespace tq {

namespace {
std::atomic<IncomingWindows*> gWindows{nullptr};
}

IncomingWindows* setIncomingWindows(IncomingWindows* w) {
    return gWindows.exchange(w);
}
IncomingWindows* incomingWindows() {
    return gWindows.load();
}

void registerUfebsIncoming() {
    registerUfebsAnswers();
    registerED102();
    // Every payment type, registered now or later, is taken into the day by one loader.
    edRegistry().setPaymentLoad(&PaymentList::loadPayment);
    // The three packet kinds that a reference can name: found in the day's packet list and
    // shown in their windows (a PacketCash has no view by reference).
    for (const char* kind : {"PacketEPD", "PacketESID", "PacketEID"}) {
        if (edRegistry().find(kind))
            continue;
        EdType t;
        t.name = kind;
        t.viewByRef = [k = std::string(kind)](cUFEBC& u, std::string_view a, int32_t d, int32_t n) {
            return PacketViews::viewByRef(u, k, a, d, n);
        };
        edRegistry().add(std::move(t));
    }
    registerPendingEdTypes();
}

} // namespace tq
