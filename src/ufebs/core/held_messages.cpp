#include "ufebs/core/held_messages.h"

#include "platform/ui_port.h"

#include <string>
#include <utility>
#include <vector>

namespace tq {

namespace {

// The holds open on this thread and what they keep: a hold belongs to the thread whose
// operation holds the lock, and ends on it.
thread_local int tHeldDepth = 0;
thread_local std::vector<std::pair<std::string, std::string>> tHeld;

} // namespace

HeldMessages::HeldMessages() {
    ++tHeldDepth;
}

HeldMessages::~HeldMessages() {
    if (--tHeldDepth > 0)
        return;
    // A notice shown here may come back through another hold: take the list first.
    std::vector<std::pair<std::string, std::string>> held;
    held.swap(tHeld);
    for (const auto& [caption, text] : held)
        message(caption, text);
}

void HeldMessages::say(std::string_view caption, std::string_view text) {
    if (tHeldDepth > 0)
        tHeld.emplace_back(std::string(caption), std::string(text));
    else
        message(caption, text);
}

} // namespace tq
