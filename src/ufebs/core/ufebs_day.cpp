// The day base of the UFEBS object: the day list with its duplicate rule, the date checks of
// every loader, the current file of the day and the counts per type.
#include "ufebs/core/ufebs_day.h"

#include "common/tqxml.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/prefetch.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/pooled_text.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace tq {

// ---- PQED -------------------------------------------------------------------------------------

namespace {
// The hash of a key's author, date and run of 16 numbers: the numbers of a run stand side by side
// in the table (a day's numbers mostly come in order), its low 32 bits the key's tag.
uint64_t keyHash(std::string_view author, int32_t date, int32_t no) {
    // The author as two words loaded whole, its first and last eight bytes: its bytes copied
    // into a pair of words would be read back before their stores are done.
    const tqxml_detail::ShortKey a = tqxml_detail::shortKey(author);
    uint64_t h = (a.x * 0x9E3779B97F4A7C15ull) ^ (a.y + author.size());
    h = (h ^ (static_cast<uint64_t>(static_cast<uint32_t>(date)) << 32 |
              (static_cast<uint32_t>(no) >> 4))) *
        0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return (h & ~uint64_t{0xFFFFFFFF}) | static_cast<uint32_t>(h >> 32 ^ static_cast<uint32_t>(no));
}

bool keyLess(const tqEDDay& x, const tqEDDay& y) {
    // One comparison of the authors, most often equal.
    if (const int c = x.EDAUTHOR.view().compare(y.EDAUTHOR.view()))
        return c < 0;
    return std::tie(x.EDDATE, x.EDNO, x.FCOPY) < std::tie(y.EDDATE, y.EDNO, y.FCOPY);
}
} // namespace

std::size_t EdDayIndex::slotOf(std::string_view author, int32_t date, int32_t no,
                               uint32_t* tagOut) const {
    const std::size_t mask = slots_.size() - 1;
    const uint64_t h = keyHash(author, date, no);
    const auto tag = static_cast<uint32_t>(h);
    if (tagOut)
        *tagOut = tag;
    for (std::size_t i = ((h >> 32) + (static_cast<uint32_t>(no) & 15)) & mask;;
         i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (!s.at)
            return i;
        if (s.tag != tag)
            continue;
        const tqEDDay& d = recs_[s.at - 1];
        if (d.EDNO == no && d.EDDATE == date && d.EDAUTHOR.view() == author)
            return i;
    }
}

void EdDayIndex::prefetch(std::string_view author, int32_t date, int32_t no) const {
    if (slots_.empty())
        return;
    const uint64_t h = keyHash(author, date, no);
    __builtin_prefetch(
        &slots_[((h >> 32) + (static_cast<uint32_t>(no) & 15)) & (slots_.size() - 1)]);
}

uint32_t EdDayIndex::head(std::string_view author, int32_t date, int32_t no) const {
    return slots_.empty() ? 0 : slots_[slotOf(author, date, no)].at;
}

const tqEDDay* EdDayIndex::find(std::string_view author, int32_t date, int32_t no,
                                int32_t fcopy) const {
    for (uint32_t i = head(author, date, no); i; i = next_[i - 1]) {
        const tqEDDay& d = recs_[i - 1];
        if (d.FCOPY == fcopy)
            return &d;
        if (d.FCOPY > fcopy)
            break;
    }
    return nullptr;
}

void EdDayIndex::grow() {
    std::vector<Slot> old(std::max<std::size_t>(1024, slots_.size() * 2));
    old.swap(slots_);
    for (const Slot& s : old)
        if (s.at) {
            const tqEDDay& d = recs_[s.at - 1];
            slots_[slotOf(d.EDAUTHOR.view(), d.EDDATE, d.EDNO)] = s;
        }
}

void EdDayIndex::add(tqEDDay&& r, std::size_t found, uint32_t tag) {
    if (found == SIZE_MAX && (keys_ + 1) * 2 > slots_.size())
        grow();
    const tqEDDay& d = recs_.emplace_back(std::move(r));
    const auto at = static_cast<uint32_t>(recs_.size());
    next_.push_back(0);
    if (found == SIZE_MAX)
        found = slotOf(d.EDAUTHOR.view(), d.EDDATE, d.EDNO, &tag);
    Slot& slot = slots_[found];
    uint32_t& first = slot.at;
    if (!first) {
        first = at;
        slot.tag = tag;
        ++keys_;
        return;
    }
    // After the registrations of its key with the same or a lower FCOPY.
    uint32_t prev = 0, cur = first;
    while (cur && recs_[cur - 1].FCOPY <= d.FCOPY) {
        prev = cur;
        cur = next_[cur - 1];
    }
    next_[at - 1] = cur;
    (prev ? next_[prev - 1] : first) = at;
}

void EdDayIndex::free() {
    recs_.clear();
    next_.clear();
    // The table keeps its size for the next day, which is most often as large.
    std::fill(slots_.begin(), slots_.end(), Slot{});
    keys_ = 0;
    paths_.clear();
    lastPath_.clear();
}

stext<255> EdDayIndex::filePath(std::string_view path) {
    if (lastPath_.view() != path) {
        auto it = paths_.find(path);
        if (it == paths_.end())
            it = paths_.emplace(std::string(path), stext<255>(path)).first;
        lastPath_ = it->second;
    }
    return lastPath_;
}

std::size_t EdDayIndex::removeByFile(int32_t fileId) {
    // Counted first: a file that registered nothing leaves every record as it stands.
    std::size_t n = 0;
    for (std::size_t i = 0; i < recs_.size(); ++i)
        n += recs_[i].ID_FILE == fileId;
    if (!n)
        return 0;
    std::vector<tqEDDay> kept;
    kept.reserve(recs_.size() - n);
    for (std::size_t i = 0; i < recs_.size(); ++i)
        if (recs_[i].ID_FILE != fileId)
            kept.push_back(std::move(recs_[i]));
    // The rest registered again in their order: each key keeps the order of its records.
    recs_.clear();
    next_.clear();
    slots_.clear();
    keys_ = 0;
    for (tqEDDay& r : kept)
        add(std::move(r));
    return n;
}

std::vector<const tqEDDay*> EdDayIndex::ordered() const {
    std::vector<const tqEDDay*> v;
    v.reserve(recs_.size());
    for (std::size_t i = 0; i < recs_.size(); ++i)
        v.push_back(&recs_[i]);
    // Records of one key in the order they were registered.
    std::stable_sort(v.begin(), v.end(),
                     [](const tqEDDay* a, const tqEDDay* b) { return keyLess(*a, *b); });
    return v;
}

int32_t EdDayIndex::takeHighestFree(std::string_view author, int32_t date, int32_t from, int32_t lo,
                                    std::set<int32_t>& taken) const {
    if (lo < 1)
        lo = 1;
    for (int32_t n = from; n >= lo; --n)
        if (!head(author, date, n) && taken.insert(n).second)
            return n;
    return 0;
}

// ---- The payment lists ------------------------------------------------------------------------

namespace {
// A payment list's rows let go from the last read the first few lines of each row, which stand
// some way apart: the rows some way ahead are asked for meanwhile, so that a row's lines are
// there when it goes. What a row holds stands in its first bytes (the type, the members that
// hold memory, the file position last).
void askRowsAhead(const std::vector<tqED1__>& rows) {
    constexpr std::size_t kAhead = 8;
    constexpr std::size_t kHeld = offsetof(tqED1__, GFILEPOS) + sizeof(gFilePosRow);
    if (rows.size() > kAhead)
        prefetchBytes(&rows[rows.size() - 1 - kAhead], kHeld);
}
} // namespace

void releasePaymentRows(std::vector<tqED1__>& rows, void (*each)(tqED1__&)) {
    // A row lets go of what it holds one member after the other, and each of them would wait for
    // its row's lines to come from memory. The rows go from the last, each right after it is
    // seen, so that every row is read once.
    while (!rows.empty()) {
        askRowsAhead(rows);
        if (each)
            each(rows.back());
        rows.pop_back();
    }
}

void EdDayIndex::freeAlong(std::vector<tqED1__>& rows, void (*each)(tqED1__&)) {
    // A payment's message is let go by its registration and by its row: when the row goes right
    // after the registration the message's state is read from memory once, not once by each.
    // The registrations of a day stand in the order its payments' rows were made.
    while (!recs_.empty()) {
        const tqEDDay& r = recs_.back();
        const bool along = r.BODY && !rows.empty() && rows.back().SZBUFFER.rec.sharesWith(r.BODY);
        recs_.pop_back();
        if (along) {
            askRowsAhead(rows);
            if (each)
                each(rows.back());
            rows.pop_back();
        }
    }
    free();
    releasePaymentRows(rows, each);
}

// ---- Date checks ------------------------------------------------------------------------------

namespace {

bool dayIsPaymentType(std::string_view t) {
    // "ED101".."ED105", "ED110", "ED111": every load asks, so the name is read once.
    if (t.size() != 5 || t[0] != 'E' || t[1] != 'D' || t[2] != '1')
        return false;
    const char a = t[3], b = t[4];
    return (a == '0' && b >= '1' && b <= '5') || (a == '1' && (b == '0' || b == '1'));
}

// A type registered as a payment (kept out of isPayment, whose first test answers for most).
[[gnu::noinline]] bool registeredPayment(std::string_view t) {
    const EdType* r = edRegistry().find(t);
    return r && r->payment;
}

// A payment message: one of the seven types above or a type registered as a payment.
inline bool isPayment(std::string_view t) {
    return dayIsPaymentType(t) || registeredPayment(t);
}

// Whether two registrations of payments under one key carry the same message: the same type
// and the same text once written. Without the messages (a caller that has none) they count as
// the same.
bool sameContent(cUFEBC& u, const tqEDDay& a, const tqEDDay& b) {
    if (a.SZTYPE.view() != b.SZTYPE.view())
        return false;
    if (!a.BODY || !b.BODY || !a.BODYTYPE || !b.BODYTYPE)
        return true;
    if (a.BODYTYPE != b.BODYTYPE || !a.BODYTYPE->table)
        return a.BODYTYPE == b.BODYTYPE;
    std::string ta, tb;
    edWriteMessage(u, *a.BODYTYPE->table, a.BODY.get(), ta, 1);
    edWriteMessage(u, *b.BODYTYPE->table, b.BODY.get(), tb, 1);
    return ta == tb;
}

// A file of the day as its name (its number when the day's list does not hold it).
std::string fileText(cUFEBC& u, int32_t id) {
    if (const tqDayFile* f = id ? u.dayFile(id) : nullptr)
        return f->SZFN.str();
    return std::to_string(id);
}
} // namespace

int cUFEBC::mCheckEDDate(std::string_view caller, int32_t date) {
    if (date == LDATE)
        return 1;
    mTrace(std::string(trimRight(caller)) + " Неверная Дата: " + dateText(date, "@d06.", true) +
               ". Должна быть " + dateText(LDATE, "@d06.", true) + ".",
           2);
    return 0;
}

int cUFEBC::mCheckEDDateNotLater(std::string_view caller, int32_t date) {
    if (date <= LDATE)
        return 1;
    mTrace(std::string(trimRight(caller)) + " Неверная Дата: " + dateText(date, "@d06.", true) +
               ". Должна быть " + dateText(LDATE, "@d06.", true) + ".",
           2);
    return 0;
}

// ---- The duplicate rule -----------------------------------------------------------------------

int cUFEBC::mXML_CheckUniqueED(const EdLoadContext& at, std::string_view author, int32_t date,
                               std::string_view type, std::string_view typeText, int32_t no,
                               const EdAny* msg) {
    mInit();
    std::lock_guard<std::recursive_mutex> g(owner_);
    if (!at.index)
        return 0;
    const tqDayFile* f = at.file;
    tqEDDay r;
    r.EDNO = no;
    r.EDDATE = date;
    // The key's author is clear: the value's bytes alone are written.
    copyShort(r.EDAUTHOR.d, author.data(), std::min(author.size(), r.EDAUTHOR.capacity - 1));
    // A day's registrations come in runs of one type: the pooled name is looked for on a change
    // (a few bytes compared in place).
    static thread_local stext<31> lastType;
    if (!tqxml_detail::sameText(lastType.view(), type))
        lastType = pooledText<31>(type);
    r.SZTYPE = lastType;
    r.GFILEPOS.ID = f ? f->ID : 0;
    r.ID_FILE = r.GFILEPOS.ID;
    // The file's path is shared by its registrations: taken straight from where it is kept.
    if (f && !at.filePath.empty())
        r.GFILEPOS.SZFN = at.filePath;
    else if (f)
        r.GFILEPOS.SZFN = at.index->filePath(f->SZFILE.view());
    const bool payment = isPayment(typeText);
    if (payment && msg && *msg) {
        r.BODY = msg->rec;
        r.BODYTYPE = msg->type;
    }
    const tqEDDay* found =
        payment ? at.index->findIfElseInsert(
                      std::move(r), [](const tqEDDay& d) { return isPayment(d.SZTYPE.view()); })
                : at.index->find(r.EDAUTHOR.view(), date, no, 0);
    if (!found) {
        if (!payment)
            at.index->insert(std::move(r));
        return 0;
    }
    const std::string key = " EDNo=" + std::to_string(no) + ", EDDate=" + edDateText(date) +
                            ", EDAuthor=" + std::string(author);
    if (payment && !sameContent(*this, *found, r)) {
        // Two payments under one key: the second is not taken, and the operator is told which.
        mTrace(std::string(typeText) + key + " в файле " + fileText(*this, r.ID_FILE) +
                   " отличается от загруженного " + found->SZTYPE.str() + " в файле " +
                   fileText(*this, found->ID_FILE) + ". Не загружен.",
               8);
        return -1;
    }
    if (dayIsPaymentType(typeText)) {
        r.FCOPY = 1;
        at.index->insert(std::move(r));
        return -1;
    }
    mTrace(std::string(typeText) + key + " уже загружен в файле " + std::to_string(found->ID_FILE) +
               ". Пропускаем.",
           8);
    return -1;
}

// ---- The day's files and their rows ------------------------------------------------------------

int32_t cUFEBC::mGetFileID(std::string_view path) {
    mInit();
    // A transfer asks for the day's files in their order: the row after the one found last is
    // looked at first, so that a day of thousands of files is not searched whole for each.
    static thread_local std::size_t lastFound = 0;
    const tqDayFile* next = PQFILES->get(lastFound + 1);
    std::size_t pos =
        next && next->SZFILE.view() == path
            ? lastFound + 1
            : PQFILES->findIf([&](const tqDayFile& f) { return f.SZFILE.view() == path; });
    if (pos)
        lastFound = pos;
    return pos ? (*PQFILES)[pos].ID : 0;
}

tqDayFile* cUFEBC::dayFile(int32_t id) {
    mInit();
    // The files listed with the day stand at the position of their number.
    if (tqDayFile* f = id > 0 ? PQFILES->get(static_cast<std::size_t>(id)) : nullptr;
        f && f->ID == id)
        return f;
    return PQFILES->get(PQFILES->findIf([&](const tqDayFile& f) { return f.ID == id; }));
}

int cUFEBC::mSetFileRowState(tqDayFile* f, int style, int error) {
    if (f) {
        f->LSTYLE01 = f->LSTYLE02 = f->LSTYLE03 = f->LSTYLE04 = f->LSTYLE05 = f->LSTYLE06 =
            f->LSTYLE07 = style;
        f->ISERROR = error;
    }
    return 0;
}

int cUFEBC::mSetFileRowStyle(tqDayFile* f, int style) {
    if (f) {
        const int err = style == 3 ? 1 : f->ISERROR;
        mSetFileRowState(f, style, err);
    }
    return 0;
}

// ---- Counts per type --------------------------------------------------------------------------

namespace {
// A type of the registry this build provides (a type only named by the day load is not).
bool isCountedType(std::string_view t) {
    const EdType* r = edRegistry().find(t);
    return r && !r->pending && t != "Packet";
}

// The row of a type in a count list, added in key order when missing.
tqListED& countRow(std::vector<tqListED>& v, std::string_view t, std::string_view desc) {
    auto it = std::lower_bound(v.begin(), v.end(), t, [](const tqListED& a, std::string_view b) {
        return a.SZED.view() < b;
    });
    if (it == v.end() || it->SZED.view() != t) {
        tqListED r;
        r.SZED = t;
        r.SZDESC = desc;
        it = v.insert(it, r);
    }
    return *it;
}
} // namespace

int cUFEBC::mCountEDType(std::string_view type, tqDayFile* file, int32_t times) {
    mInit();
    std::lock_guard<std::recursive_mutex> g(owner_);
    const std::string_view t = type.substr(0, 6);
    std::string desc;
    if (const tqEDType* r = edTypeRow(*PQEDTYPE, t))
        desc = r->SZNAME.view();
    else if (!PQLISTED->findIf([&](const tqListED& r) { return r.SZED.view() == t; }) &&
             !isCountedType(t))
        return 0; // neither a listed type name nor a registered type: not counted
    countRow(PQLISTED->items(), t, desc).COUNT += times;
    if (file)
        countRow(file->PQLISTEDFILE, t, desc).COUNT += times;
    return 0;
}

int cUFEBC::mSkipEDType(std::string_view type, tqDayFile* file) {
    mInit();
    std::lock_guard<std::recursive_mutex> g(owner_);
    const std::string_view t = type.substr(0, 6);
    const std::size_t n = PQLISTED->findIf([&](const tqListED& r) { return r.SZED.view() == t; });
    if (!n)
        return 0;
    ++(*PQLISTED)[n].ISSKIPPED;
    if (file)
        ++countRow(file->PQLISTEDFILE, t, (*PQLISTED)[n].SZDESC.view()).ISSKIPPED;
    return 0;
}

} // namespace tq
