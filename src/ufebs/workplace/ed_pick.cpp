#include "ufebs/workplace/ed_pick.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/workplace_text.h"

#include <vector>

namespace tq {

namespace {

// The registered type a day's messages of a kind are read with: ED243 of days from 1 July
// 2013 in the second version, earlier ones in the first (the other when only one is there).
const EdType* typeOf(std::string_view type, int32_t date) {
    if (type != "ED243")
        return edRegistry().find(type);
    const bool v2 = date >= dateFromYmd(2013, 7, 1);
    const EdType* t = edRegistry().find(v2 ? "ED243_V2" : "ED243");
    return t ? t : edRegistry().find(v2 ? "ED243" : "ED243_V2");
}

using wp::field;

// The day object of a date: the loaded day or an instance loaded before (nullptr none).
std::shared_ptr<cUFEBC> dayOf(cUFEBC& u, int32_t date, cUFEBC*& plain) {
    plain = nullptr;
    if (date == u.LDATE) {
        plain = &u;
        return {};
    }
    auto d = DayInstances(u).loaded(date);
    plain = d.get();
    return d;
}

const void* recordOf(cUFEBC& day, const EdType& t, const gEDRef& key) {
    EdDayList* l = day.PQ(t.name);
    if (!l)
        return nullptr;
    for (std::size_t i = 1; i <= l->records(); ++i) {
        const void* rec = l->at(i);
        if (edNo(t, rec) == key.EDNO && edDate(t, rec) == key.EDDATE &&
            edAuthor(t, rec) == key.EDAUTHOR.view())
            return rec;
    }
    return nullptr;
}

std::string describe(std::string_view type, const EdType& t, const void* rec) {
    auto join = [](std::initializer_list<std::string> parts) {
        std::string s;
        for (const std::string& p : parts)
            if (!p.empty())
                s += (s.empty() ? "" : " ") + p;
        return s;
    };
    if (type == "ED243")
        return join({field(t, rec, "SZOPER"), field(t, rec, "SZBANK"),
                     field(t, rec, "EDDEFINEREQUESTCODE"), field(t, rec, "SZEDDEFINEREQUESTCODE")});
    if (type == "ED275")
        return join({field(t, rec, "SZTRANSKIND"), field(t, rec, "SUM")});
    return {};
}

} // namespace

bool EdPick2xx::known(std::string_view type) {
    return type == "ED243" || type == "ED213" || type == "ED275";
}

int EdPick2xx::search(cUFEBC& u, std::string_view type, const EdPickFilter& f,
                      Queue<tqEdPickRow>& out) {
    out.free();
    std::vector<tqEDDay> index;
    const int r = DayIndex(u).mLoadDayIndex(f.date, index);
    if (r != 0)
        return r;
    cUFEBC* day = nullptr;
    const auto keep = dayOf(u, f.date, day);
    const EdType* t = typeOf(type, f.date);
    std::string typeDesc;
    if (u.PQEDTYPE)
        for (const tqEDType& e : *u.PQEDTYPE)
            if (e.SZTYPE.view() == type)
                typeDesc = e.SZNAME.str();
    for (const tqEDDay& e : index) {
        if (e.SZTYPE.view() != type)
            continue;
        if (f.onlyIncoming && e.EDAUTHOR.view() == u.SZCODE.view())
            continue;
        if (f.byNo && e.EDNO != f.no)
            continue;
        if (f.byAuthor && e.EDAUTHOR.view() != f.author)
            continue;
        tqEdPickRow row;
        row.SZTYPE = e.SZTYPE;
        row.SZTYPEDESC = typeDesc;
        row.EDNO = e.EDNO;
        row.EDDATE = e.EDDATE;
        row.EDAUTHOR = e.EDAUTHOR;
        row.SZFN = e.GFILEPOS.SZFN;
        gEDRef key;
        key.EDNO = e.EDNO;
        key.EDDATE = e.EDDATE;
        key.EDAUTHOR = e.EDAUTHOR;
        if (t && day)
            if (const void* rec = recordOf(*day, *t, key))
                row.SZDESC = describe(type, *t, rec);
        out.add(row);
    }
    return 0;
}

bool EdPick2xx::details(cUFEBC& u, std::string_view type, const gEDRef& key, gEDRef* second,
                        std::string* code) {
    cUFEBC* day = nullptr;
    const auto keep = dayOf(u, key.EDDATE, day);
    const EdType* t = typeOf(type, key.EDDATE);
    const void* rec = t && day ? recordOf(*day, *t, key) : nullptr;
    if (!rec)
        return false;
    const char* group = type == "ED243" ? "GORIGINALEPD" : type == "ED275" ? "GEDREFID" : nullptr;
    if (second && group) {
        const std::string g(group);
        second->EDNO = wp::whole(field(*t, rec, g + "/EDNO"));
        second->EDDATE = wp::whole(field(*t, rec, g + "/EDDATE"));
        second->EDAUTHOR = field(*t, rec, g + "/EDAUTHOR");
    }
    if (code && type == "ED243")
        *code = field(*t, rec, "EDDEFINEREQUESTCODE");
    return true;
}

} // namespace tq
