// An account-message form (type 6) of the module tests: it lists dir/req/*.xml, writes its
// transport files into dir/out311 and keeps its archive under dir/arh.
#pragma once

#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "regulators/form_tabs_fixture.h"

namespace tq::test {

inline int32_t addAccountsForm(FormTabsTest& t, std::string_view name = "Форма") {
    ZN_EXDStep list, out;
    list.lStep = 31;
    list.szParam1 = "*.xml";
    list.lStatus = 1;
    out.lStep = 32;
    out.szParam1 = t.win(t.dir / "out311");
    out.lStatus = 1;
    const int32_t form = t.addForm(6, "311", "311", {list, out}, name);
    ZN_EXDList f;
    t.exd->journal().mGet_EXDList_rec(f, form);
    f.szFN = t.win(t.dir / "req");
    std::string error;
    t.exd->journal().mPut_EXDList(f, error);
    t.exd->SZFNSSAVEPATH = t.win(t.dir / "arh") + "\\";
    return form;
}

} // namespace tq::test
