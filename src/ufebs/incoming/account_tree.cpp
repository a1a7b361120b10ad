/*
 * Makes the account grouping keys and runs the shared tree builder over the day tree's own rows.
 */
#include "ufebs/incoming/account_tree.h"

#include "platform/text_trim.h"
#include "ufebs/incoming/day_tree_rows.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <unordered_map>

namespace tq {

std::string AccountTree::groupKey(std::string_view account) {
    std::string k;
    groupKeyInto(account, k);
    return k;
}

// For example, 40702810500000000001 becomes 407028100000000000015; an account under nine
// characters stays unchanged.
void AccountTree::groupKeyInto(std::string_view account, std::string& out) {
    out.assign(account);
    if (out.size() < 9)
        return;
    const char control = out[8];
    out[8] = '0';
    out += control;
}

int AccountTree::mBuildAccountTree(const std::vector<tqTreeRow>& pqu, Queue<tqACC>& pqacc) {
    return buildFrom(pqu, pqacc);
}

} // namespace tq
