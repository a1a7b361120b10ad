// Ed274Report: the ED274 rows of "На оплату" completed with the ED273 that carried the answered
// order and with the order itself, and the ED274 report ("ED274") printed from the tab and from
// the ED274 view.
//
// An ED273 of the loaded day is taken from the day's list, its orders from the day's ED113/ED114;
// an ED273 of another day is read from the file that day's index names, once per run however many
// rows answer it, its orders handed over by the library that owns the ED273 record.
#pragma once

#include "platform/report.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/workplace/workplace_rows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
class cED_Tree;

// What is known about the order an ED274 answers.
struct Ed274Link {
    bool found273 = false;   // the ED273 was found
    gEDRef ED273;            // its key
    std::string SZEDAUTHOR;  // its sender's name
    std::string EDRECEIVER;  // its receiver
    std::string SZFN;        // the file it was read from
    bool foundOrder = false; // the ED113 or ED114 was found in it
    tqED1__ ORDER;           // that order (its message in SZBUFFER)
};

class Ed274Report {
public:
    // The payment rows an ED273 record carries; set once by the library that registers ED273.
    using PackagePayments = std::function<const std::vector<tqED1__>*(const void* rec)>;
    static void setPackagePayments(PackagePayments fn);

    // Days before this one take the order details of an ED274 row from the ED273.
    static int32_t linkBefore();

    // cUFEBC.mLinkED274List: completes every "274" row of the tree's "На оплату" list with the
    // answered order's type, amount, payer and payee. An ED273 of the loaded day missing from
    // the day: "ED273 не найдено в текущем дне.|Загрузите день и попробуйте еще раз." once per
    // row concerned; one of another day that cannot be found leaves the row quietly. 0.
    static int mLinkED274List(cED_Tree& t);

    // The report for the rows of `list` with type "274" whose ED274 key is one of `keys`
    // (once per entry); the number of ED274 printed.
    static int mReportED274(cUFEBC& u, const Queue<tq113_114>& list,
                            const std::vector<gEDRef>& keys, report::Report& out);

    // cUFEBC.mPrintED274: the report of the day's ED274 of that key through the bound report
    // show. 0 (nothing to print included); UFEBS_NOT_AVAILABLE when no show is bound.
    static int mPrintED274(cUFEBC& u, int32_t no, int32_t date, std::string_view author);
};

} // namespace tq
