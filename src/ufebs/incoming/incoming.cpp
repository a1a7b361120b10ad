#include "ufebs/incoming/incoming.h"

#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/ed102.h"
#include "ufebs/incoming/incoming_windows.h"

#include <atomic>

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
}

} // namespace tq
