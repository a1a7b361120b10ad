#include "ufebs/workplace/ed_pick.h"

#include "common/tqxml.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/day_base.h"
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

// The message of an index entry: the record of the day object of its date when that day is
// in memory, else read from the entry's file (its element of the type with the entry's key).
EdAny messageOf(cUFEBC& u, cUFEBC* day, std::string_view type, const EdType& t,
                const gEDRef& key, std::string_view file) {
    EdAny a;
    if (day)
        if (const void* rec = recordOf(*day, t, key)) {
            a.type = &t;
            // The day's record in place; the day keeps it while the caller holds `keep`.
            a.rec = EdRecord(std::shared_ptr<void>(const_cast<void*>(rec), [](void*) {}));
            return a;
        }
    if (file.empty())
        return a;
    tqXML q;
    if (DayBase(u).mXML_LoadFile(q, file) < 0)
        return a;
    for (std::size_t pos = 1; q.has(pos); ++pos) {
        if (q.kind(pos) != XmlKind::Element || q.name(pos) != type)
            continue;
        EdAny m = edRegistry().make(t.name);
        std::size_t at = pos;
        if (!m || edRegistry().read(u, m, q, at, 0) < 0)
            continue;
        const void* rec = m.rec.get();
        if (edNo(t, rec) == key.EDNO && edDate(t, rec) == key.EDDATE &&
            wp::trimmed(edAuthor(t, rec)) == wp::trimmed(key.EDAUTHOR.view()))
            return m;
    }
    return a;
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
        // ED243 and ED275 are described from the message itself (ED213 has nothing to add).
        if (t && type != "ED213")
            if (const EdAny m = messageOf(u, day, type, *t, key, e.GFILEPOS.SZFN.view()))
                row.SZDESC = describe(type, *t, m.rec.get());
        out.add(row);
    }
    return 0;
}

bool EdPick2xx::details(cUFEBC& u, std::string_view type, const gEDRef& key,
                        std::string_view file, gEDRef* second, std::string* code) {
    cUFEBC* day = nullptr;
    const auto keep = dayOf(u, key.EDDATE, day);
    const EdType* t = typeOf(type, key.EDDATE);
    const EdAny m = t ? messageOf(u, day, type, *t, key, file) : EdAny();
    const void* rec = m ? m.rec.get() : nullptr;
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
