/*
 * Prepares the exchange notice inside a message group and holds the values the operator may still
 * change until they are confirmed. open() fills the header and the bank blocks and reads the
 * defaults from the "BUV" section of the settings file; loadBranches() then builds the list whose
 * rows toggle() and markAll() mark. The event code goes into the group as soon as it is chosen,
 * while the dates, the conditions and the marked rows get there in confirm(). open() has to run
 * before loadBranches(), since it reads the configured branch numbers the list is built from.
 */
#include "regulators/tax/tax_branch_notice.h"

#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/text_trim.h"
#include "regulators/tax/tax_bank_xml.h"
#include "regulators/tax/tax_text.h"

#include <cstdlib>

namespace tq::modules::tax {

cExd440PBranchNotice::cExd440PBranchNotice(cEXD& exd, std::string iniFile, gFile& notice)
    : exd_(exd), ini_(std::move(iniFile)), g_(notice) {
    // notice() dereferences the group's GBUV without a test, so a group holding some other
    // document gets an empty one here.
    if (!g_.as<GBUV>())
        g_.doc = GBUV{};
}

void cExd440PBranchNotice::open() {
    g_.SZTIPINF = "УВЕБНОБМЕН";
    P440Bank bank = p440Bank(exd_);
    bank.iniFile = ini_;
    mInitHeader(bank, g_);
    agreementDate = dateFromDotted(ini::getString(ini_, "BUV", "DataZaklDog", ""));
    supplementaryDate = dateFromDotted(ini::getString(ini_, "BUV", "DataDopSogl", ""));
    condP = std::atoi(ini::getString(ini_, "BUV", "P", "0").c_str());
    condZ = std::atoi(ini::getString(ini_, "BUV", "Z", "0").c_str());
    noticeDate = today();
    eventDate = today() + 3;
    GBUV& n = notice();
    n.SZKODSOB = "11";
    GSVBANK& b = n.gSVBANK;
    b.SZREGNOM = exd_.SZBANKREGN.str();
    b.SZNOMFIL = bankNumberValue(exd_.SZNUMFIL.view()) != 0 ? exd_.SZNUMFIL.str() : "0";
    b.SZBIK = exd_.SZBANKBIC.str();
    b.SZNAIMBANK = exd_.SZBANKNAME.str();
    b.SZINNBANK = ini::getString(ini_, "BUV", "INNBank", "");
    b.SZKPPBANK = ini::getString(ini_, "BUV", "KPPBank", "");
    GSVBANK& nb = n.gSVBANKNOV;
    // Copies the current bank block into the new one field by field, and only where the new field
    // is still empty.
    for (auto [to, from] : {std::pair{&nb.SZREGNOM, &b.SZREGNOM},
                            {&nb.SZNOMFIL, &b.SZNOMFIL},
                            {&nb.SZBIK, &b.SZBIK},
                            {&nb.SZNAIMBANK, &b.SZNAIMBANK},
                            {&nb.SZINNBANK, &b.SZINNBANK},
                            {&nb.SZKPPBANK, &b.SZKPPBANK}})
        if (to->empty())
            *to = *from;
    configured = bankBranchNumbers(ini::getString(ini_, "BUV", "Filials", ""));
    // Runs after the dates are read: without a "DataZaklDog" setting this call turns the agreement
    // date into today.
    setEventCode("11");
}

void cExd440PBranchNotice::setEventCode(std::string_view code) {
    // An unknown code changes nothing, so the earlier event stays in force.
    if (code != "11" && code != "12" && code != "13")
        return;
    code_ = code;
    notice().SZKODSOB = code_;
    if (code_ == "11" && agreementDate == 0)
        agreementDate = today();
    if (code_ == "12" && supplementaryDate == 0)
        supplementaryDate = today();
}

int cExd440PBranchNotice::loadBranches() {
    // The list leaves out the branch the program works at (the head office: 0).
    return loadBankBranches(exd_, ini::getString(ini_, "BUV", "bnkseek", ""),
                            bankNumberValue(exd_.SZNUMFIL.view()), configured, directory, branches);
}

void cExd440PBranchNotice::toggle(std::size_t row) {
    toggleBankBranch(branches, row);
}

void cExd440PBranchNotice::markAll(bool marked) {
    markBankBranches(branches, marked);
}

void cExd440PBranchNotice::confirm() {
    GBUV& n = notice();
    // Three digits in the order R, P, Z; any non-zero value counts as 1, so 1, 5, 0 gives "110".
    n.SZKODUSL =
        std::to_string(condR != 0) + std::to_string(condP != 0) + std::to_string(condZ != 0);
    n.SZDATAUVED = isoDateText(noticeDate);
    n.SZDATASOB = isoDateText(eventDate);
    if (n.SZKODSOB == "11")
        n.SZDATAZAKLDOG = isoDateText(agreementDate);
    else if (n.SZKODSOB == "12")
        n.SZDATADOPSOGL = isoDateText(supplementaryDate);
    // Cleared first, so confirming twice does not list a branch twice.
    n.PQFILIALS.clear();
    for (const tqBankBranchRow& r : branches)
        if (r.M == "*")
            n.PQFILIALS.push_back({r.SZNOMFIL.str(), r.SZBIK.str(), r.SZNAIMFIL.str()});
}

} // namespace tq::modules::tax
