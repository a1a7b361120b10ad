// The bank's notification to customs before it is written: its identifier, the bank's BIC and
// name, and the branches it names, chosen among the bank's branches in the Bank of Russia's
// bank directory bnkseek.dbf. The notice window shows this object; confirming it gives the
// notification its branch numbers.
#pragma once

#include "exchange/engine/formats/exd_bank_branches.h"
#include "platform/queue.h"
#include "regulators/customs/fts390/fts390_message.h"

#include <string>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

class cExdFts390Notice {
public:
    // `iniFile`: the handler's settings file (section "UV"); `g`: the working group the
    // notification is made in.
    cExdFts390Notice(cEXD& exd, std::string iniFile, gFTS390p_File& g);

    // The notification's kind, a new identifier, the bank's BIC and name; the branch numbers
    // marked in advance ("Filials"). The branch list starts empty.
    void open();
    // "Завести филиалы из bnkseek.dbf": the bank's branches, head office and closed branches
    // left out, replace the list. 0, or -1 with the operator told why when nothing is taken.
    int loadBranches();
    void toggle(std::size_t row);
    void markAll(bool marked);
    // "Да": the notification names the marked branches in list order.
    void confirm();

    tqUved& notice() { return g_.GBUV; }
    Queue<tqBnkSeek> directory;
    Queue<tqBankBranchRow> branches;
    std::vector<std::string> preset;

private:
    cEXD& exd_;
    std::string ini_;
    gFTS390p_File& g_;
};

} // namespace tq::modules::customs
