// The bank's notification to customs before it is written: its identifier, the bank's BIC and
// name, and the branches it names, chosen among the bank's branches in the Bank of Russia's
// bank directory bnkseek.dbf. The notice window shows this object; confirming it gives the
// notification its branch numbers.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/customs/fts390/fts390_message.h"

#include <string>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

// An entry of the bank directory.
struct tqFts390BnkSeek {
    cstring<31> SZREAL;
    cstring<255> SZNAME;
    cstring<31> SZBIC;
    cstring<11> SZREGN;
};
TQ_RECORD(tqFts390BnkSeek, TQ_FIELD(SZREAL), TQ_FIELD(SZNAME), TQ_FIELD(SZBIC), TQ_FIELD(SZREGN))

// A row of the branch list; M holds "*" when the row is marked.
struct tqFts390Filial {
    cstring<3> M;
    cstring<9> SZNOMFIL;
    cstring<21> SZBIK;
    cstring<161> SZNAIMFIL;
};
TQ_RECORD(tqFts390Filial, TQ_FIELD(M), TQ_FIELD(SZNOMFIL), TQ_FIELD(SZBIK), TQ_FIELD(SZNAIMFIL))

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
    Queue<tqFts390BnkSeek> directory;
    Queue<tqFts390Filial> branches;
    std::vector<std::string> preset;

private:
    cEXD& exd_;
    std::string ini_;
    gFTS390p_File& g_;
};

} // namespace tq::modules::customs
