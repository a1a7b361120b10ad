// The orders and links the day tree's build leaves in "по Банкам", "по Клиентам" and
// "Поступления/Списания" on a day made in memory with repeated references, confirmations
// twice over or without their payment, equal amounts and account keys that cut to one KEY1,
// held against the same lists put together row by row and sorted stably in the test.
#include "platform/clock.h"
#include "shell/program.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/account_tree.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_tree_rows.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tq {
namespace {

struct TreeOrderRegistered {
    TreeOrderRegistered() {
        assembleUfebsTypes();
        registerUfebsWorkplace();
    }
};
const TreeOrderRegistered treeOrderRegistered;

int32_t orderDay() {
    return dateFromYmd(2026, 3, 5);
}

constexpr const char* kBanks[] = {"044525225", "044525974", "044030653"};

struct OrderDay {
    cUFEBC u;
    OrderDay() {
        u.mInit();
        u.SZBIC = "044525999";
        u.SZCODE = "4525999000";
        u.SZCORRACC = "30101810400000000999";
        u.LDATE = orderDay();
        auto* l206 = u.PQof<gED206>("ED206");
        for (int i = 1; i <= 240; ++i) {
            const bool debit = i % 3 == 0;
            tqED1__ e;
            e.ED_TYPE = 101;
            e.EDNO = i % 97 == 0 ? i - 1 : i; // two payments under one reference
            e.EDDATE = orderDay();
            e.EDAUTHOR = i % 2 ? "4525999000" : "4583001999";
            e.ACCDOCNO = i;
            e.ACCDOCDATE = orderDay();
            e.SUM.v = 100 * (1 + i % 5); // many equal amounts
            e.PAYERBANKBIC = debit ? "044525999" : kBanks[i % 3];
            e.PAYEEBANKBIC = debit ? kBanks[(i / 3) % 3] : "044525999";
            e.PAYERPERSONALACC = "40702810" + std::to_string(100000000000 + i % 11);
            e.PAYEEPERSONALACC = "40817810" + std::to_string(200000000000 + i % 13);
            e.PAYERNAME = "ООО Плательщик " + std::to_string(i % 11);
            e.PAYEENAME = i % 13 == 1 ? "" : "АО Получатель " + std::to_string(i % 13);
            e.PURPOSE = "Оплата " + std::to_string(i);
            e.SYSTEMCODE = i % 4 == 0 ? "01" : i % 4 == 1 ? "02" : "05";
            e.GFILEPOS.ID = 1;
            u.PQED1__->add(e);
            if (i % 17 == 0)
                continue; // no confirmation
            for (int twice = 0; twice < (i % 19 == 0 ? 2 : 1); ++twice) {
                gED206 s;
                s.EDNO = 1000 + i * 2 + twice;
                s.EDDATE = orderDay();
                s.EDAUTHOR = "4583001999";
                s.DC = twice ? (debit ? 2 : 1) : (debit ? 1 : 2);
                s.SUM = e.SUM;
                s.SESSIONID = std::to_string(1 + i % 3);
                s.TRANSDATE = orderDay();
                s.TRANSTIME = 100 + i % 7;
                s.GACCDOC.ACCDOCNO = std::to_string(i);
                s.GACCDOC.ACCDOCDATE = orderDay();
                s.GEDREFID.EDNO = e.EDNO;
                s.GEDREFID.EDDATE = e.EDDATE;
                s.GEDREFID.EDAUTHOR = e.EDAUTHOR.view();
                l206->push_back(s);
            }
        }
        // A confirmation of a payment the day does not hold.
        gED206 s;
        s.EDNO = 9999;
        s.EDDATE = orderDay();
        s.DC = 2;
        s.SUM.v = 500;
        s.GEDREFID.EDNO = 5000;
        s.GEDREFID.EDDATE = orderDay();
        s.GEDREFID.EDAUTHOR = "4583001999";
        l206->push_back(s);
    }
};

using Ref = std::tuple<std::string, int32_t, int32_t>;
Ref refOf(std::string_view author, int32_t date, int32_t no) {
    return {std::string(author), date, no};
}

TEST(DayTreeOrder, BanksClientsAndCreditsDebitsKeepTheirOrderAndLinks) {
    OrderDay d;
    cED_Tree& t = edTree(d.u);
    ASSERT_EQ(t.mBuildTree(), 0);
    const auto& pays = d.u.PQED1__->items();
    const auto& l206 = *d.u.PQof<gED206>("ED206");

    // The first payment (1-based) and the first confirmation of each reference.
    std::map<Ref, std::size_t> firstPay;
    for (std::size_t i = 0; i < pays.size(); ++i)
        firstPay.emplace(refOf(pays[i].EDAUTHOR.view(), pays[i].EDDATE, pays[i].EDNO), i + 1);
    std::map<Ref, const gED206*> first206;
    for (const gED206& s : l206)
        first206.emplace(refOf(s.GEDREFID.EDAUTHOR.view(), s.GEDREFID.EDDATE, s.GEDREFID.EDNO),
                         &s);

    // "по Банкам": the three heads, then per payment with a confirmation its bank node (once
    // per BIC and mode) and its row; sorted stably by mode, BIC, level, credit, debit.
    struct Nop {
        int32_t fnop, lev;
        std::string bic;
        int64_t sumc, sumd;
        int32_t edno, fdc;
    };
    std::vector<Nop> want = {{1, 1, "", 0, 0, 0, 0}, {2, 1, "", 0, 0, 0, 0}, {5, 1, "", 0, 0, 0, 0}};
    std::set<std::pair<std::string, int32_t>> banks;
    for (const tqED1__& e : pays) {
        auto s = first206.find(refOf(e.EDAUTHOR.view(), e.EDDATE, e.EDNO));
        if (s == first206.end())
            continue;
        const int32_t fdc = s->second->DC;
        const std::string bic(fdc == 2 ? e.PAYEEBANKBIC.view() : e.PAYERBANKBIC.view());
        const int32_t fnop = std::stoi(e.SYSTEMCODE.str());
        if (banks.insert({bic, fnop}).second)
            want.push_back({fnop, 2, bic, 0, 0, 0, 0});
        want.push_back({fnop, 3, bic, fdc == 2 ? e.SUM.v : 0, fdc == 1 ? e.SUM.v : 0, e.EDNO, fdc});
    }
    std::stable_sort(want.begin(), want.end(), [](const Nop& a, const Nop& b) {
        return std::tie(a.fnop, a.bic, a.lev, a.sumc, a.sumd) <
               std::tie(b.fnop, b.bic, b.lev, b.sumc, b.sumd);
    });
    ASSERT_EQ(t.PQNOP.records(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const tqNOP& r = t.PQNOP.items()[i];
        const Nop& w = want[i];
        EXPECT_EQ(std::tie(r.FNOP, r.LEV), std::tie(w.fnop, w.lev)) << i;
        EXPECT_EQ(r.BIC.view(), w.bic) << i;
        if (w.lev == 3) {
            EXPECT_EQ(std::tie(r.EDNO, r.FDC, r.SUMC.v, r.SUMD.v),
                      std::tie(w.edno, w.fdc, w.sumc, w.sumd))
                << i;
        }
    }
    // The bank rows' totals are their documents'.
    int64_t docs = 0;
    for (auto it = t.PQNOP.items().rbegin(); it != t.PQNOP.items().rend(); ++it)
        if (it->LEV == 3)
            docs += it->SUMC.v + it->SUMD.v;
        else if (it->LEV == 2) {
            EXPECT_EQ(it->SUMC.v + it->SUMD.v, docs) << it->BIC.view();
            docs = 0;
        }

    // "по Клиентам" against the same rows grouped through an ordered map and sorted stably
    // as whole rows.
    {
        std::vector<tqACC> rows;
        std::map<std::string, std::size_t> nodes;
        for (const tqURow& r : t.PQU.items()) {
            if (std::abs(r.LEVEL) != 3 || trim(r.SZACCCLIENT.view()).empty())
                continue;
            const std::string key = AccountTree::groupKey(trim(r.SZACCCLIENT.view()));
            auto [n, added] = nodes.emplace(key, rows.size());
            if (added) {
                tqACC a;
                a.SZACC = r.SZACCCLIENT.view();
                a.LEVEL = -1;
                a.KEY1 = key;
                a.KEY2 = 1;
                rows.push_back(a);
            }
            tqACC& node = rows[n->second];
            (r.DC == 1 ? node.DEBET : node.CREDIT).v += r.DC == 1 || r.DC == 2 ? r.RSUM.v : 0;
            if (node.SZCLIENNAME.empty())
                node.SZCLIENNAME = r.SZNAMECLIENT.view();
            tqACC a;
            a.SZACC = r.SZACCCA.view();
            a.LEVEL = 2;
            a.EDNO = r.EDNO;
            (r.DC == 1 ? a.DEBET : a.CREDIT).v = r.DC == 1 || r.DC == 2 ? r.RSUM.v : 0;
            a.KEY1 = key;
            a.KEY2 = 2;
            rows.push_back(a);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const tqACC& a, const tqACC& b) {
            return std::make_tuple(a.KEY1.view(), a.KEY2, a.DEBET.v, a.CREDIT.v) <
                   std::make_tuple(b.KEY1.view(), b.KEY2, b.DEBET.v, b.CREDIT.v);
        });
        ASSERT_EQ(t.PQACC.records(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const tqACC& got = t.PQACC.items()[i];
            EXPECT_EQ(std::tie(got.LEVEL, got.EDNO, got.DEBET.v, got.CREDIT.v, got.KEY2),
                      std::tie(rows[i].LEVEL, rows[i].EDNO, rows[i].DEBET.v, rows[i].CREDIT.v,
                               rows[i].KEY2))
                << i;
            EXPECT_EQ(got.SZACC.view(), rows[i].SZACC.view()) << i;
            EXPECT_EQ(got.KEY1.view(), rows[i].KEY1.view()) << i;
            if (got.LEVEL == -1) {
                EXPECT_EQ(got.SZCLIENNAME.view(), rows[i].SZCLIENNAME.view()) << i;
            }
        }
    }

    // "Поступления/Списания": each document row points at the first payment of its reference.
    std::size_t linked = 0;
    for (const SvList::Entry& r : t.PQSV.entries()) {
        if (r.group)
            continue;
        auto p = firstPay.find(refOf(r.EDAUTHOR.view(), r.EDDATE, r.EDNO));
        EXPECT_EQ(static_cast<std::size_t>(r.EDPTR), p == firstPay.end() ? 0 : p->second)
            << r.EDNO;
        linked += r.EDPTR != 0;
    }
    EXPECT_GT(linked, 200u);
    // The tree's documents carry the payment each confirms.
    for (const tqURow& r : t.PQU.items())
        if (r.ULEVEL == 3 && r.EDPTR) {
            const tqED1__& e = pays[static_cast<std::size_t>(r.EDPTR) - 1];
            EXPECT_EQ(std::tie(r.EDNO, r.EDDATE), std::tie(e.EDNO, e.EDDATE));
            EXPECT_EQ(r.EDAUTHOR.view(), e.EDAUTHOR.view());
        }
}

// The client summary over rows with equal amounts, a direction it does not know, names
// missing on an account's first rows and two accounts longer than a row holds (cut to one).
TEST(DayTreeOrder, ClientSummaryOfEqualAmountsAndLateNames) {
    std::vector<tqURow> pqu;
    auto row = [&](std::string acc, int32_t dc, int64_t sum, std::string name, int32_t no) {
        tqURow r;
        r.LEVEL = 3;
        r.SZACCCLIENT = acc;
        r.DC = dc;
        r.RSUM.v = sum;
        r.SZNAMECLIENT = name;
        r.SZACCCA = "CA" + std::to_string(no);
        r.EDNO = no;
        pqu.push_back(r);
    };
    const std::string longA(34, '4'), longB = std::string(33, '4') + "5";
    row(longB, 1, 500, "", 1);
    row(longA, 2, 500, "Первый", 2);
    row(longB, 1, 500, "Второй", 3);
    row(longA, 1, 200, "", 4);
    row("40702810500000000001", 2, 100, "", 5);
    row("40702810500000000001", 2, 100, "Третий", 6);
    row("40702810500000000001", 0, 100, "Иной", 7);
    Queue<tqACC> acc;
    ASSERT_EQ(AccountTree::buildFrom(pqu, acc), 0);
    std::vector<std::string> shown;
    for (const tqACC& a : acc)
        shown.push_back(std::to_string(a.LEVEL) + " " + std::to_string(a.EDNO) + " " +
                        a.DEBET.text() + "/" + a.CREDIT.text() + " " + a.SZCLIENNAME.str());
    // The nodes by key, each with its documents by amount, equal amounts in the order met;
    // a node's name is the first one its rows give.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "-1 0 0.00/2.00 Третий",
                         "2 7 0.00/0.00 ",
                         "2 5 0.00/1.00 ",
                         "2 6 0.00/1.00 ",
                         "-1 0 12.00/5.00 Первый",
                         "2 2 0.00/5.00 ",
                         "2 4 2.00/0.00 ",
                         "2 1 5.00/0.00 ",
                         "2 3 5.00/0.00 ",
                     }))
        << ::testing::PrintToString(shown);
}

// A reference key holds its author's first 16 bytes: keys over texts in other buffers meet,
// authors that differ only past those bytes, or only in length, stay apart.
TEST(DayTreeOrder, ReferenceKeysMeetByTheirWholeAuthor) {
    const std::string a = "4525999000", a2 = a;
    const std::string longA = "12345678901234567890", longB = "12345678901234567899";
    const std::string shortA = "4525999", padded = "  4525999000 ";
    std::unordered_map<wp::RefKey, int, wp::RefKeyHash> m;
    m.emplace(wp::RefKey(a, 1, 2), 1);
    m.emplace(wp::RefKey(longA, 1, 2), 2);
    m.emplace(wp::RefKey(shortA, 1, 2), 3);
    m.emplace(wp::RefKey(a, 1, 3), 4);
    m.emplace(wp::RefKey(a, 2, 2), 5);
    EXPECT_EQ(m.size(), 5u);
    EXPECT_EQ(m.at(wp::RefKey(a2, 1, 2)), 1);
    EXPECT_EQ(m.at(wp::refKeyOf(padded, 1, 2)), 1); // trimmed, as the day's keys are
    EXPECT_EQ(m.count(wp::RefKey(longB, 1, 2)), 0u);
    EXPECT_EQ(m.at(wp::RefKey(std::string(longA), 1, 2)), 2);
    EXPECT_EQ(m.count(wp::RefKey(std::string_view("4525999000\0", 11), 1, 2)), 0u);
    EXPECT_EQ(m.at(wp::RefKey(std::string_view("4525999000\0", 10), 1, 2)), 1);
}


// A received urgent payment's mark tells how the answer (ED244, second format) to its request
// "00" went: "09" adds "+", "19" adds "-"; an answer to another request, or a payment the bank's
// client makes, keeps the plain mark.
TEST(DayTreeOrder, UrgentPaymentsReceivedShowTheAnswerToTheirRequest) {
    OrderDay d;
    auto* answers = d.u.PQof<gED244_v2>("ED244_V2");
    ASSERT_NE(answers, nullptr);
    // (payment number, its author, request code, answer code, mark of the payment's row)
    struct Case {
        int32_t no;
        const char* author;
        const char* request;
        const char* answer;
        const char* mark;
    } const cases[] = {
        {2, "4583001999", "00", "09", "Сроч+"}, {7, "4525999000", "00", "19", "Сроч-"},
        {10, "4583001999", "01", "09", "Сроч"}, {14, "4583001999", "00", "01", "Сроч"},
        {3, "4525999000", "00", "09", "Сроч"}, // the client pays: no answer to show
    };
    for (const Case& c : cases) {
        gED244_v2 a;
        a.GORIGINALEPD.EDNO = c.no;
        a.GORIGINALEPD.EDDATE = orderDay();
        a.GORIGINALEPD.EDAUTHOR = c.author;
        a.EDDEFINEREQUESTCODE = c.request;
        a.EDDEFINEANSWERCODE = c.answer;
        answers->push_back(a);
    }
    // An answer to another payment of the same number decides nothing.
    gED244_v2 other;
    other.GORIGINALEPD.EDNO = 2;
    other.GORIGINALEPD.EDDATE = orderDay();
    other.GORIGINALEPD.EDAUTHOR = "4525999000";
    other.EDDEFINEREQUESTCODE = "00";
    other.EDDEFINEANSWERCODE = "19";
    answers->insert(answers->begin(), other);

    cED_Tree& t = edTree(d.u);
    ASSERT_EQ(t.mBuildTree(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        int rows = 0;
        for (const tqURow& r : t.PQU)
            if (std::abs(r.LEVEL) == 3 && r.EDNO == c.no && r.EDAUTHOR.view() == c.author) {
                EXPECT_EQ(r.SZSYSTEMCODE.str(), c.mark);
                ++rows;
            }
        EXPECT_GT(rows, 0);
    }
    // The incoming side's row of the same payment.
    const std::size_t pos = d.u.PQED1__->findIf([](const tqED1__& e) {
        return e.EDNO == 2 && e.EDAUTHOR.view() == "4583001999";
    });
    ASSERT_NE(pos, 0u);
    tqTreeRow row;
    row.DC = 2;
    row.EDNO = 2;
    row.EDDATE = orderDay();
    row.EDAUTHOR = "4583001999";
    DayTreeRows::mSetTreeRowED1xx(d.u, pos, row);
    EXPECT_EQ(row.SZSYSTEMCODE.str(), "Сроч+");
}


// A payment packet's system code is the one of the bank's own packets only: sent by the bank
// or addressed to it.
TEST(DayTreeOrder, PacketSystemCodeOfTheBanksOwnPackets) {
    cUFEBC u;
    u.mInit();
    u.SZCODE = "4525999000";
    const struct {
        int32_t no;
        const char *author, *receiver, *code, *found;
    } cases[] = {
        {1, "4525999000", "4583001999", "01", "01"},
        {2, "4583001999", "4525999000", "05", "05"},
        {3, "4583001999", "", "02", ""},
        {4, "4583001999", "4525000000", "02", ""},
    };
    for (const auto& c : cases) {
        gPacket p;
        p.ED_TYPE = "PacketEPD";
        p.EDNO = c.no;
        p.EDDATE = orderDay();
        p.EDAUTHOR = c.author;
        p.EDRECEIVER = c.receiver;
        p.SYSTEMCODE = c.code;
        u.PQPEPD->add(p);
    }
    for (const auto& c : cases) {
        gEDRef ref;
        ref.EDNO = c.no;
        ref.EDDATE = orderDay();
        ref.EDAUTHOR = c.author;
        EXPECT_EQ(edTree(u).mGetPacketEPDSystemCode(ref), c.found) << c.no;
    }
}

} // namespace
} // namespace tq
