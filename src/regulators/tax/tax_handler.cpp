#include "regulators/tax/tax_handler.h"

#include "exchange/core/exd.h"
#include "regulators/tax/tax_print.h"

namespace tq::modules::tax {

int cEXD_440P::mIntakePrint(int32_t formType, const QKVT& entry, report::Report& pages) {
    if (formType != 15 || !PCEXD)
        return EXD_NOT_AVAILABLE;
    return mPrintKVT(*PCEXD, entry, pages);
}

} // namespace tq::modules::tax
