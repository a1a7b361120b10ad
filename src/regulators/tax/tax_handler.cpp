#include "regulators/tax/tax_handler.h"

#include "exchange/core/exd.h"
#include "regulators/tax/fns365_print.h"
#include "regulators/tax/tax_print.h"

namespace tq::modules::tax {

int cEXD_440P::mIntakePrint(int32_t formType, const QKVT& entry, report::Report& pages) {
    if (formType != 15)
        return ExdIntakeHandler::mIntakePrint(formType, entry, pages);
    if (!PCEXD)
        return -1;
    // The 440-P entries are marked by the move; the others are 365-P.
    if (entry.LTYPEREC == 1)
        return mPrintKVT(*PCEXD, entry, pages);
    return mPrintKVT365P(*PCEXD, entry, pages);
}

} // namespace tq::modules::tax
