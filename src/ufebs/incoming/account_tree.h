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
    // The same into `out` (its room reused).
    static void groupKeyInto(std::string_view account, std::string& out);
};

template <class Row> int AccountTree::buildFrom(const std::vector<Row>& pqu, Queue<tqACC>& pqacc) {
    pqacc.free();
    // The rows are large: their order (KEY1, KEY2, DEBET, CREDIT, stable) is worked out on small
    // keys, then each row is made once in its place.
    struct Node {
        std::size_t firstRow = 0; // the row that opened the node (its account)
        std::size_t nameRow = SIZE_MAX; // the first row with the client's name
        int64_t debit = 0, credit = 0;
        cstring<31> key1;
    };
    struct Entry {
        uint32_t rank = 0; // the place of KEY1 among the day's keys
        uint32_t key2 = 0;
        int64_t debit = 0, credit = 0;
        uint32_t seq = 0; // the place the row took as it was met
        uint32_t node = 0;
        uint32_t of = 0; // the tree row of a detail
    };
    std::vector<Node> nodes;
    std::vector<Entry> entries;
    std::unordered_map<std::string, uint32_t> byKey;
    std::string key;
    for (std::size_t i = 0; i < pqu.size(); ++i) {
        const Row& u = pqu[i];
        if (std::abs(u.LEVEL) != 3)
            continue;
        const std::string_view account = trim(u.SZACCCLIENT.view());
        if (account.empty())
            continue;
        groupKeyInto(account, key);
        // The account's node by its key: a day of many payments is not searched row by row.
        auto [at, added] = byKey.try_emplace(key, static_cast<uint32_t>(nodes.size()));
        const uint32_t n = at->second;
        if (added) {
            Node node;
            node.firstRow = i;
            node.key1 = key;
            nodes.push_back(node);
            Entry e;
            e.key2 = 1;
            e.seq = static_cast<uint32_t>(entries.size());
            e.node = n;
            entries.push_back(e);
        }
        Node& node = nodes[n];
        Entry d;
        d.key2 = 2;
        d.seq = static_cast<uint32_t>(entries.size());
        d.node = n;
        d.of = static_cast<uint32_t>(i);
        if (u.DC == 1)
            node.debit += u.RSUM.v, d.debit = u.RSUM.v;
        else if (u.DC == 2)
            node.credit += u.RSUM.v, d.credit = u.RSUM.v;
        if (node.nameRow == SIZE_MAX && !u.SZNAMECLIENT.view().empty())
            node.nameRow = i;
        entries.push_back(d);
    }
    // KEY1 ranks: nodes whose keys cut to one KEY1 share it, as the texts compare.
    {
        std::vector<uint32_t> byText(nodes.size());
        for (uint32_t i = 0; i < byText.size(); ++i)
            byText[i] = i;
        std::sort(byText.begin(), byText.end(), [&](uint32_t a, uint32_t b) {
            return nodes[a].key1.view() < nodes[b].key1.view();
        });
        std::vector<uint32_t> rank(nodes.size(), 0);
        for (std::size_t i = 0, r = 0; i < byText.size(); ++i) {
            if (i && nodes[byText[i - 1]].key1.view() != nodes[byText[i]].key1.view())
                ++r;
            rank[byText[i]] = static_cast<uint32_t>(r);
        }
        for (Entry& e : entries) {
            e.rank = rank[e.node];
            if (e.key2 == 1)
                e.debit = nodes[e.node].debit, e.credit = nodes[e.node].credit;
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.rank, a.key2, a.debit, a.credit, a.seq) <
               std::tie(b.rank, b.key2, b.debit, b.credit, b.seq);
    });
    std::vector<tqACC>& rows = pqacc.items();
    rows.reserve(entries.size());
    for (const Entry& e : entries) {
        tqACC& r = rows.emplace_back();
        if (e.key2 == 1) {
            const Node& node = nodes[e.node];
            r.SZACC = pqu[node.firstRow].SZACCCLIENT.view();
            r.LEVEL = -1;
            r.LSTYLE1 = r.LSTYLE2 = r.LSTYLE3 = r.LSTYLE4 = r.LSTYLE5 = r.LSTYLE6 = 1;
            r.DEBET.v = node.debit;
            r.CREDIT.v = node.credit;
            if (node.nameRow != SIZE_MAX)
                r.SZCLIENNAME = pqu[node.nameRow].SZNAMECLIENT.view();
            r.KEY1 = node.key1.view();
            r.KEY2 = 1;
            continue;
        }
        const Row& u = pqu[e.of];
        r.SZACC = u.SZACCCA.view();
        r.LEVEL = 2;
        r.SZCLIENNAME = u.SZNAMECA.view();
        r.SZDEST = u.SZDEST.view();
        r.SZTRIP = u.SZTRIP.view();
        r.EDNO = u.EDNO;
        r.EDDATE = u.EDDATE;
        r.EDAUTHOR = u.EDAUTHOR.view();
        r.DEBET.v = e.debit;
        r.CREDIT.v = e.credit;
        r.KEY1 = nodes[e.node].key1.view();
        // Detail rows sort after their node (key 1) and keep the tree's order among themselves
        // for equal amounts.
        r.KEY2 = 2;
    }
    return 0;
}

} // namespace tq
