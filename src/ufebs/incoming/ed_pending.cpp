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
    const EdCarriage esid{"PacketESID"}, eid{"PacketEID"}, cash{"PacketCash"};
    // The service packet reads ED243 and ED244 only in the two formats the object knows.
    const EdCarriage esidByFormat{"PacketESID", EdCarry::Carried, [](const cUFEBC& u) {
                                      return u.FED243_V2 == 0 || u.FED243_V2 == 1 ? EdCarry::Carried
                                                                                  : EdCarry::Skip;
                                  }};
    pending({202, 203, 209, 210, 215, 217, 218, 219, 220, 221, 222,
             240, 241, 242, 318, 319, 330, 333, 373, 374, 807},
            {esid});
    pending({208, 213, 214}, {esid, eid});
    pending({243, 244}, {esidByFormat, eid});
    pending({245, 408, 421, 422, 431, 432, 499, 501, 503, 508, 510, 511, 512, 530,
             540, 541, 542, 573, 574, 599, 799, 801, 802, 804, 805, 806, 808},
            {});
    pending({273, 274, 275, 276, 277}, {eid});
    pending({280, 462, 463, 464, 465}, {cash});
    // Alone in a file these are counted and nothing more.
    pending({810, 811, 813, 814}, {}, EdSingle::Pass);
    // Passed over for good: by the service packet without a line, by the cash packet after
    // telling the operator nobody handles them.
    pending({230, 231, 232, 233, 234, 301, 306}, {{"PacketESID", EdCarry::Skip}}, EdSingle::No);
    pending({283, 284, 285}, {{"PacketCash", EdCarry::Unhandled}}, EdSingle::No);
}

} // namespace tq
