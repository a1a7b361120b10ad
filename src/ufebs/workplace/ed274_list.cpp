/*
 * Builds a list of a day's payment documents grouped by payer, lets the operator mark them with
 * information codes, and turns the marked rows into ED274 notices. A query fills the rows from the
 * loaded day, marking changes their code and explanation, and a recount after each change keeps
 * the group totals and the number of marked rows right. The notices then go out either as separate
 * files or as one packet. Rows may come from another day, but numbers, dates and authorship of the
 * notices are taken from the master day object.
 */
#include "ufebs/workplace/ed274_list.h"

#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/core/ufebs_sending.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace tq {

namespace {

// A whole number (date) or a text of a record by label; 0 and "" when the table has no such row.
int32_t wholeAt(const EdTable& t, void* rec, std::string_view path) {
    const void* base = nullptr;
    const EdField* f = edFieldAt(t, rec, path, &base);
    if (!f || (f->kind != EdKind::Whole && f->kind != EdKind::Date))
        return 0;
    // Copied byte by byte, so the field's offset need not be aligned for a 32-bit read.
    int32_t v = 0;
    std::memcpy(&v, static_cast<const char*>(base) + f->offset, sizeof v);
    return v;
}
std::string_view textAt(const EdTable& t, void* rec, std::string_view path) {
    const void* base = nullptr;
    const EdField* f = edFieldAt(t, rec, path, &base);
    if (!f || (f->kind != EdKind::Text && f->kind != EdKind::TextNum) || f->cap == 0)
        return {};
    const char* p = static_cast<const char*>(base) + f->offset;
    // The capacity bounds the length, so a field filled to its last byte without a terminator
    // still reads correctly.
    return std::string_view(p, strnlen(p, f->cap));
}

// The sign of the level is ignored: 2 and -2 are both documents, any other level is treated as a
// payer's header row.
bool isDoc(const tqED274Mark& r) {
    return std::abs(r.LLEVEL) == 2;
}

// The new outgoing file of a notice, through the message frame's hand-over when one is set.
int handOverEd274(cUFEBC& u, std::string& text, int32_t no, std::string_view author) {
    int32_t n = no;
    if (EdHandOverFn f = edHandOver())
        return f(u, text, n, u.LDATE, author, "ED274");
    return TransportOut(u).mNewMessageFile(text, n, u.LDATE, author, "ED274");
}

} // namespace

Ed274List::Ed274List(cUFEBC& master) : u_(master) {}

// One date for the whole process, so a list opened later starts from the date last queried. 0
// means that none has been set yet.
int32_t& Ed274List::rememberedDate() {
    static int32_t date = 0;
    return date;
}

// Takes the text between the first two quotation marks, or the whole name when there is no such
// pair, then drops one leading legal form and cuts the rest to `width`. For example ООО "Вектор"
// gives Вектор, and ООО Вектор gives the same through the prefix list.
std::string Ed274List::mClientShortName(std::string_view text, std::size_t width) {
    std::string_view s = text;
    const std::size_t q1 = s.find('"');
    if (q1 != std::string_view::npos) {
        const std::size_t q2 = s.find('"', q1 + 1);
        if (q2 != std::string_view::npos)
            s = s.substr(q1 + 1, q2 - q1 - 1);
    }
    s = wp::trimmed(s);
    // The legal forms, written with look-alike Latin letters and digits as well.
    static const char* const kPrefixes[] = {"ООО ", "ОАО ", "ЗАО ", "ЗАO ",
                                            "ОАO ", "OАO ", "OOO ", "000 "};
    // The test takes four bytes, three letters and a space, so it relies on a code page with one
    // byte per character. Only the first match is removed.
    for (const char* p : kPrefixes)
        if (s.size() >= 4 && s.substr(0, 4) == p) {
            s.remove_prefix(4);
            break;
        }
    return std::string(s.substr(0, width));
}

std::string Ed274List::codeText(std::string_view code) {
    std::string t;
    if (!code.empty())
        u_.mGetCodeText("InfoCode", code, t);
    return t;
}

std::vector<std::pair<std::string, std::string>> Ed274List::codes() {
    Queue<tqPickCode> pick;
    u_.mFillCodeList(pick, "InfoCode");
    std::vector<std::pair<std::string, std::string>> out;
    for (const tqPickCode& c : pick)
        out.emplace_back(c.SZCODE.str(), c.SZTEXT.str());
    return out;
}

// The explanation used when the operator typed none. Code 4 takes its text from the code list; a
// code outside 1-9 gets an empty explanation.
std::string Ed274List::defaultAnnotation(int code) {
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
        return "Аннулировано";
    case 4:
        return codeText("4");
    case 6:
    case 9:
        return "Находится в очереди неисполненных распоряжений";
    case 8:
        return "Принято к исполнению";
    default:
        return {};
    }
}

std::string Ed274List::dayState() {
    if (filter.EDDATE == u_.LDATE)
        return "день текущий";
    return DayInstances(u_).mLoadDayInstance(filter.EDDATE, 1) != 0 ? "НЕ загружен" : "загружен";
}

int Ed274List::loadDay() {
    return DayInstances(u_).mLoadDayInstance(filter.EDDATE, 0);
}

// Rebuilds the rows from the filter and returns their number, header rows included: three
// documents of two payers give 5. Marks made before the query are lost with the old rows.
int Ed274List::mQuery() {
    rememberedDate() = filter.EDDATE;
    LQED11.free();
    // Cleared together with the instance it may point into, so no pointer to a released day
    // remains.
    day_ = nullptr;
    instance_.reset();
    if (filter.EDDATE == u_.LDATE) {
        day_ = &u_;
    } else {
        DayInstances d(u_);
        // The result is not tested here: whether the day can be used is decided by what loaded()
        // returns.
        d.mLoadDayInstance(filter.EDDATE, 0);
        // Kept in the member because viewOrder and viewPackage go on using this day after the
        // query.
        instance_ = d.loaded(filter.EDDATE);
        day_ = instance_.get();
    }
    if (!day_) {
        // Resets the number of marked rows to 0 as well, since the list is now empty.
        recount();
        return 0;
    }
    // One group per payer INN, in INN order; its documents in the day queue's order.
    std::map<std::string, std::vector<tqED274Mark>> groups;
    {
        // Held while the day's queue is walked; the list itself is filled afterwards from the
        // collected groups.
        std::lock_guard<std::recursive_mutex> g(day_->ownerLock());
        // A text without leading digits becomes 0, which then matches only documents numbered 0
        // when this condition is on.
        const int32_t docNo = std::atoi(filter.DOCNO.c_str());
        for (const tqED1__& e : *day_->PQED11_) {
            // The conditions switched on must all hold; one switched off lets every document
            // through.
            if ((filter.byNo && e.EDNO != filter.EDNO) ||
                (filter.byDate && e.EDDATE != filter.EDDATE) ||
                (filter.byDocNo && e.ACCDOCNO != docNo) ||
                (filter.bySum && e.SUM.v != filter.DOCSUM.v))
                continue;
            std::vector<tqED274Mark>& grp = groups[e.PAYERINN.str()];
            // The header row is made with the payer's first matching document and takes its name,
            // so no group is ever without documents.
            if (grp.empty()) {
                tqED274Mark p;
                p.SZSTR = mClientShortName(e.PAYERNAME.view());
                p.SZINN = e.PAYERINN.view();
                p.LLEVEL = 1;
                p.LSTYLE01 = 1;
                grp.push_back(p);
            }
            tqED274Mark r;
            r.ED_TYPE = e.ED_TYPE;
            r.SZED_TYPE = e.ED_TYPE == 113 ? "Требование" : e.ED_TYPE == 114 ? "Инкассо" : "";
            r.ACCDOCNO = e.ACCDOCNO;
            r.ACCDOCDATE = e.ACCDOCDATE;
            r.SUM = e.SUM;
            r.PURPOSE = e.PURPOSE.view();
            r.EDNO = e.EDNO;
            r.EDDATE = e.EDDATE;
            r.EDAUTHOR = e.EDAUTHOR.view();
            r.PEPD_EDNO = e.GPARENT_REF.EDNO;
            r.PEPD_EDDATE = e.GPARENT_REF.EDDATE;
            r.PEPD_EDAUTHOR = e.GPARENT_REF.EDAUTHOR.view();
            // The name shown on a document row is the payee's, while the INN is still the payer's,
            // the key of the group.
            r.SZSTR = mClientShortName(e.PAYEENAME.view());
            r.SZINN = e.PAYERINN.view();
            r.SZPAYER = e.PAYERNAME.view();
            r.LLEVEL = 2;
            r.LSTYLE01 = 2;
            grp.push_back(r);
        }
    }
    // The map orders INNs as text, so "10" comes before "9"; documents without an INN share one
    // group at the top.
    for (const auto& [inn, rows] : groups)
        for (const tqED274Mark& r : rows)
            LQED11.add(r);
    recount();
    return static_cast<int>(LQED11.records());
}

// Walks from the bottom up, so a payer's documents are summed before their header is reached. With
// documents of 100 and 250 under a header, the header gets count 2 in ACCDOCNO and 350 in SUM,
// then both counters restart for the group above. This relies on each header standing directly
// above its documents.
void Ed274List::recount() {
    int32_t count = 0;
    int64_t total = 0;
    LCOUNT = 0;
    for (std::size_t i = LQED11.records(); i >= 1; --i) {
        tqED274Mark& r = LQED11[i];
        if (!r.INFOCODE.empty())
            ++LCOUNT;
        if (isDoc(r)) {
            ++count;
            total += r.SUM.v;
        } else {
            r.ACCDOCNO = count;
            r.SUM.v = total;
            count = 0;
            total = 0;
        }
    }
}

// Sets or clears the mark of one document; a code of 0 or less clears it. It leaves the totals
// alone, so the caller has to recount afterwards.
void Ed274List::markOne(tqED274Mark& r, int code, const std::string* annotation, bool ask) {
    if (code <= 0) {
        r.INFOCODE.clear();
        r.SZINFOCODE.clear();
        r.SZANNOTATION.clear();
        return;
    }
    if (ask) {
        // An ED274 of the loaded day on this document: marked only when the operator says so.
        const EdType* t = edRegistry().find("ED274");
        // Searched in the master day, which may differ from the day the rows were read from.
        EdDayList* l = u_.PQ("ED274");
        for (std::size_t i = 1; t && t->table && l && i <= l->records(); ++i) {
            void* rec = l->at(i);
            // All three parts of the reference must agree, since a number identifies a document
            // only together with its date and author.
            if (wholeAt(*t->table, rec, "GEDREFID/EDNO") != r.EDNO ||
                wholeAt(*t->table, rec, "GEDREFID/EDDATE") != r.EDDATE ||
                wp::trimmed(textAt(*t->table, rec, "GEDREFID/EDAUTHOR")) !=
                    wp::trimmed(r.EDAUTHOR.view()))
                continue;
            EdAny found;
            found.type = t;
            // The record stays owned by the day's list; the empty deleter keeps this temporary
            // wrapper from freeing it.
            found.rec = EdRecord(std::shared_ptr<void>(rec, [](void*) {}));
            Ed274ListWindows* w = Ed274ListWindows::bound();
            // Any answer but 1, or no bound window, leaves the row exactly as it was. After a
            // confirmation further matches are not asked about.
            if (!w || w->foundWindow(*this, r, found) != 1)
                return;
            break;
        }
    }
    r.INFOCODE = std::to_string(code);
    r.SZINFOCODE = codeText(r.INFOCODE.view());
    r.SZANNOTATION = annotation ? *annotation : defaultAnnotation(code);
}

// On a header row the code goes to each document below it up to the next header. The header gets
// no code itself, so it is neither counted as marked nor turned into a notice.
void Ed274List::mark(std::size_t pos, int code, const std::string* annotation, bool ask) {
    if (pos < 1 || pos > LQED11.records())
        return;
    if (isDoc(LQED11[pos])) {
        markOne(LQED11[pos], code, annotation, ask);
    } else {
        for (std::size_t i = pos + 1; i <= LQED11.records() && isDoc(LQED11[i]); ++i)
            markOne(LQED11[i], code, annotation, ask);
    }
    recount();
}

int Ed274List::edit(std::size_t pos) {
    if (pos < 1 || pos > LQED11.records())
        return 0;
    Ed274ListWindows* w = Ed274ListWindows::bound();
    if (!w)
        return 0;
    tqED274Mark& r = LQED11[pos];
    // The window works on copies, so leaving it without 1 changes nothing in the row.
    std::string code(r.INFOCODE.view()), annotation(r.SZANNOTATION.view());
    if (w->editWindow(*this, r, code, annotation) != 1)
        return 0;
    if (isDoc(r)) {
        // A single document keeps the code as the typed text, without conversion to a number.
        r.INFOCODE = code;
        r.SZINFOCODE = codeText(code);
        r.SZANNOTATION = annotation;
        if (code.empty())
            r.SZANNOTATION.clear();
        recount();
    } else {
        // The payer's documents take the code and the explanation as typed, without asking.
        mark(pos, std::atoi(code.c_str()), &annotation, false);
    }
    return 1;
}

int Ed274List::viewOrder(std::size_t pos) {
    const tqED274Mark* r = LQED11.get(pos);
    if (!r || !isDoc(*r) || !day_)
        return 0;
    // The order or request as the day's ED113/ED114 list holds it.
    return day_->mViewED11x_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
}

// Opens the parent reference of the document, where viewOrder opens the document's own.
int Ed274List::viewPackage(std::size_t pos) {
    const tqED274Mark* r = LQED11.get(pos);
    if (!r || !isDoc(*r) || !day_)
        return 0;
    return day_->mViewED_ByRef(r->PEPD_EDAUTHOR.view(), r->PEPD_EDDATE, r->PEPD_EDNO);
}

// Fills an ED274 for one marked row: the master's code is the author, and the author of the
// document becomes the receiver. Returns an empty value when the type is not registered or has no
// table, which callers must test before use.
EdAny Ed274List::notice(const tqED274Mark& r, int32_t no, bool withCodeText) {
    EdAny a = edRegistry().make("ED274");
    if (!a || !a.type->table)
        return {};
    edSetValue(a, "EDNO", std::to_string(no));
    edSetValue(a, "EDDATE", std::to_string(u_.LDATE));
    edSetValue(a, "EDAUTHOR", u_.SZCODE.view());
    edSetValue(a, "EDRECEIVER", r.EDAUTHOR.view());
    edSetValue(a, "INFOCODE", r.INFOCODE.view());
    edSetValue(a, "ANNOTATION", r.SZANNOTATION.view());
    if (withCodeText)
        edSetValue(a, "SZINFOCODE", r.SZINFOCODE.view());
    // A zero number means there is no reference, and the group is then left unset; the same holds
    // for the parent below.
    if (r.EDNO != 0)
        edSetRef(a, "GEDREFID", r.EDNO, r.EDDATE, r.EDAUTHOR.view());
    if (r.PEPD_EDNO != 0)
        edSetRef(a, "GINITIALED", r.PEPD_EDNO, r.PEPD_EDDATE, r.PEPD_EDAUTHOR.view());
    edSetValue(a, "XMLNS", "urn:cbr-ru:ed:v2.0");
    return a;
}

// Sends each marked row as its own file and returns how many were handed over. Files already
// handed over stay so when a later row fails; a number taken for a row that fails is released.
int Ed274List::mCreateSingles() {
    const int vz = u_.mGetProfileVZ();
    int32_t last = 0;
    int handed = 0;
    for (const tqED274Mark& r : LQED11) {
        if (r.INFOCODE.empty())
            continue;
        // The first notice takes the top free number, each further one the highest free number
        // from the last one down: a number given back is taken again.
        const int32_t no = last == 0 ? EdNoRegistry::mGetFreeEDNo_TU(u_)
                                     : EdNoRegistry::mGetFreeEDNoFrom_TU(u_, last);
        if (no == 0) {
            message("Внимание!", "Нет свободных номеров ED", Icon::Warning);
            break;
        }
        last = no;
        EdAny a = notice(r, no, false);
        if (!a) {
            EdNoRegistry::mReleaseEDNo(u_, no);
            message("ED274", "Функция в этой версии программы недоступна.", Icon::Warning);
            break;
        }
        // A failure here costs only this row and the loop goes on, whereas mCreatePacket gives up
        // the whole packet.
        if (vz == 3 && edRegistry().createZK(u_, a) != 1) {
            EdNoRegistry::mReleaseEDNo(u_, no);
            message("ED274 не создан", "ЗК для ED274 не создан", Icon::Error);
            continue;
        }
        std::string text;
        if (edRegistry().write(u_, a, text, 0) != 1) {
            EdNoRegistry::mReleaseEDNo(u_, no);
            continue;
        }
        // Set only around the hand-over and put back to 0 after each file, whether it succeeded or
        // not.
        u_.FENCENV_SKIPPREVIEW = 1;
        // 0 means that no file was made; any other result enters the number in the day's list as
        // used.
        if (handOverEd274(u_, text, no, u_.SZCODE.view()) != 0) {
            EdNoRegistry::mAddED2List(u_, u_.SZCODE.view(), u_.LDATE, no);
            ++handed;
        } else {
            EdNoRegistry::mReleaseEDNo(u_, no);
        }
        u_.FENCENV_SKIPPREVIEW = 0;
    }
    return handed;
}

// Builds one packet from all marked rows. Nothing is sent until each notice is ready, so an error
// during the building gives back every number taken and leaves no partial packet.
int Ed274List::mCreatePacket() {
    if (LCOUNT <= 0)
        return 0;
    const int vz = u_.mGetProfileVZ();
    gPacket head;
    head.EDNO = EdNoRegistry::mGetFreeEDNo_TU(u_);
    head.EDDATE = u_.LDATE;
    head.EDAUTHOR = u_.SZCODE.view();
    std::vector<tqED2> list;
    // Releases the packet's own number and those of the notices collected so far; a notice must
    // therefore be in the list before a step that can fail.
    auto giveBack = [&] {
        EdNoRegistry::mReleaseEDNo(u_, head.EDNO);
        for (const tqED2& e : list)
            EdNoRegistry::mReleaseEDNo(u_, e.EDNO);
    };
    if (head.EDNO == 0) {
        message("Внимание!", "Нет свободных номеров ED", Icon::Warning);
        return 0;
    }
    std::string typeText;
    u_.mGetEDTypeTextByNo(274, typeText);
    int32_t prev = head.EDNO;
    for (const tqED274Mark& r : LQED11) {
        if (r.INFOCODE.empty())
            continue;
        // The search starts below the previous number, so the numbers fall through the packet:
        // with a head of 500 and all lower ones free, the notices get 499, 498 and so on. After 1
        // nothing is left and the result is 0.
        const int32_t no = prev > 1 ? EdNoRegistry::mGetFreeEDNoFrom_TU(u_, prev - 1) : 0;
        if (no == 0) {
            giveBack();
            message("Внимание!", "Нет свободных номеров ED", Icon::Warning);
            return 0;
        }
        prev = no;
        tqED2 e;
        e.ED_TYPE = 274;
        e.SZEDTYPE = typeText;
        e.EDNO = no;
        e.EDDATE = u_.LDATE;
        e.EDAUTHOR = u_.SZCODE.view();
        e.SZBUFFER = notice(r, no, true);
        // Added before the checks below so that giveBack also releases this notice's number.
        list.push_back(e);
        if (!e.SZBUFFER) {
            giveBack();
            message("ED274", "Функция в этой версии программы недоступна.", Icon::Warning);
            return 0;
        }
        if (vz == 3 && edRegistry().createZK(u_, e.SZBUFFER) != 1) {
            giveBack();
            message("ED274 не создан", "ЗК для ED274 не создан: пакет не отправлен", Icon::Error);
            return 0;
        }
    }
    // Counts the notices only, not the packet's head.
    head.EDQUANTITY = static_cast<int32_t>(list.size());
    const int r = ufebsSendPacketEID(u_, head, list, false);
    // Only this result gives the numbers back here; any other is passed to the caller unchanged.
    if (r == UFEBS_NOT_AVAILABLE) {
        giveBack();
        message("PacketEID", "Функция в этой версии программы недоступна.", Icon::Warning);
    }
    return r;
}

// Only asks and creates nothing. The question is put with "No" as the default button, and with no
// marked rows it is replaced by a warning.
bool Ed274List::mAskCreate(bool packet) {
    if (LCOUNT <= 0) {
        message("Внимание!", "Нет отмеченных записей", Icon::Warning);
        return false;
    }
    const std::string q =
        std::string(packet ? "Создать PackeEID c ED274 по отмеченным записям в количестве "
                           : "Создать ED274 по отмеченным записям в количестве ") +
        std::to_string(LCOUNT) + " ?";
    return message("Внимание!", q, Icon::Question, BtnYes | BtnNo, BtnNo) == BtnYes;
}

// Runs the list window and acts on its result: 1 creates separate notices, 2 a packet, anything
// else nothing. The return value repeats that choice and does not tell whether the creation
// succeeded; 1 is also returned when no day is loaded.
int Ed274List::mED274List(cUFEBC& master) {
    if (master.LDATE == 0) {
        message("", "День не загружен");
        return 1;
    }
    if (rememberedDate() == 0)
        rememberedDate() = master.LDATE;
    Ed274ListWindows* w = Ed274ListWindows::bound();
    if (!w)
        return 0;
    Ed274List l(master);
    l.filter.EDDATE = rememberedDate();
    l.filter.byDate = true;
    const int r = w->listWindow(l);
    if (r == 1) {
        l.mCreateSingles();
        return 1;
    }
    if (r == 2) {
        l.mCreatePacket();
        return 2;
    }
    return 0;
}

} // namespace tq
