/*
 * Fills in the notification held by the caller's group, so changes land in g_ directly and that
 * group must outlive this object. open() comes first: it prepares the header fields and the preset
 * marks and empties the branch list, which loadBranches() then fills. confirm() copies the marked
 * numbers out.
 */
#include "regulators/customs/fts390/fts390_notice.h"

#include "exchange/core/exd.h"
#include "platform/ini.h"

namespace tq::modules::customs {

cExdFts390Notice::cExdFts390Notice(cEXD& exd, std::string iniFile, gFTS390p_File& g)
    : exd_(exd), ini_(std::move(iniFile)), g_(g) {}

void cExdFts390Notice::open() {
    g_.SZTIPINF = "Уведомление";
    mSetNewID(g_);
    tqUved& n = notice();
    n.SZBIK = exd_.SZBANKBIC.view();
    n.SZNAIMB = exd_.SZBANKNAME.view();
    preset = bankBranchNumbers(ini::getString(ini_, "UV", "Filials", ""));
    branches.free();
}

int cExdFts390Notice::loadBranches() {
    // The head office (branch 0) is not a branch the notification names.
    return loadBankBranches(exd_, ini::getString(ini_, "UV", "bnkseek", ""), 0, preset, directory,
                            branches);
}

void cExdFts390Notice::toggle(std::size_t row) {
    toggleBankBranch(branches, row);
}

void cExdFts390Notice::markAll(bool marked) {
    markBankBranches(branches, marked);
}

// Clearing first makes a repeated confirmation replace the earlier choice; with no row marked, the
// list ends up empty.
void cExdFts390Notice::confirm() {
    std::vector<std::string>& out = notice().PQFILIALS;
    out.clear();
    for (const tqBankBranchRow& r : branches)
        if (r.M == "*")
            out.push_back(r.SZNOMFIL.str());
}

} // namespace tq::modules::customs
