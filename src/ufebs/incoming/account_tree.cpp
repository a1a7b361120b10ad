#include "ufebs/incoming/account_tree.h"

#include "platform/text_trim.h"
#include "ufebs/incoming/day_tree_rows.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace tq {

std::string AccountTree::groupKey(std::string_view account) {
    std::string k(account);
    if (k.size() < 9)
        return k;
    const char control = k[8];
    k[8] = '0';
    return k + control;
}

int AccountTree::mBuildAccountTree(const std::vector<tqTreeRow>& pqu, Queue<tqACC>& pqacc) {
    pqacc.free();
    std::vector<tqACC> rows;
    for (const tqTreeRow& u : pqu) {
        if (std::abs(u.LEVEL) != 3 || trim(u.SZACCCLIENT.view()).empty())
            continue;
        const std::string key = groupKey(trim(u.SZACCCLIENT.view()));
        auto node = std::find_if(rows.begin(), rows.end(), [&](const tqACC& a) {
            return a.KEY1.view() == key && a.KEY2 == 1;
        });
        if (node == rows.end()) {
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
    std::stable_sort(rows.begin(), rows.end(), [](const tqACC& a, const tqACC& b) {
        return std::make_tuple(a.KEY1.view(), a.KEY2, a.DEBET.v, a.CREDIT.v) <
               std::make_tuple(b.KEY1.view(), b.KEY2, b.DEBET.v, b.CREDIT.v);
    });
    for (const tqACC& r : rows)
        pqacc.add(r);
    return 0;
}

} // namespace tq
