// RnpReports: the two statement prints of the UFEBS day, built as page models: the expected
// payments ("Ожидаемые платежи") from the day tree's rows and the correspondent-account
// statement ("Выписка по корсчету") from the statement rows. Printing (the printer choice, the
// preview) is the caller's.
#pragma once

#include "platform/fixed_text.h"
#include "platform/report.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/incoming/day_tree_rows.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// A row of the expected payments (QLIST); the statement prints the same fields.
struct tqPrintRow {
    int32_t STAT = 0;
    cstring<5> NDOC;
    cstring<3> OCH;
    int32_t DATE = 0;
    edsum SUM;
    cstring<3> DC;
    cstring<31> ACC;
    cstring<11> CA_BIC;
    cstring<31> CA_CA;
    cstring<31> CA_ACC;
    cstring<255> SZNAMECLIENT, SZNAMECA, SZDEST;
    cstring<31> SZBANKCA;
};

class RnpReports {
public:
    // The day's values the headers print.
    struct Day {
        std::string SZRACE;    // accepted runs
        int32_t PRINTDATE = 0; // "Распечатано"
        int32_t PRINTTIME = 0;
    };
    // The debit rows expected (STAT 99, LEVEL 3, DC 2) in the order STAT, SUM descending.
    static std::vector<tqPrintRow> expectedRows(cUFEBC& u, const std::vector<tqTreeRow>& pqu);
    // false (and no page) when there is no row.
    static bool mPrint_MCI(cUFEBC& u, const std::vector<tqTreeRow>& pqu, const Day& d,
                           report::Report& out);
    // The end time of the day's final statement (the last ED211 of kind 0); 0 when none.
    static int32_t finalStatementTime(cUFEBC& u);
    static bool mPrintStatement(cUFEBC& u, const std::vector<tqTreeRow>& pqsv, const Day& d,
                                report::Report& out);
    // The printer choice with the title (one copy, preview on), then the pages; 1 printed,
    // 0 not, UFEBS_NOT_AVAILABLE without windows.
    static int print(const report::Report& r, std::string_view title);
    // Built and printed; "mPrint_MCI - пусто" when nothing is expected.
    static int printExpected(cUFEBC& u, const std::vector<tqTreeRow>& pqu, const Day& d);
    static int printStatement(cUFEBC& u, const std::vector<tqTreeRow>& pqsv, const Day& d);
};

} // namespace tq
