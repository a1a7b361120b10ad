// A customs form of the journal with its steps (sort number, kind, first parameter), for the
// tests of the forms that work in their own window.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"

#include <string>
#include <tuple>
#include <vector>

namespace tq::test {

inline int32_t addCustomsForm(cEXD& exd, int32_t type, const std::string& folder, int32_t flag,
                              const std::vector<std::tuple<int, int, std::string>>& steps) {
    ZN_EXDList f;
    f.szName = "Форма " + std::to_string(type);
    f.lType = type;
    f.lFlag = flag;
    f.szFN = folder;
    std::string err;
    const int32_t id = exd.journal().mAdd_EXDList(f, err);
    Queue<ZN_EXDStep> q;
    for (const auto& [sort, kind, p1] : steps) {
        ZN_EXDStep s;
        s.ID_List = id;
        s.lSort = sort;
        s.lStep = kind;
        s.szParam1 = p1;
        s.lStatus = 1;
        q.add(s);
    }
    exd.journal().mAddStepsFromQueue(q);
    return id;
}

} // namespace tq::test
