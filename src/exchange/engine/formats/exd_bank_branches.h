// The bank's branches as the customs and tax-service notices list them from the Bank of
// Russia's bank directory bnkseek.dbf: the directory read, the bank's branches picked out and
// marked in advance from a settings list, then marked or unmarked by the operator.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;

// An entry of the bank directory.
struct tqBnkSeek {
    cstring<31> SZREAL;
    cstring<255> SZNAME;
    cstring<31> SZBIC;
    cstring<11> SZREGN;
};
TQ_RECORD(tqBnkSeek, TQ_FIELD(SZREAL), TQ_FIELD(SZNAME), TQ_FIELD(SZBIC), TQ_FIELD(SZREGN))

// A row of a notice's branch list ("*" in M when marked).
struct tqBankBranchRow {
    cstring<3> M;
    cstring<9> SZNOMFIL;
    cstring<21> SZBIK;
    cstring<161> SZNAIMFIL;
};
TQ_RECORD(tqBankBranchRow, TQ_FIELD(M).name("M"), TQ_FIELD(SZNOMFIL).name("НомФил"),
          TQ_FIELD(SZBIK).name("БИК"), TQ_FIELD(SZNAIMFIL).name("НаимФил"))

// The value of a directory number or a branch number ("5", " 0 "), blanks around it left out;
// 0 when it does not start with a number.
long bankNumberValue(std::string_view s);

// The branch numbers of a settings list ("5, 1"): each trimmed, empty ones left out, sorted.
std::vector<std::string> bankBranchNumbers(std::string_view list);

// "Завести филиалы из bnkseek.dbf": the directory at `path` read into `directory` (in the
// order of its registration numbers), and the entries "N/F" that follow the bank's own entry N
// (its registration number) into `rows`, closed branches and branch number `leftOut` passed
// over, those in `marked` (sorted) marked. 0, or -1 when nothing is taken (the operator is told
// why when the path is not set or the bank is not in the directory).
int loadBankBranches(cEXD& exd, std::string_view path, long leftOut,
                     const std::vector<std::string>& marked, Queue<tqBnkSeek>& directory,
                     Queue<tqBankBranchRow>& rows);

// The row's mark turned over (a row past the list: nothing).
void toggleBankBranch(Queue<tqBankBranchRow>& rows, std::size_t row);
// Every row marked or unmarked.
void markBankBranches(Queue<tqBankBranchRow>& rows, bool marked);

} // namespace tq
