// IntakeKinds: the receipt intake kinds the registered modules declare, as one run of the
// intake reads them: the kind of a form type, and the passes of the mover and of the parse in
// rank order (passes of one rank in registration order).
#pragma once

#include "exchange/core/exd_module.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tq {

class cEXD;

class IntakeKinds {
public:
    explicit IntakeKinds(cEXD& exd);
    // The kind of the form type; null when no module declares one.
    const ExdIntakeKind* find(int32_t formType) const;
    using Pass = std::pair<const ExdIntakeKind*, const ExdIntakePass*>;
    // The mover's passes.
    std::vector<Pass> moves() const;
    // The parses of the kinds (those with a name or a run).
    std::vector<Pass> parses() const;
    // The kinds that count their receipts for the bank's scripts, in the rank of their counts.
    std::vector<const ExdIntakeKind*> counted() const;

private:
    static void byRank(std::vector<Pass>& passes);
    std::vector<ExdIntakeKind> kinds_;
};

} // namespace tq
