// AccountTree: the account summary of the day tree (PQACC): one node per client account with
// the day's debit and credit, and below it one row per payment with the counterparty.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/text_trim.h"
#include "ufebs/core/ufebs_blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tq {

struct tqTreeRow;

struct tqACC {
    cstring<31> SZACC;
    int32_t LEVEL = 0; // the tree level; negative for a collapsed node
    int32_t LSTYLE1 = 0;
    edsum DEBET;
    int32_t LSTYLE2 = 0;
    edsum CREDIT;
    int32_t LSTYLE3 = 0;
    cstring<255> SZCLIENNAME;
    int32_t LSTYLE5 = 0;
    cstring<31> SZTRIP;
    int32_t LSTYLE4 = 0;
    cstring<255> SZDEST; // purpose of payment
    int32_t LSTYLE6 = 0;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<31> KEY1;
    int32_t KEY2 = 0;
    int32_t ID_CLIENT = 0;
};
TQ_RECORD(tqACC, TQ_FIELD(SZACC), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE1), TQ_FIELD(DEBET),
          TQ_FIELD(LSTYLE2), TQ_FIELD(CREDIT), TQ_FIELD(LSTYLE3), TQ_FIELD(SZCLIENNAME),
          TQ_FIELD(LSTYLE5), TQ_FIELD(SZTRIP), TQ_FIELD(LSTYLE4), TQ_FIELD(SZDEST),
          TQ_FIELD(LSTYLE6), TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date),
          TQ_FIELD(EDAUTHOR), TQ_FIELD(KEY1), TQ_FIELD(KEY2), TQ_FIELD(ID_CLIENT))

class AccountTree {
public:
    // cUFEBC.mBuildAccountTree: PQACC rebuilt from the day tree's rows (single payments at
    // level 3 with a client account), sorted by KEY1, KEY2, DEBET, CREDIT. 0.
    static int mBuildAccountTree(const std::vector<tqTreeRow>& pqu, Queue<tqACC>& pqacc);
    // The same over any row type with the tree row's fields (the workplace's own rows).
    template <class Row> static int buildFrom(const std::vector<Row>& pqu, Queue<tqACC>& pqacc);
    // The grouping key of a client account: its control key (9th character) replaced by "0",
    // followed by that character.
    static std::string groupKey(std::string_view account);
};

template <class Row> int AccountTree::buildFrom(const std::vector<Row>& pqu, Queue<tqACC>& pqacc) {
    pqacc.free();
    std::vector<tqACC> rows;
    std::unordered_map<std::string, std::size_t> nodes;
    for (const Row& u : pqu) {
        if (std::abs(u.LEVEL) != 3 || trim(u.SZACCCLIENT.view()).empty())
            continue;
        const std::string key = groupKey(trim(u.SZACCCLIENT.view()));
        // The account's node by its key: a day of many payments is not searched row by row.
        auto found = nodes.find(key);
        auto node =
            found == nodes.end() ? rows.end() : rows.begin() + static_cast<long>(found->second);
        if (node == rows.end()) {
            nodes.emplace(key, rows.size());
            tqACC n;
            n.SZACC = u.SZACCCLIENT.view();
            n.LEVEL = -1;
            n.LSTYLE1 = n.LSTYLE2 = n.LSTYLE3 = n.LSTYLE4 = n.LSTYLE5 = n.LSTYLE6 = 1;
            n.KEY1 = key;
            n.KEY2 = 1;
            rows.push_back(n);
            node = rows.end() - 1;
        }
        if (u.DC == 1)
            node->DEBET.v += u.RSUM.v;
        else if (u.DC == 2)
            node->CREDIT.v += u.RSUM.v;
        if (node->SZCLIENNAME.empty())
            node->SZCLIENNAME = u.SZNAMECLIENT.view();

        tqACC d;
        d.SZACC = u.SZACCCA.view();
        d.LEVEL = 2;
        d.SZCLIENNAME = u.SZNAMECA.view();
        d.SZDEST = u.SZDEST.view();
        d.SZTRIP = u.SZTRIP.view();
        d.EDNO = u.EDNO;
        d.EDDATE = u.EDDATE;
        d.EDAUTHOR = u.EDAUTHOR.view();
        if (u.DC == 1)
            d.DEBET = u.RSUM;
        else if (u.DC == 2)
            d.CREDIT = u.RSUM;
        d.KEY1 = key;
        // Detail rows sort after their node (key 1) and keep the tree's order among themselves
        // for equal amounts.
        d.KEY2 = 2;
        rows.push_back(d);
    }
    stableSortRows(rows, [](const tqACC& a, const tqACC& b) {
        return std::make_tuple(a.KEY1.view(), a.KEY2, a.DEBET.v, a.CREDIT.v) <
               std::make_tuple(b.KEY1.view(), b.KEY2, b.DEBET.v, b.CREDIT.v);
    });
    for (const tqACC& r : rows)
        pqacc.add(r);
    return 0;
}

} // namespace tq
