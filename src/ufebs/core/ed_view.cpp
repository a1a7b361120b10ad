/*
 * Builds a title and a list of path and value pairs from a message's record and hands them to the
 * bound window. The rows come from the type's field table through edView, whose text is split back
 * into pairs here. Lookup by reference walks a day list and goes through the registry's view, not
 * straight to the generic one.
 */
#include "ufebs/core/ed_view.h"

#include "platform/clock.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace tq {

// Day 5 with EDNo 42 gives the tail "_05_000000042.xml"; no separator is put after SZCURRPATH.
std::string edDefaultFileName(cUFEBC& u, const EdType& t, const void* rec) {
    const Ymd d = ymdFromDate(edDate(t, rec));
    char tail[32];
    std::snprintf(tail, sizeof tail, "_%02d_%09d.xml", d.day, edNo(t, rec));
    return std::string(u.SZCURRPATH.view()) + t.name + tail;
}

// In modes 1 and 3 an empty SZFN is filled in the record itself before any window is sought, so it
// stays set whatever the result; a name already there is kept.
int edGenericView(cUFEBC& u, const EdType& t, void* rec, int mode) {
    gFilePos* fp = edFilePos(t, rec);
    if ((mode == 1 || mode == 3) && fp && fp->SZFN.empty())
        fp->SZFN = edDefaultFileName(u, t, rec);
    if (mode == 3)
        return 1;
    EdViewWindows* w = EdViewWindows::bound();
    if (!w || !t.table)
        return UFEBS_NOT_AVAILABLE;
    EdViewModel m;
    m.mode = mode;
    std::string name;
    u.mGetEDTypeText(t.name, name);
    m.title = t.name + (name.empty() ? "" : " " + name) + " " + std::to_string(edNo(t, rec)) + " " +
              edDateText(edDate(t, rec));
    std::string lines;
    edView(*t.table, rec, lines);
    // Only the first "=" splits a line: "a=b=c" gives path "a" and value "b=c".
    for (std::size_t s = 0; s < lines.size();) {
        const std::size_t e = lines.find('\n', s);
        const std::string line = lines.substr(s, e - s);
        const std::size_t eq = line.find('=');
        m.rows.emplace_back(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
        s = e == std::string::npos ? lines.size() : e + 1;
    }
    if (mode == 1 && fp)
        m.acceptHint = "Обработать файл:\r\nсохранить его в " + fp->SZFN.str();
    return w->viewED(m);
}

int edViewByRef(cUFEBC& u, const EdType& t, std::string_view author, int32_t date, int32_t no,
                bool every) {
    // Held through each view call, because the view gets a pointer into the list.
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    EdDayList* list = u.PQ(t.name);
    if (!list)
        return 0;
    // Compared with the widths of the record's fields: an author of up to 10 characters.
    author = author.substr(0, 10);
    for (std::size_t pos = 1; pos <= list->records(); ++pos) {
        void* rec = list->at(pos);
        if (edNo(t, rec) != no || edDate(t, rec) != date || edAuthor(t, rec) != author)
            continue;
        // The window shows the record where it stands in the day list.
        const EdAny a{&t, std::shared_ptr<void>(rec, [](void*) {})};
        // The handle's deleter does nothing, as the list still owns the record.
        edRegistry().view(u, a, 0);
        if (!every)
            break;
    }
    return 0;
}

} // namespace tq
