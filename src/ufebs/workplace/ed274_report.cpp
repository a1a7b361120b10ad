/*
 * Resolves the order behind an ED274 notice and uses the result twice: to fill rows of the tree's
 * list and to print the notice report. Both public routes build one Resolver per call, which
 * searches the loaded day when the referenced ED273 bears its date and otherwise opens the file
 * named by that other day's index. A row reaches its notice through PTR, a 1-based position in the
 * day's ED274 list, so list and rows must belong to the same loaded day. The function that
 * extracts orders from a foreign ED273 is shared by the whole process under a lock and has to be
 * registered before such a day is resolved, or the ED273 is found without its order.
 */
#include "ufebs/workplace/ed274_report.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/not_available.h"
#include "platform/report_lines.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/ed_history.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_print.h"
#include "ufebs/workplace/workplace_text.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace tq {

namespace {

// Guards only the registered function object. Users copy it out under the lock and call the copy
// after releasing it, so the callback never runs with this mutex held.
std::mutex gPaymentsLock;
// Filled when a library registers, which may be while other files' globals are still being
// made (a program's or a test's registration at start): made on first use, never before.
Ed274Report::PackagePayments& packagePayments() {
    static Ed274Report::PackagePayments slot;
    return slot;
}

using wp::field;

// The path of the file the record was read from, as its view window shows it: the record's own
// file position (the field table of a type need not list it).
std::string fileOf(const EdType& t, const void* rec, const cUFEBC* u = nullptr) {
    // Three sources in falling order of preference: the path field by label, the record's own file
    // position, then the day's file list by file ID. The last needs `u`; without it a record that
    // knows only its ID yields an empty path.
    std::string path(wp::trimmed(field(t, rec, "GFILEPOS/SZFN")));
    // The cast only satisfies the signature of edFilePos; the position is read here and not
    // changed.
    const gFilePos* f = edFilePos(t, const_cast<void*>(rec));
    if (path.empty() && f)
        path = std::string(wp::trimmed(f->SZFN.view()));
    // A record of a loaded day names its file by the day's file list.
    if (path.empty() && f && f->ID != 0 && u && u->PQFILES)
        for (const tqDayFile& d : *u->PQFILES)
            if (d.ID == f->ID) {
                path = std::string(wp::trimmed(d.SZFILE.view()));
                break;
            }
    return path;
}

// Reads a document key from the three labelled fields under `block`, for instance
// "GINITIALED/EDNO". The author is trimmed here, so later comparisons work on the bare code.
gEDRef ed274RefOf(const EdType& t, const void* rec, const std::string& block) {
    gEDRef r;
    r.EDNO = wp::whole(field(t, rec, block + "/EDNO"));
    r.EDDATE = wp::whole(field(t, rec, block + "/EDDATE"));
    r.EDAUTHOR = wp::trimmed(field(t, rec, block + "/EDAUTHOR"));
    return r;
}

// The ED273 header as its table reads.
void take273(Ed274Link& l, const EdType& t, const void* rec) {
    l.found273 = true;
    l.ED273.EDNO = edNo(t, rec);
    l.ED273.EDDATE = edDate(t, rec);
    l.ED273.EDAUTHOR = edAuthor(t, rec);
    l.SZEDAUTHOR = wp::trimmed(field(t, rec, "SZEDAUTHOR"));
    l.EDRECEIVER = wp::trimmed(field(t, rec, "EDRECEIVER"));
    l.SZFN = fileOf(t, rec);
}

// The order among `rows` (an ED113 or ED114 with the key `order`).
void takeOrder(Ed274Link& l, const std::vector<tqED1__>& rows, const gEDRef& order) {
    // The first match wins. With no match the link stays as it was, foundOrder still false, which
    // callers read as "ED273 known, order not".
    for (const tqED1__& e : rows)
        if (sameEdRef(e, order) && (e.ED_TYPE == 113 || e.ED_TYPE == 114)) {
            l.ORDER = e;
            l.foundOrder = true;
            return;
        }
}

// One run's ED273 of other days, read once each.
struct Other273 {
    // Stays false when the index, the file or the record could not be had; the entry is kept all
    // the same and stands for "looked for, not found".
    bool found = false;
    Ed274Link head;
    std::vector<tqED1__> orders;
};
using OtherDayKey = std::tuple<long long, int32_t, int32_t>;

// Lives for one call of the list completion or the report. It keeps what it read from other days,
// so a second notice answering the same ED273 costs a map lookup instead of another file read.
class Resolver {
public:
    explicit Resolver(cUFEBC& u) : u_(u) {}

    // The ED273 and order an ED274 record answers; `warn` says a missing ED273 of the loaded
    // day to the operator.
    Ed274Link resolve(const EdType& t, const void* rec, bool warn) {
        Ed274Link l;
        const gEDRef init = ed274RefOf(t, rec, "GINITIALED");
        const gEDRef order = ed274RefOf(t, rec, "GEDREFID");
        // A notice without number and date of an initial document has nothing to look up; the
        // blank link has both found flags false.
        if (init.EDNO == 0 && init.EDDATE == 0)
            return l;
        // The date alone picks the source. With the day of the 5th loaded, a reference dated the
        // 5th is sought only in memory, and one dated the 4th goes through that day's index.
        if (init.EDDATE == u_.LDATE) {
            const EdType* t273 = edRegistry().find("ED273");
            EdDayList* l273 = u_.PQ("ED273");
            if (t273 && l273)
                for (std::size_t i = 1; i <= l273->records(); ++i) {
                    const void* p = l273->at(i);
                    if (edNo(*t273, p) == init.EDNO && edDate(*t273, p) == init.EDDATE &&
                        edAuthor(*t273, p) == init.EDAUTHOR.view()) {
                        take273(l, *t273, p);
                        break;
                    }
                }
            // Without the ED273 the order is not searched for either, even if the day's payments
            // hold it.
            if (!l.found273) {
                if (warn)
                    message("",
                            "ED273 не найдено в текущем дне.|Загрузите день и попробуйте еще раз.",
                            Icon::Warning);
                return l;
            }
            // The order is taken from the day's own payment rows, by key and type, not from inside
            // the ED273 record.
            for (const tqED1__& e : *u_.PQED11_)
                if (sameEdRef(e, order) && (e.ED_TYPE == 113 || e.ED_TYPE == 114)) {
                    l.ORDER = e;
                    l.foundOrder = true;
                    break;
                }
            return l;
        }
        const Other273& o = other(init);
        if (!o.found)
            return l;
        // The cached head is copied before the order is put in. Two notices answering different
        // orders of one ED273 therefore share the head without seeing each other's order.
        l = o.head;
        takeOrder(l, o.orders, order);
        return l;
    }

private:
    const Other273& other(const gEDRef& init) {
        const OtherDayKey k{std::atoll(std::string(init.EDAUTHOR.view()).c_str()), init.EDDATE,
                            init.EDNO};
        // The entry is made before anything is read. Each early return below leaves it with found
        // false, so later rows with the same key get that answer at once and the index and file
        // are not tried again.
        auto [it, added] = cache_.try_emplace(k);
        if (!added)
            return it->second;
        Other273& o = it->second;
        DayIndex index(u_);
        std::vector<tqEDDay> rows;
        // Any non-zero result means there is no index to search, and the ED273 counts as not
        // found.
        if (index.mLoadDayIndex(init.EDDATE, rows) != 0)
            return o;
        std::string path;
        // The index row supplies only the file path; the type is checked as well as the key, so a
        // row of another type cannot lend its file.
        for (const tqEDDay& r : rows)
            if (r.EDNO == init.EDNO && r.EDDATE == init.EDDATE &&
                r.EDAUTHOR.view() == init.EDAUTHOR.view() &&
                wp::trimmed(std::string(r.SZTYPE.view())) == "ED273") {
                path = r.GFILEPOS.SZFN.view();
                break;
            }
        if (path.empty())
            return o;
        // A separate day object receives just this one file and leaves the loaded day untouched.
        // It is destroyed on return, so whatever is needed later has to be copied into `o` first.
        auto day = std::make_unique<cUFEBC>();
        if (!index.mReadDayFile(init.EDDATE, path, *day))
            return o;
        const EdType* t273 = edRegistry().find("ED273");
        EdDayList* l273 = day->PQ("ED273");
        if (!t273 || !l273)
            return o;
        Ed274Report::PackagePayments payments;
        {
            std::lock_guard g(gPaymentsLock);
            payments = packagePayments();
        }
        for (std::size_t i = 1; i <= l273->records(); ++i) {
            const void* p = l273->at(i);
            if (edNo(*t273, p) != init.EDNO || edDate(*t273, p) != init.EDDATE ||
                edAuthor(*t273, p) != init.EDAUTHOR.view())
                continue;
            take273(o.head, *t273, p);
            // Replaces the path take273 derived from the record with the one from the index, which
            // is the file actually opened.
            o.head.SZFN = path;
            o.found = true;
            // The callback returns a pointer, and the rows are copied because the record behind it
            // goes away with `day`. No callback or a null result leaves the orders empty while the
            // ED273 still counts as found.
            if (const std::vector<tqED1__>* carried = payments ? payments(p) : nullptr)
                o.orders = *carried;
            break;
        }
        return o;
    }

    cUFEBC& u_;
    // References handed out by other() stay valid while more entries are added, since std::map
    // does not move its elements.
    std::map<OtherDayKey, Other273> cache_;
};

// A zero or negative date gives an empty text, and dmyDay then leaves out the separating space
// too.
std::string weekday(int32_t date) {
    if (date <= 0)
        return {};
    tcIO io;
    return io.mDate2Words(date, 0);
}
std::string dmyDay(int32_t d) {
    const std::string w = weekday(d);
    return wp::dmy(d) + (w.empty() ? "" : " " + w);
}
using report::Lines;

// Prints one block of identifiers. An empty `authorName` has the sender's name looked up by its
// code; an empty `receiver` drops the receiver line, which is how callers without that knowledge
// use it.
void refBand(cUFEBC& u, Lines& l, const char* title, const gEDRef& r, std::string_view receiver,
             std::string_view authorName = {}) {
    l.gap();
    l.line(title, 10, true);
    l.field("Номер ED:", std::to_string(r.EDNO));
    l.field("Дата ED:", dmyDay(r.EDDATE));
    const std::string name =
        authorName.empty() ? DayServices::nameByUIS(u, r.EDAUTHOR.view()) : std::string(authorName);
    l.field("Отправитель ED:", r.EDAUTHOR.str() + " " + name);
    if (!receiver.empty())
        l.field("Получатель:", std::string(receiver) + " " + DayServices::nameByUIS(u, receiver));
}

// The heading is printed before the log is checked, so a document without history shows the
// heading and no table. The result code of mGetEDHistory is not needed: on failure it leaves the
// log empty.
void history(cUFEBC& u, Lines& l, const gEDRef& key) {
    Queue<tqEDLog> log;
    EdHistory(u).mGetEDHistory(key, log);
    l.gap();
    l.line("Прохождение документа:", 10, true);
    if (log.records() == 0)
        return;
    std::vector<std::vector<std::string>> rows{
        {"Электронный документ", "Тип", "Составитель", "Номер", "Дата", "Время", "Описание"}};
    for (const tqEDLog& h : log) {
        const std::string type(h.ED_TYPE.view());
        // The type column holds three characters after the "ED" prefix: "ED201" becomes "201".
        // Types without that prefix, such as "Envelope", become "Env".
        rows.push_back({std::string(h.SZFN.view()),
                        type.rfind("ED", 0) == 0 ? type.substr(2, 3) : std::string("Env"),
                        std::string(h.EDAUTHOR.view()), h.EDNO ? std::to_string(h.EDNO) : "",
                        wp::dmy(h.EDDATE), wp::hms(h.TIME), std::string(h.STR.view())});
    }
    // One width per column, in the order of the heading row above; a new column needs an entry in
    // both.
    l.table({1500, 500, 1100, 700, 900, 700, 1800}, rows);
}

} // namespace

void Ed274Report::setPackagePayments(PackagePayments fn) {
    std::lock_guard g(gPaymentsLock);
    packagePayments() = std::move(fn);
}

int32_t Ed274Report::linkBefore() {
    return dateFromYmd(2017, 10, 1);
}

// Changes rows in place and returns 0 in every case. A row is filled only when its order was
// found; otherwise it keeps what it had.
int Ed274Report::mLinkED274List(cED_Tree& t) {
    if (!t.PCUFEBC)
        return 0;
    cUFEBC& u = *t.PCUFEBC;
    const EdType* t274 = edRegistry().find("ED274");
    EdDayList* l274 = u.PQ("ED274");
    if (!t274 || !l274)
        return 0;
    Resolver res(u);
    for (tq113_114& r : t.PQ113_114) {
        if (wp::trimmed(std::string(r.SZTYPE.view())) != "274")
            continue;
        // The sign is tested before the cast to an unsigned type, since a negative PTR would turn
        // into a huge position.
        if (r.PTR < 1 || static_cast<std::size_t>(r.PTR) > l274->records())
            continue;
        const void* rec = l274->at(static_cast<std::size_t>(r.PTR));
        const Ed274Link l = res.resolve(*t274, rec, true);
        if (!l.foundOrder)
            continue;
        r.EDTYPE = l.ORDER.ED_TYPE;
        r.SUM = l.ORDER.SUM;
        r.SZPAYER = l.ORDER.PAYERNAME.view();
        r.SZPAYEE = l.ORDER.PAYEENAME.view();
        r.ORDER_EDNO = l.ORDER.EDNO;
        r.ORDER_EDDATE = l.ORDER.EDDATE;
        r.ORDER_EDAUTHOR = l.ORDER.EDAUTHOR.view();
    }
    return 0;
}

// Keys form the outer loop, so pages follow the order of `keys` and not that of the list, and a
// key given twice is printed twice.
int Ed274Report::mReportED274(cUFEBC& u, const Queue<tq113_114>& list,
                              const std::vector<gEDRef>& keys, report::Report& out) {
    const EdType* t274 = edRegistry().find("ED274");
    EdDayList* l274 = u.PQ("ED274");
    if (!t274 || !l274)
        return 0;
    out.title = "ED274";
    Resolver res(u);
    int printed = 0;
    for (const gEDRef& k : keys)
        for (const tq113_114& row : list) {
            if (wp::trimmed(std::string(row.SZTYPE.view())) != "274" || row.EDNO != k.EDNO ||
                row.EDDATE != k.EDDATE || row.EDAUTHOR.view() != k.EDAUTHOR.view())
                continue;
            if (row.PTR < 1 || static_cast<std::size_t>(row.PTR) > l274->records())
                continue;
            const void* rec = l274->at(static_cast<std::size_t>(row.PTR));
            // The record at PTR must still carry the key of the row; number and date are compared
            // before its fields go on paper.
            if (edNo(*t274, rec) != k.EDNO || edDate(*t274, rec) != k.EDDATE)
                continue;
            auto v = [&](std::string_view path) {
                return std::string(wp::trimmed(field(*t274, rec, path)));
            };
            // No warning while printing: a missing ED273 only shortens the page.
            const Ed274Link link = res.resolve(*t274, rec, false);
            Lines l(out);
            l.newPage();
            l.title("ED274 Уведомление о результатах приема к исполнению");
            l.line("выставляемого на оплату инкассового поручения, выставляемого на оплату "
                   "платежного требования",
                   10, true);
            // The day is passed so that a record knowing only its file ID still gets a path.
            l.field("Файл:", fileOf(*t274, rec, &u));
            l.field("Номер ED:", std::to_string(k.EDNO));
            l.field("Дата ED:", dmyDay(k.EDDATE));
            l.field("Отправитель ED:", k.EDAUTHOR.str() + " " + DayServices::nameByUIS(u, k.EDAUTHOR.view()));
            const std::string receiver = v("EDRECEIVER");
            l.field("Получатель:", receiver + " " + DayServices::nameByUIS(u, receiver));
            l.field("Код уведомления:",
                    v("INFOCODE") + " " + v("SZINFOCODE") + " " + v("ANNOTATION"));
            edsum sumPT;
            // An absent or empty field converts to 0, and the line for a zero amount is omitted;
            // the same goes for the acceptance sum.
            sumPT.v = std::atoll(v("SUMPT").c_str());
            if (sumPT.v)
                l.field("Сумма, предъявленная к акцепту:", wp::money(sumPT));
            edsum acpt;
            acpt.v = std::atoll(v("ACPTSUM").c_str());
            if (acpt.v)
                l.field("Сумма акцепта:", wp::money(acpt));
            const std::string replyType = v("GREPLY/TYPE");
            // A reply type of "0" is shown as blank, leaving only the annotation.
            l.field("Ответ:",
                    (replyType == "0" ? std::string() : replyType) + " " + v("GREPLY/ANNOTATION"));
            history(u, l, k);
            // The packet that carried the answered order, as the notice's copy of it names it.
            if (const tqED1__* o = wp::ed274Order(*t274, rec);
                o && o->GPARENT_REF.EDNO != 0 &&
                wp::trimmed(o->SZPARENT_EDTYPE.view()) == "PacketEID")
                refBand(u, l, "Идентификаторы пакета (PacketEID)", o->GPARENT_REF, {});
            // If the ED273 could not be found, the reference stored in the notice still names it.
            // That block has no receiver, and the sender's name is looked up by code.
            const gEDRef init = ed274RefOf(*t274, rec, "GINITIALED");
            if (link.found273 && link.ED273.EDNO != 0)
                refBand(u, l, "Идентификаторы исходного ЭД (ED273)", link.ED273, link.EDRECEIVER,
                        link.SZEDAUTHOR);
            else if (init.EDNO != 0)
                refBand(u, l, "Идентификаторы исходного ЭД (ED273)", init, {});
            // Counted before the order is checked: a notice whose order is unknown has been
            // printed, only without the last two parts.
            ++printed;
            if (!link.foundOrder)
                continue;
            gEDRef order;
            order.EDNO = link.ORDER.EDNO;
            order.EDDATE = link.ORDER.EDDATE;
            order.EDAUTHOR = link.ORDER.EDAUTHOR.view();
            // An order of the ED273's own sender goes under that sender's name.
            const std::string orderName =
                link.found273 && link.ED273.EDAUTHOR.view() == order.EDAUTHOR.view()
                    ? link.SZEDAUTHOR
                    : std::string();
            refBand(u, l, "Идентификаторы исходного ЭПС (ED113 или ED114)", order, {}, orderName);
            // The order's own printed form is built from its stored message and appended to the
            // same report.
            WorkplacePrint::mPrintForm(u, link.ORDER.SZBUFFER, out);
        }
    return printed;
}

// Builds a temporary list in the shape mReportED274 expects. Only the type, the key and PTR are
// set, as those are the row fields it reads.
int Ed274Report::mPrintED274(cUFEBC& u, int32_t no, int32_t date, std::string_view author) {
    // The rows of the day's ED274 of that key, as "На оплату" lists them.
    Queue<tq113_114> rows;
    const EdType* t274 = edRegistry().find("ED274");
    if (EdDayList* l274 = u.PQ("ED274"); t274 && l274)
        for (std::size_t i = 1; i <= l274->records(); ++i) {
            const void* rec = l274->at(i);
            if (edNo(*t274, rec) != no || edDate(*t274, rec) != date ||
                edAuthor(*t274, rec) != author)
                continue;
            tq113_114 r;
            r.SZTYPE = "274";
            r.EDNO = no;
            r.EDDATE = date;
            r.EDAUTHOR = author;
            // The 1-based position, matching the bounds check in the report.
            r.PTR = static_cast<int32_t>(i);
            rows.add(r);
        }
    gEDRef k;
    k.EDNO = no;
    k.EDDATE = date;
    k.EDAUTHOR = author;
    report::Report r;
    // With nothing printed no window is opened, and the result is 0 as after a normal show.
    if (mReportED274(u, rows, {k}, r) == 0)
        return 0;
    const int shown = WorkplacePrint::showReport(r);
    return shown == UFEBS_NOT_AVAILABLE ? shown : 0;
}

} // namespace tq
