/*
 * Shared behaviour for a family of message types: registering a type with its reader, titling its
 * windows, building its XML text, and creating a message under a reserved number. A type passes
 * through finRegister once; its reader then looks it up in the registry by name on each call and
 * lets the generic frame reader fill the record. Creation runs in a fixed order: a loaded day, a
 * free number, the writer's text, then the hand-over, which either registers the key or gives the
 * number back. The per-type rows of the day list sit in one map behind a mutex.
 */
#include "ufebs/financial/fin_type.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_view.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/workplace/edno_registry.h"

#include "common/tqxml.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace tq {

namespace {

// The root's namespace is its own declaration: a prefixed one ("xmlns:dsig") is no field of the
// family's and is reported like any other name the reader does not handle.
void ownNamespace(cUFEBC& u, const EdTable& tb, void* rec, const tqXML& q, std::size_t root,
                  std::size_t last) {
    const EdField* ns = nullptr;
    for (const EdField& f : tb.fields)
        if (f.kind == EdKind::Xmlns)
            ns = &f;
    if (!ns)
        return;
    // Levels are compared by absolute value. With the root at level 1, only nodes at level 2
    // count, so a declaration on a deeper element is passed over.
    const int L = std::abs(q.level(root));
    char* field = static_cast<char*>(rec) + ns->offset;
    // Cleared first, so a root with no unprefixed declaration of its own ends with an empty field,
    // whatever the frame reader stored there.
    copyCut(field, ns->cap, "");
    for (std::size_t i = root + 1; i <= last && q.has(i); ++i) {
        if (std::abs(q.level(i)) != L + 1 || q.name(i) != "xmlns")
            continue;
        if (q.prefix(i).empty())
            copyCut(field, ns->cap, q.data(i));
        else
            u.mXML_AddError(tb.name, 1, "xmlns:" + std::string(q.prefix(i)));
    }
}

} // namespace

// The reader is always replaced, while a viewByRef the type brought itself is kept. The lambdas
// capture the name instead of the type, because `t` is moved into the registry at the end.
void finRegister(EdType t) {
    const std::string name = t.name;
    t.read = [name](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        const EdType* me = edRegistry().find(name);
        if (!me)
            return UFEBS_NOT_AVAILABLE;
        // edReadFrame moves `pos`, so the start is kept to give ownNamespace the range from the
        // root to where reading stopped.
        const std::size_t root = pos;
        const int r = edReadFrame(u, *me, rec, q, pos, fileId);
        // A record with a bad value still gets its namespace; any other error skips this step. The
        // reader's result is returned unchanged either way.
        if ((r == 0 || r == kEdBadValue) && me->table)
            ownNamespace(u, *me->table, rec, q, root, pos);
        return r;
    };
    if (!t.viewByRef)
        t.viewByRef = [name](cUFEBC& u, std::string_view author, int32_t date, int32_t no) {
            const EdType* me = edRegistry().find(name);
            if (!me || !edGuard(*me, &u))
                return 0;
            return edViewByRef(u, *me, author, date, no, false);
        };
    edRegistry().add(std::move(t));
}

// ---- View -----------------------------------------------------------------------------------

std::string finTitle(cUFEBC& u, std::string_view type) {
    std::string desc;
    u.mGetEDTypeText(type, desc);
    return std::string(type) + " " + desc.substr(0, 63);
}

namespace {

std::function<void(EdFrameModel&)> titled(cUFEBC& u, const EdType& t,
                                          const std::function<void(EdFrameModel&)>& fill) {
    const std::string title = finTitle(u, t.table ? std::string_view(t.table->name) : t.name);
    // The title is copied but `fill` is held by reference, so the returned function must not
    // outlive the caller's `fill`. The title is set before `fill` runs, which may therefore
    // replace it.
    return [title, &fill](EdFrameModel& m) {
        m.title = title;
        if (fill)
            fill(m);
    };
}

} // namespace

int finView(cUFEBC& u, const EdType& t, void* rec, int mode,
            const std::function<void(EdFrameModel&)>& fill) {
    return edFrameView(u, t, rec, mode, titled(u, t, fill));
}

EdFrameModel finModel(cUFEBC& u, const EdType& t, void* rec, int mode,
                      const std::function<void(EdFrameModel&)>& fill) {
    return edFrameModel(u, t, rec, mode, titled(u, t, fill));
}

// ---- Writers ----------------------------------------------------------------------------------

std::string FinXml::esc(std::string_view value) {
    return cXML::escapeAll(value);
}

FinXml& FinXml::begin(std::string_view root) {
    o_ += "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<";
    o_ += root;
    o_ += " xmlns=\"";
    o_ += kFinNs;
    o_ += '"';
    return *this;
}

// Only the value is escaped; the name goes out as given. For example, attrNo("EDNo", 7) arrives
// here as "7" and appends CR LF, one blank and EDNo="7".
FinXml& FinXml::attr(std::string_view name, std::string_view value, int indent) {
    o_ += "\r\n";
    blanks(indent);
    o_ += name;
    o_ += "=\"";
    o_ += esc(value);
    o_ += '"';
    return *this;
}

FinXml& FinXml::attrNo(std::string_view name, int64_t value, int indent) {
    // The longest int64_t takes 20 characters with its sign, so 24 are enough. to_chars writes no
    // terminator, hence the length from r.ptr.
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, value);
    return attr(name, std::string_view(b, static_cast<std::size_t>(r.ptr - b)), indent);
}

FinXml& FinXml::attrDate(std::string_view name, int32_t date, int indent) {
    return attr(name, edDateText(date), indent);
}

FinXml& FinXml::key(int32_t no, int32_t date, std::string_view author) {
    return attrNo("EDNo", no).attrDate("EDDate", date).attr("EDAuthor", author);
}

FinXml& FinXml::close() {
    o_ += ">\r\n";
    return *this;
}

FinXml& FinXml::inl(std::string_view name, std::string_view value) {
    o_ += ' ';
    o_ += name;
    o_ += "=\"";
    o_ += esc(value);
    o_ += '"';
    return *this;
}

// Nothing is escaped here, so values belong in text(), attr() or inl().
FinXml& FinXml::raw(std::string_view markup) {
    o_ += markup;
    return *this;
}

FinXml& FinXml::text(std::string_view value) {
    o_ += esc(value);
    return *this;
}

FinXml& FinXml::blanks(int n) {
    // The test comes before the cast: a negative count would turn into a huge size_t.
    if (n > 0)
        o_.append(static_cast<std::size_t>(n), ' ');
    return *this;
}

FinXml& FinXml::crlf() {
    o_ += "\r\n";
    return *this;
}

FinXml& FinXml::end(std::string_view name, int indent) {
    blanks(indent);
    o_ += "</";
    o_ += name;
    o_ += ">\r\n";
    return *this;
}

// ---- Creation -----------------------------------------------------------------------------------

bool finDayLoaded(cUFEBC& u, std::string_view method) {
    if (u.LDATE != 0)
        return true;
    message(method, "День не загружен", Icon::None, BtnOk, BtnOk);
    return false;
}

int32_t finFreeEDNo(cUFEBC& u, std::string_view method) {
    u.mInit();
    const int32_t no = EdNoRegistry::mGetFreeEDNo_COS(u);
    // No message leaves with EDNo 0.
    if (no == 0)
        message(method, "Нет свободного номера EDNo: сообщение не создано", Icon::Error);
    return no;
}

// Zero is ignored, so the result of a failed finFreeEDNo can be passed in as it is.
void finDropEDNo(cUFEBC& u, int32_t no) {
    if (no != 0)
        EdNoRegistry::mReleaseEDNo(u, no);
}

int finHandOver(cUFEBC& u, std::string& text, int32_t edNo, int32_t edDate, std::string_view author,
                std::string_view type) {
    u.FENCENV_SKIPPREVIEW = 0;
    // The hand-over gets its own copy of the number; registering and releasing below use `edNo` as
    // passed in.
    int32_t noIo = edNo;
    int r = 0;
    if (EdHandOverFn handOver = edHandOver())
        r = handOver(u, text, noIo, edDate, author, type);
    else
        r = TransportOut(u).mNewMessageFile(text, noIo, edDate, author, type);
    // Any non-zero result, a negative one included, counts as handed over and keeps the number in
    // use.
    if (r != 0)
        EdNoRegistry::mAddED2List(u, author, edDate, edNo);
    else
        finDropEDNo(u, edNo);
    return r;
}

int finCreate(cUFEBC& u, const EdType& t, void* rec, std::string_view method) {
    // Both checks come before a number is taken, so leaving here has nothing to give back.
    if (!edGuard(t, &u) || !finDayLoaded(u, method))
        return 0;
    const int32_t no = finFreeEDNo(u, method);
    if (no == 0)
        return 0;
    char* base = static_cast<char*>(rec);
    const int32_t date = u.LDATE;
    // The record's type is unknown here, so the key is written through the type's offsets, which
    // must point at 32-bit fields for the number and the date.
    std::memcpy(base + t.offEDNo, &no, sizeof no);
    std::memcpy(base + t.offEDDate, &date, sizeof date);
    // One more than the ten characters taken from SZCODE; a table field at the author's offset
    // replaces it with its own capacity.
    std::size_t cap = 11;
    if (t.table)
        for (const EdField& f : t.table->fields)
            if (f.offset == static_cast<std::size_t>(t.offEDAuthor) && f.cap)
                cap = f.cap;
    copyCut(base + t.offEDAuthor, cap, u.SZCODE.view().substr(0, 10));
    std::string text;
    // Only a writer result of exactly 1 with non-empty text goes on; otherwise the reserved number
    // is released.
    if (!t.write || t.write(u, rec, text, 0) != 1 || text.empty()) {
        finDropEDNo(u, no);
        return 0;
    }
    // finHandOver releases the number itself on a refusal, so it is not dropped again here.
    return finHandOver(u, text, no, date, edAuthor(t, rec), t.table ? t.table->name : t.name) != 0
               ? 1
               : 0;
}

// ---- The day list's per-type rows ---------------------------------------------------------------

namespace {

std::mutex gCosLock;
// Built on first use, so a type can register during static initialisation. std::less<> allows a
// lookup by string_view without building a string.
std::map<std::string, FinCosFn, std::less<>>& cosRows() {
    static std::map<std::string, FinCosFn, std::less<>> m;
    return m;
}

} // namespace

void finSetCosRow(std::string_view type, FinCosFn fn) {
    std::lock_guard g(gCosLock);
    cosRows()[std::string(type)] = std::move(fn);
}

// The pointer outlives the lock because std::map leaves entries in place when others are added.
// Registering the same type again replaces the function behind that same pointer.
const FinCosFn* finCosRow(std::string_view type) {
    std::lock_guard g(gCosLock);
    auto it = cosRows().find(type);
    return it == cosRows().end() ? nullptr : &it->second;
}

} // namespace tq
