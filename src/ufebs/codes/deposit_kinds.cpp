// The kinds of deposit operation with the Bank of Russia (DepositOpKind of an ED431): at a fixed
// rate and at an auction, each with its placement day, return day and term.
#include "ufebs/codes/ufebs_def.h"

#include "ufebs/core/ufebs.h"

#include <string>
#include <utility>
#include <vector>

namespace tq {

namespace {

constexpr const char* kP0 = "День согласования условий депозитной операции (Т+0)";
constexpr const char* kP1 =
    "Следующий рабочий день после дня согласования условий депозитной операции (Т+1)";
constexpr const char* kP2 =
    "Второй рабочий день после дня согласования условий депозитной операции (Т+2)";

struct KindRow {
    const char* code;
    const char* name;
    const char* placed;
    const char* returned;
    const char* term;
};

const char* mark(const char* placed) {
    return placed == kP0 ? " (Т+0) " : placed == kP1 ? " (Т+1) " : " (Т+2) ";
}

constexpr const char* kNextDay = "Следующий календарный день после дня размещения депозита*";
constexpr const char* kWeek = "Седьмой календарный день после дня размещения депозита*";
constexpr const char* kTwoWeeks = "14-й календарный день после дня размещения депозита*";

const std::vector<KindRow>& fixedRate() {
    static const std::vector<KindRow> rows = {
        {"O/N", "Овернайт", kP0, kNextDay, "1 календарный день"},
        {"T/N", "Том-некст", kP1, kNextDay, "1 календарный день"},
        {"S/N", "Спот-некст", kP2, kNextDay, "1 календарный день"},
        {"1WF", "1 неделя", kP0, kWeek, "7 календарных дней"},
        {"S/W", "Спот-неделя", kP2, kWeek, "7 календарных дней"},
        {"2WF", "2 недели", kP0, kTwoWeeks, "14 календарных дней"},
        {"S/2W", "Спот-2 недели", kP2, kTwoWeeks, "14 календарных дней"},
        {"1MF", "1 месяц", kP0,
         "То же число следующего месяца, что и дата дня размещения депозита*", "1 месяц"},
        {"T/1MF", "Том-1 месяц", kP1,
         "Устанавливается в информации Банка России об условиях проведения депозитных операций "
         "по фиксированным процентным ставкам",
         "28 календарных дней"},
        {"3MF", "3 месяца", kP0, "То же число третьего месяца, что и дата дня размещения депозита*",
         "3 месяца"},
        {"CALL", "До востребования", kP0,
         "Следующий рабочий день после дня согласования условий возврата депозита ",
         "не определен"},
    };
    return rows;
}

constexpr const char* kAuctionReturn =
    "Устанавливается в информации Банка России об условиях проведения депозитного аукциона";

} // namespace

int cUFEBC_Def::mLoadDepositOpKinds() {
    if (!PCUFEBC || !PCUFEBC->PQDEPOSITOPKIND_F || !PCUFEBC->PQDEPOSITOPKIND_A)
        return 0;
    Queue<tqDepositOpKind>& f = *PCUFEBC->PQDEPOSITOPKIND_F;
    Queue<tqDepositOpKind>& a = *PCUFEBC->PQDEPOSITOPKIND_A;
    f.free();
    a.free();
    for (const KindRow& k : fixedRate()) {
        tqDepositOpKind r;
        r.SZCODE = k.code;
        r.SZCODENAME = k.name;
        r.SZDATEATTACT = k.placed;
        r.SZRETURNSROK = k.returned;
        r.SZDEPOSITSROK = k.term;
        r.SZSHORTDESC = std::string(k.name) + mark(k.placed) + k.term;
        f.add(r);
    }
    const std::pair<const char*, const char*> auctions[] = {
        {"1WA", "1 неделя"}, {"1MA", "1 месяц"}, {"3MA", "3 месяца"}};
    for (const auto& [code, name] : auctions) {
        tqDepositOpKind r;
        r.SZCODE = code;
        r.SZCODENAME = name;
        r.SZDATEATTACT = kP1;
        r.SZRETURNSROK = kAuctionReturn;
        r.SZSHORTDESC = std::string(name) + " (Т+1)";
        a.add(r);
    }
    // The auction list ends with the row of other terms. It has no code of its own and repeats
    // the code and the placement day of the row before it, so a search by code finds that row
    // first and never this one, while the pick list shows it.
    tqDepositOpKind other = a[a.records()];
    other.SZCODENAME = "Иные условия";
    other.SZRETURNSROK =
        "Устанавливаются в информации Банка России об условиях проведения депозитного аукциона";
    other.SZDEPOSITSROK.clear();
    other.SZSHORTDESC.clear();
    a.add(other);
    return 0;
}

} // namespace tq
