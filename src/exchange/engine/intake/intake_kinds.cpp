/*
 * Keeps its own copy of the kinds the modules declare and answers lookups and ordered lists from
 * it. The results are pointers into that copy, so they are valid only while this object lives.
 */
#include "exchange/engine/intake/intake_kinds.h"

#include "exchange/core/exd.h"

#include <algorithm>

namespace tq {

IntakeKinds::IntakeKinds(cEXD& exd) : kinds_(exd.modules().intakeKinds()) {}

// With two kinds of one form type the one registered first is returned.
const ExdIntakeKind* IntakeKinds::find(int32_t formType) const {
    for (const ExdIntakeKind& k : kinds_)
        if (k.formType == formType)
            return &k;
    return nullptr;
}

void IntakeKinds::byRank(std::vector<Pass>& passes) {
    // The sort must be stable, or passes of equal rank would lose their registration order.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const Pass& a, const Pass& b) { return a.second->rank < b.second->rank; });
}

std::vector<IntakeKinds::Pass> IntakeKinds::moves() const {
    std::vector<Pass> all;
    for (const ExdIntakeKind& k : kinds_)
        for (const ExdIntakePass& p : k.moves)
            all.emplace_back(&k, &p);
    byRank(all);
    return all;
}

std::vector<IntakeKinds::Pass> IntakeKinds::parses() const {
    std::vector<Pass> all;
    for (const ExdIntakeKind& k : kinds_)
        if (!k.parse.name.empty() || k.parse.run)
            all.emplace_back(&k, &k.parse);
    byRank(all);
    return all;
}

std::vector<const ExdIntakeKind*> IntakeKinds::counted() const {
    std::vector<const ExdIntakeKind*> all;
    for (const ExdIntakeKind& k : kinds_)
        if (k.count.count)
            all.push_back(&k);
    // Counts have a rank of their own, separate from that of the passes.
    std::stable_sort(all.begin(), all.end(), [](const ExdIntakeKind* a, const ExdIntakeKind* b) {
        return a->count.rank < b->count.rank;
    });
    return all;
}

} // namespace tq
