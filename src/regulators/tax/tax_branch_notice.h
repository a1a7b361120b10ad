// The exchange notice the bank sends before it starts, changes or resumes the 440-P exchange:
// the dates, the event, the conditions, the bank's blocks and the branches marked from the
// Bank of Russia's bank directory. The notice window shows this object; confirming it fills the
// message group the writer of the bank's documents writes.
#pragma once

#include "exchange/engine/formats/exd_bank_branches.h"
#include "platform/queue.h"
#include "regulators/tax/fns440_file.h"

#include <cstdint>
#include <string>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

class cExd440PBranchNotice {
public:
    // `iniFile`: the module's settings file (section "BUV"); `notice`: a group holding a notice.
    cExd440PBranchNotice(cEXD& exd, std::string iniFile, gFile& notice);

    // Opening (mode 1): header, dates, conditions, the bank's blocks, the configured branches.
    void open();
    // The event code chosen: which dates, conditions and new bank block are shown.
    void setEventCode(std::string_view code);
    bool showAgreementDate() const { return code_ == "11"; }
    bool showSupplementaryDate() const { return code_ == "12"; }
    bool showConditions() const { return code_ == "11" || code_ == "12"; }
    bool showNewBank() const { return code_ == "12"; }

    // "Завести филиалы из bnkseek.dbf": the bank's branches from the directory. 0, or -1 when
    // there is nothing to take (the operator has been told why).
    int loadBranches();
    void toggle(std::size_t row);
    void markAll(bool marked);

    // "Да": the group takes the dates, conditions and marked branches.
    void confirm();

    gFile& group() { return g_; }
    GBUV& notice() { return *g_.as<GBUV>(); }
    // Day numbers of the dates, 0 when not set.
    int32_t noticeDate = 0, eventDate = 0, agreementDate = 0, supplementaryDate = 0;
    int32_t condR = 1, condP = 0, condZ = 0;
    Queue<tqBnkSeek> directory;
    Queue<tqBankBranchRow> branches;
    std::vector<std::string> configured;

private:
    cEXD& exd_;
    std::string ini_;
    gFile& g_;
    std::string code_;
};

} // namespace tq::modules::tax
