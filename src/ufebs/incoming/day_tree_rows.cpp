#include "ufebs/incoming/day_tree_rows.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"

#include <algorithm>
#include <tuple>

namespace tq {

int DayTreeRows::mSetTreeRowDC(tqTreeRow& row, int style) {
    std::fill(std::begin(row.LSTYLE), std::end(row.LSTYLE), style);
    return 0;
}

int DayTreeRows::mSetTreeRowED1xx(cUFEBC& u, std::size_t position, tqTreeRow& row) {
    const tqED1__* e = u.PQED1__->get(position);
    if (!e)
        return 0;
    if (row.DC == 2) {
        row.SZACCCLIENT = e->PAYEEPERSONALACC.view();
        row.SZNAMECLIENT = e->PAYEENAME.view();
        row.SZNAMECA = e->PAYERNAME.view();
        row.SZACCCA = e->PAYERPERSONALACC.view();
        row.SZBICCA = e->PAYERBANKBIC.view();
        row.SZCORRCA = e->PAYERBANKCORRESPACC.view();
    } else if (row.DC == 1) {
        row.SZACCCLIENT = e->PAYERPERSONALACC.view();
        row.SZNAMECLIENT = e->PAYERNAME.view();
        row.SZNAMECA = e->PAYEENAME.view();
        row.SZACCCA = e->PAYEEPERSONALACC.view();
        row.SZBICCA = e->PAYEEBANKBIC.view();
        row.SZCORRCA = e->PAYEEBANKCORRESPACC.view();
    }
    row.SZDEST = e->PURPOSE.view();
    row.SZTRIP = e->SZTRIP.view();
    row.EDTYPE = e->ED_TYPE;
    row.GPEPD_REF = e->GPARENT_REF;
    row.EDPTR = static_cast<int32_t>(position);
    row.SYSTEMCODE = e->SYSTEMCODE.view();
    const std::string_view code = e->SYSTEMCODE.view();
    if (code == "01")
        row.SZSYSTEMCODE = "Ноп";
    else if (code == "02")
        row.SZSYSTEMCODE.clear();
    else if (code == "05") {
        row.SZSYSTEMCODE = "Сроч";
        if (row.DC == 2)
            mSetTreeRowUrgentMark(u, row);
    } else
        row.SZSYSTEMCODE = "? " + std::string(code);
    return 0;
}

std::string DayTreeRows::urgentAnswerMark(cUFEBC& u, std::string_view author, int32_t date,
                                          int32_t no) {
    const EdType* t = edRegistry().find("ED244_V2");
    EdDayList* answers = u.PQ("ED244_V2");
    if (!t || !t->table || !answers)
        return {};
    for (std::size_t i = 1; i <= answers->records(); ++i) {
        const void* rec = answers->at(i);
        auto value = [&](std::string_view path) { return edValueText(*t->table, rec, path); };
        if (edParseWhole(value("GORIGINALEPD/EDNO")) != no ||
            edParseWhole(value("GORIGINALEPD/EDDATE")) != date ||
            value("GORIGINALEPD/EDAUTHOR") != author || value("EDDEFINEREQUESTCODE") != "00")
            continue;
        // The first answer to the payment's request decides.
        const std::string code = value("EDDEFINEANSWERCODE");
        return code == "09" ? "+" : code == "19" ? "-" : "";
    }
    return {};
}

void DayTreeRows::mSetTreeRowUrgentMark(cUFEBC& u, tqTreeRow& row) {
    row.SZSYSTEMCODE = row.SZSYSTEMCODE.str() +
                       urgentAnswerMark(u, row.EDAUTHOR.view(), row.EDDATE, row.EDNO);
}

int DayTreeRows::mAddTreeRow(std::vector<tqTreeRow>& tree, tqTreeRow row) {
    row.ULEVEL = row.LEVEL < 0 ? -row.LEVEL : row.LEVEL;
    auto before = [](const tqTreeRow& a, const tqTreeRow& b) {
        return std::make_tuple(a.STAT, a.LSESSIONID, a.ULEVEL, -a.RSUM.v) <
               std::make_tuple(b.STAT, b.LSESSIONID, b.ULEVEL, -b.RSUM.v);
    };
    tree.insert(std::upper_bound(tree.begin(), tree.end(), row, before), row);
    return 0;
}

int DayTreeRows::mAddRejectedBranch(cUFEBC& u, std::vector<tqTreeRow>& tree,
                                    std::vector<std::pair<int32_t, std::string>>& keys) {
    auto* l201 = u.PQof<gED201>("ED201");
    auto* l205 = u.PQof<gED205>("ED205");
    if (!l201)
        return 0;
    std::vector<std::tuple<std::string, int32_t, int32_t>> handled;
    auto has = [&](int32_t stat, const std::string& run) {
        return std::find(keys.begin(), keys.end(), std::make_pair(stat, run)) != keys.end();
    };
    for (const gED201& a : *l201) {
        const auto key =
            std::make_tuple(a.GEDREFID.EDAUTHOR.str(), a.GEDREFID.EDDATE, a.GEDREFID.EDNO);
        if (std::find(handled.begin(), handled.end(), key) != handled.end())
            continue;
        const std::size_t pos = u.PQED1__->findIf([&](const tqED1__& e) {
            return e.EDAUTHOR.view() == a.GEDREFID.EDAUTHOR.view() &&
                   e.EDDATE == a.GEDREFID.EDDATE && e.EDNO == a.GEDREFID.EDNO;
        });
        if (!pos)
            continue;
        handled.push_back(key);
        tqED1__& pay = (*u.PQED1__)[pos];
        int32_t run = 0;
        if (pay.GFILEPOS.ID && l205)
            for (const gPacket& p : *u.PQPEPD) {
                if (p.GFILEPOS.ID != pay.GFILEPOS.ID)
                    continue;
                for (const gED205& s : *l205)
                    if (s.GEDREFID.EDNO == p.EDNO && s.GEDREFID.EDDATE == p.EDDATE &&
                        s.GEDREFID.EDAUTHOR.view() == p.EDAUTHOR.view()) {
                        run = s.SESSIONID;
                        break;
                    }
                if (run)
                    break;
            }
        if (!run) {
            std::string r;
            DayServices::mGetED205Status(u, pay.EDAUTHOR.view(), pay.EDDATE, r, pay.EDNO);
            run = r.empty() ? 0 : std::stoi(r);
        }
        if (!has(14, "")) {
            keys.emplace_back(14, "");
            tqTreeRow b;
            b.STR = "Отбракованный ";
            b.LEVEL = 1;
            b.STAT = 14;
            mSetTreeRowDC(b, 14);
            mAddTreeRow(tree, b);
        }
        const std::string runText = std::to_string(run).substr(0, 3);
        if (!has(14, runText)) {
            keys.emplace_back(14, runText);
            tqTreeRow r;
            r.STR = "Рейс " + std::to_string(run);
            r.LEVEL = -2;
            r.LSESSIONID = run;
            r.STAT = 14;
            mSetTreeRowDC(r, 14);
            mAddTreeRow(tree, r);
        }
        pay.ERRORDIAGNOSTIC = a.ANNOTATION.view();
        tqTreeRow row;
        row.LSESSIONID = run;
        row.STAT = 14;
        row.DC = 1;
        row.STR = std::to_string(pay.ACCDOCNO);
        row.LEVEL = 3;
        row.EDNO = a.GEDREFID.EDNO;
        row.EDDATE = a.GEDREFID.EDDATE;
        row.EDAUTHOR = a.GEDREFID.EDAUTHOR.view();
        row.RSUM = pay.SUM;
        row.LDATE = pay.ACCDOCDATE;
        row.ERRORDIAGNOSTIC = a.ERRORDIAGNOSTIC.view();
        mSetTreeRowED1xx(u, pos, row);
        mSetTreeRowDC(row, 14);
        mAddTreeRow(tree, row);
    }
    return 0;
}

} // namespace tq
