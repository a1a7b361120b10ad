// Views over the family's messages of the loaded day: the day list of the workplace's "СПФС"
// tab, the selection of a received message ("Выбор ED5xx") and the SWIFT BIC search in the
// day's service directory.
#include "common/tcio.h"
#include "platform/codepage.h"
#include "platform/ui_port.h"
#include "ufebs/financial/ed5xx.h"
#include "ufebs/financial/fin_family.h"
#include "ufebs/financial/fin_type.h"

#include <algorithm>
#include <unordered_map>

namespace tq {

namespace {

// Cuts the type's text to 63 bytes at most; a shorter or empty text passes whole, since substr
// from 0 cannot throw.
std::string desc63(cUFEBC& u, std::string_view type) {
    std::string d;
    u.mGetEDTypeText(type, d);
    return d.substr(0, 63);
}

} // namespace

// Looks the name up in an index kept on the cED5xx object, so repeated calls do not walk the
// directories again. An empty result means an empty argument, no ED574 list or an unknown SWIFT
// BIC.
std::string mGetNameBySWIFTBIC(cUFEBC& u, std::string_view swiftBic) {
    if (swiftBic.empty())
        return {};
    // Held until the return because the index is shared state. ed5xx() takes the same lock again,
    // which works only because the mutex is recursive.
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    const auto* dirs = u.PQof<gED574>("ED574");
    if (!dirs)
        return {};
    // The names are an index over the day's directories, made again when they change.
    cED5xx& x = ed5xx(u);
    // The key mixes the number of directories with each one's customer count and EDNO. One
    // directory with 2 customers and EDNO 5 gives 1 * 31 + 2 + 5 = 38.
    std::size_t key = dirs->size();
    for (const gED574& d : *dirs)
        key = key * 31 + d.PQCOSCUSTOMERINFO.size() + static_cast<std::size_t>(d.EDNO);
    if (key != x.SWIFTNAMESKEY || x.SWIFTNAMES.empty()) {
        x.SWIFTNAMES.clear();
        for (const gED574& d : *dirs)
            for (const tqCOSCustomerInfo& c : d.PQCOSCUSTOMERINFO)
                if (!c.SWIFTBIC.empty())
                    x.SWIFTNAMES.try_emplace(c.SWIFTBIC.str(), c.NAME.str());
        x.SWIFTNAMESKEY = key;
    }
    auto it = x.SWIFTNAMES.find(std::string(swiftBic));
    return it == x.SWIFTNAMES.end() ? std::string() : it->second;
}

// Rebuilds u.PQCOS from nothing under the owner's lock. Rows follow the order of the type list
// below, then the record order within each day list. The result is 1 even when no row was made.
int mFillListED5xx(cUFEBC& u) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    u.PQCOS.clear();
    for (const char* type : {"ED501", "ED503", "ED510", "ED511", "ED512", "ED508", "ED530", "ED540",
                             "ED541", "ED542", "ED573", "ED574", "ED599"}) {
        const EdType* t = edRegistry().find(type);
        EdDayList* l = u.PQ(type);
        // A type that is not registered, is still pending or has no day list adds no rows, and the
        // other types are still listed.
        if (!t || t->pending || !l)
            continue;
        const std::string desc = desc63(u, type);
        const FinCosFn* own = finCosRow(type);
        // Day list records are numbered from 1, so the last valid index equals records().
        for (std::size_t i = 1; i <= l->records(); ++i) {
            void* rec = l->at(i);
            tq8Row row;
            row.EDNO = edNo(*t, rec);
            row.EDDATE = edDate(*t, rec);
            row.EDAUTHOR = edAuthor(*t, rec);
            // 1 marks a message whose author is not the owner's own code, 2 one of its own. The
            // style runs the other way: 2 for the former, 1 for the latter.
            row.FINOUT = row.EDAUTHOR.view() != u.SZCODE.view() ? 1 : 2;
            const int32_t style = row.FINOUT == 1 ? 2 : 1;
            row.LSTYLE01 = row.LSTYLE02 = row.LSTYLE03 = row.LSTYLE04 = row.LSTYLE05 =
                row.LSTYLE06 = row.LSTYLE07 = style;
            row.SZTYPE = type;
            row.SZTYPE_DESC = desc;
            row.LFILE = edFileId(*t, rec);
            FinCosText text;
            // Both the table row and the function in it may be null. The type then shows only the
            // author's name as the bank, and both descriptions keep their initial value.
            if (own && *own)
                (*own)(u, rec, text);
            else
                text.bank = DayServices::nameByUIS(u, row.EDAUTHOR.view());
            row.SZBANK2 = text.bank;
            row.SZDESC1 = text.desc1;
            row.SZDESC2 = text.desc2;
            // Must come after the common style is set, because it overrides the seventh column
            // alone.
            if (text.red)
                row.LSTYLE07 = 3;
            u.PQCOS.push_back(row);
        }
    }
    return 1;
}

// Collects the messages a user can pick, from a shorter type list than the day list's, with no
// ED501, ED510, ED511 or ED512.
std::vector<tqSelectED5xx> ed5xxSelectRows(cUFEBC& u) {
    std::vector<tqSelectED5xx> rows;
    for (const char* type :
         {"ED503", "ED508", "ED530", "ED540", "ED541", "ED542", "ED573", "ED574", "ED599"}) {
        const EdType* t = edRegistry().find(type);
        EdDayList* l = u.PQ(type);
        if (!t || t->pending || !l)
            continue;
        const std::string desc = desc63(u, type);
        for (std::size_t i = 1; i <= l->records(); ++i) {
            const void* rec = l->at(i);
            // Messages written under the owner's own code are left out, so the rows hold only
            // those of other authors.
            if (edAuthor(*t, rec) == u.SZCODE.view())
                continue;
            tqSelectED5xx r;
            r.EDNO = edNo(*t, rec);
            r.EDDATE = edDate(*t, rec);
            r.EDAUTHOR = edAuthor(*t, rec);
            r.SZEDAUTHOR = DayServices::nameByUIS(u, r.EDAUTHOR.view());
            r.TYPEED = type;
            r.SZTYPEED = desc;
            rows.push_back(r);
        }
    }
    return rows;
}

// Returns 1 with the key of the chosen message (author, date, number) in the arguments. On 0 they
// keep their values, so a caller may pass its current choice.
int mSelectED5xx(cUFEBC& u, cstring<11>& author, int32_t& date, int32_t& no) {
    FinSelectModel m;
    m.rows = ed5xxSelectRows(u);
    // Captures the local model by reference, so the window may call it only while selectED5xx
    // runs.
    m.view = [&u, &m](std::size_t i) {
        if (i < m.rows.size())
            u.mViewED_ByRef(m.rows[i].EDAUTHOR.view(), m.rows[i].EDDATE, m.rows[i].EDNO);
    };
    FinWindows* w = FinWindows::bound();
    const int chosen = w ? w->selectED5xx(m) : -1;
    // No bound window gives -1 and ends here as well. The negative test comes first because the
    // cast would turn -1 into a huge index.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= m.rows.size())
        return 0;
    const tqSelectED5xx& r = m.rows[static_cast<std::size_t>(chosen)];
    author = r.EDAUTHOR.view();
    date = r.EDDATE;
    no = r.EDNO;
    return 1;
}

// ---- SWIFT BIC search --------------------------------------------------------------------------

int mFillSWIFTBICList(cUFEBC& u, std::vector<tqCOSCISelect>& list, int servicesCode,
                      std::string_view search) {
    list.clear();
    // Upper-cased once here and compared with upper-cased names, so the search ignores case. An
    // empty needle lets every name through.
    const std::string needle = search.empty() ? std::string() : upper1251(search);
    ed5xx(u).F574_LAST = 0;
    const auto* dirs = u.PQof<gED574>("ED574");
    if (!dirs)
        return 0;
    // One entry per UIS: its position by UIS, so a directory of many customers is one pass.
    std::size_t total = 0;
    for (const gED574& d : *dirs)
        total += d.PQCOSCUSTOMERINFO.size();
    // The keys are views into the directory records, which must stay unchanged during the pass.
    // The values are positions in rows, not pointers, so they stay right as it grows.
    std::unordered_map<std::string_view, std::size_t> at;
    at.reserve(total);
    std::vector<tqCOSCISelect> rows;
    rows.reserve(total);
    auto take = [&](const gED574& d) {
        for (const tqCOSCustomerInfo& c : d.PQCOSCUSTOMERINFO) {
            if (c.PQESEXCHANGEINFO.empty())
                continue;
            const tqESExchangeInfo& first = c.PQESEXCHANGEINFO.front();
            // Only the customer's first exchange entry decides; a wanted service code in a later
            // entry does not bring the customer into the list.
            if (edParseWhole(first.SERVICESCODE.view()) != servicesCode)
                continue;
            if (!needle.empty() && upper1251(c.NAME.view()).find(needle) == std::string::npos)
                continue;
            // A UIS met again reuses its row: the later record overwrites the names, codes and
            // dates, while the MT types below are added to those already there.
            auto [it, fresh] = at.try_emplace(c.UIS.view(), rows.size());
            if (fresh)
                rows.emplace_back();
            tqCOSCISelect& e = rows[it->second];
            e.UIS = c.UIS.view();
            e.BIC = c.BIC.view();
            e.SWIFTBIC = c.SWIFTBIC.view();
            e.NAME = c.NAME.view();
            e.BEGINDATE = first.BEGINDATE;
            e.ENDDATE = first.ENDDATE;
            // The MT types come from the last sender entry. With "103" already in the row, a
            // repeat carrying 199 and 202 makes it "103 199 202"; repeated types are not removed.
            if (!first.PQCOSSENDERINFO.empty() &&
                !first.PQCOSSENDERINFO.back().PQSWIFTTYPELIST.empty()) {
                std::string desc(e.SZDESC.view());
                for (const tqSWIFTTypeList& l : first.PQCOSSENDERINFO.back().PQSWIFTTYPELIST) {
                    if (!desc.empty())
                        desc += ' ';
                    desc += l.SWIFTTYPENO.view();
                }
                e.SZDESC = desc;
            }
        }
    };
    // Directories with mode 2 and request 3 are preferred, and the others are read only when no
    // such directory has customers. One whose customers are all filtered out still counts, so the
    // list can end up empty.
    bool any = false;
    for (const gED574& d : *dirs)
        if (!d.PQCOSCUSTOMERINFO.empty() && edParseWhole(d.DICTIONMODE.view()) == 2 &&
            edParseWhole(d.DICTIONREQUEST.view()) == 3) {
            any = true;
            take(d);
        }
    if (!any)
        for (const gED574& d : *dirs)
            if (!d.PQCOSCUSTOMERINFO.empty())
                take(d);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.UIS.view() < b.UIS.view(); });
    list = std::move(rows);
    return 0;
}

namespace {

// Sorts by SWIFT BIC for tab 1, by name for tab 2 and otherwise by UIS. The highlight is a row
// index that sorting makes stale, so the row's UIS is remembered and looked up afterwards; -1
// means none.
void sortBy(std::vector<tqCOSCISelect>& rows, int tab, int& highlight) {
    std::string keep = highlight >= 0 && static_cast<std::size_t>(highlight) < rows.size()
                           ? rows[static_cast<std::size_t>(highlight)].UIS.str()
                           : std::string();
    std::stable_sort(rows.begin(), rows.end(), [tab](const auto& a, const auto& b) {
        if (tab == 1)
            return a.SWIFTBIC.view() < b.SWIFTBIC.view();
        if (tab == 2)
            return a.NAME.view() < b.NAME.view();
        return a.UIS.view() < b.UIS.view();
    });
    highlight = -1;
    if (!keep.empty())
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].UIS.view() == keep) {
                highlight = static_cast<int>(i);
                break;
            }
}

} // namespace

int mSelectSWIFTBIC(cUFEBC& u, cstring<11>& uis, cstring<13>& swiftBic, int kind,
                    cstring<161>& name) {
    FinSwiftSearchModel m;
    m.kind = kind == 0 ? "ED501" : "ED503";
    mFillSWIFTBICList(u, m.rows, 1, {});
    // The UIS given on entry preselects its row; if it is not in the list, the highlight stays as
    // the model set it.
    if (!uis.empty())
        for (std::size_t i = 0; i < m.rows.size(); ++i)
            if (m.rows[i].UIS.view() == uis.view()) {
                m.highlight = static_cast<int>(i);
                break;
            }
    m.resort = [&m] { sortBy(m.rows, m.tab, m.highlight); };
    m.refresh = [&u, &m] {
        // A search that is switched on with only blanks is refused before the list is touched, so
        // the rows and the highlight remain.
        if (m.searchOn && m.searchText.find_first_not_of(' ') == std::string::npos) {
            message("", "Введите строку для поиска", Icon::None, BtnOk, BtnOk);
            return false;
        }
        // Copied as a string because the refill below replaces the rows it comes from.
        const std::string keep =
            m.highlight >= 0 && static_cast<std::size_t>(m.highlight) < m.rows.size()
                ? m.rows[static_cast<std::size_t>(m.highlight)].UIS.str()
                : std::string();
        mFillSWIFTBICList(u, m.rows, 1, m.searchOn ? std::string_view(m.searchText) : "");
        m.highlight = -1;
        for (std::size_t i = 0; !keep.empty() && i < m.rows.size(); ++i)
            if (m.rows[i].UIS.view() == keep)
                m.highlight = static_cast<int>(i);
        // The refill leaves the rows in UIS order, so the current tab's order is applied again and
        // the highlight moves with its row.
        sortBy(m.rows, m.tab, m.highlight);
        return true;
    };
    m.addFavourite = [&u, &m] {
        if (m.highlight < 0 || static_cast<std::size_t>(m.highlight) >= m.rows.size())
            return;
        const tqCOSCISelect& r = m.rows[static_cast<std::size_t>(m.highlight)];
        cED5xx& x = ed5xx(u);
        // Loaded before adding because saving writes the whole queue over the file. Flag 0 keeps a
        // queue that already has rows.
        x.mLoadListCA(x.PQCA, 0);
        x.mAddListCA(x.PQCA, m.kind, r.SZDESC.view(), r.NAME.view(), r.SWIFTBIC.view(),
                     r.UIS.view());
    };
    FinWindows* w = FinWindows::bound();
    const int chosen = w ? w->selectSWIFTBIC(m) : -1;
    // The index refers to the rows as the callbacks last sorted or refilled them. Without a valid
    // choice the three arguments stay unchanged.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= m.rows.size())
        return 0;
    const tqCOSCISelect& r = m.rows[static_cast<std::size_t>(chosen)];
    uis = r.UIS.view();
    swiftBic = r.SWIFTBIC.view();
    name = r.NAME.view();
    return 1;
}

} // namespace tq
