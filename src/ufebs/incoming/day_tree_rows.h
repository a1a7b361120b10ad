// DayTreeRows: the rows of the day tree that the payment lists and the answers give: the
// columns of a payment row, the urgent mark, the branch of rejected payments grouped by run,
// and the sorted insert every row of the tree goes through.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tq {

class cUFEBC;
struct tqED1__;

// A row of the day tree (PQU), as far as these rows fill it.
struct tqTreeRow {
    cstring<255> STR;
    int32_t LEVEL = 0;
    int32_t ULEVEL = 0;
    int32_t LSTYLE[8] = {};
    cstring<12> SZSYSTEMCODE;
    int32_t LDATE = 0;
    edsum RSUM;
    cstring<21> SZACCCLIENT;
    cstring<255> SZNAMECLIENT;
    cstring<255> SZNAMECA;
    cstring<255> SZDEST;
    cstring<31> SZTRIP;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t DC = 0;
    int32_t LSESSIONID = 0;
    int32_t EDTYPE = 0;
    int32_t EDPTR = 0;
    int32_t STAT = 0;
    cstring<10> SZBICCA;
    cstring<255> SZCORRCA;
    cstring<21> SZACCCA;
    gEDRef GPEPD_REF;
    cstring<255> ERRORDIAGNOSTIC;
    cstring<4> SYSTEMCODE;
    cstring<5> NDOC; // the document's number and payment queue, as the prints show them
    cstring<3> OCH;
};

class DayTreeRows {
public:
    static int mSetTreeRowDC(tqTreeRow& row, int style);
    // Fills a row from the payment at `position` (1-based) of PQED1__.
    static int mSetTreeRowED1xx(cUFEBC& u, std::size_t position, tqTreeRow& row);
    static void mSetTreeRowUrgentMark(cUFEBC& u, tqTreeRow& row);
    // What the answer to the urgent payment (author, date, number) adds to its mark: "+" for an
    // ED244 (second format) coded "09" to a request coded "00", "-" for "19", else nothing.
    static std::string urgentAnswerMark(cUFEBC& u, std::string_view author, int32_t date,
                                        int32_t no);
    // Inserted in the order STAT, LSESSIONID, ULEVEL ascending, RSUM descending.
    static int mAddTreeRow(std::vector<tqTreeRow>& tree, tqTreeRow row);
    // The branch "Отбракованный " of the day's payments refused by an ED201, by run.
    static int mAddRejectedBranch(cUFEBC& u, std::vector<tqTreeRow>& tree,
                                  std::vector<std::pair<int32_t, std::string>>& keys);
};

} // namespace tq
