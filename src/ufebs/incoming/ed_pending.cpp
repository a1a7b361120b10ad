#include "ufebs/incoming/ed_pending.h"

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace tq {

namespace {

void pending(int number, std::vector<EdCarriage> carriedBy, EdSingle single = EdSingle::Load) {
    EdType t;
    t.name = "ED" + std::to_string(number);
    t.number = number;
    t.single = single;
    t.carriedBy = std::move(carriedBy);
    edRegistry().addPending(std::move(t));
}

void pending(std::initializer_list<int> numbers, const std::vector<EdCarriage>& carriedBy,
             EdSingle single = EdSingle::Load) {
    for (int n : numbers)
        pending(n, carriedBy, single);
}

} // namespace

void registerPendingEdTypes() {
    // Alone in a file these are counted and nothing more.
    pending({810, 811, 813, 814}, {}, EdSingle::Pass);
    // Passed over for good: by the service packet without a line, by the cash packet after
    // telling the operator nobody handles them.
    pending({230, 231, 232, 233, 234, 301, 306}, {{"PacketESID", EdCarry::Skip}}, EdSingle::No);
    pending({283, 284, 285}, {{"PacketCash", EdCarry::Unhandled}}, EdSingle::No);
}

} // namespace tq
