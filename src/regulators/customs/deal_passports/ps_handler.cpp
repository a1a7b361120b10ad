/*
 * Takes the bank number out of a passport number by position through mFN2RNKO_PS and reports a
 * blank result as -1.
 */
#include "regulators/customs/deal_passports/ps_handler.h"

#include "platform/text_trim.h"
#include "regulators/customs/deal_passports/ps_names.h"

namespace tq::modules::customs {

int cEXD_PS::mGetRNKOByPS(std::string_view passport, std::string& rnko) {
    mFN2RNKO_PS(passport, rnko);
    if (trim(rnko).empty()) {
        rnko.clear();
        return -1;
    }
    return 0;
}

} // namespace tq::modules::customs
