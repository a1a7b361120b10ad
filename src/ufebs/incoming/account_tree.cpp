#include "ufebs/incoming/account_tree.h"

#include "platform/text_trim.h"
#include "ufebs/incoming/day_tree_rows.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <unordered_map>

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
    return buildFrom(pqu, pqacc);
}

} // namespace tq
