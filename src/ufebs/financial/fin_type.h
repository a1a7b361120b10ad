// The financial-messaging family (ED5xx) on the message frame (core/ed_frame.h): what every type
// of the family shares and where it differs from the service messages.
//
// - Display names follow their keys: EDAuthor is followed by SZEDAUTHOR, a receiver by its name,
//   both looked up as the reader meets them.
// - SigValue is kept as text (SIGVALUE): the family has no protection code, so its windows have
//   no "SigValue" button and mode 2 ("В МЦИ") accepts at once; it is never written.
// - The default file name is made in modes 1 and 3 (the frame's rule).
// - Writers assemble their lines themselves (each type keeps its layout) into a text that grows;
//   every value is escaped (& < > ").
// - Creations number from the processing centre's range (mGetFreeEDNo_COS), hand the text to
//   the transport (mNewMessageFile) and register the key (mAddED2List).
// Nested lists are value members: the day list keeps its own copies, and a cleared record is a
// released one.
#pragma once

#include "platform/picture.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tq {

// The namespace every writer of the family puts on its root.
inline constexpr const char* kFinNs = "urn:cbr-ru:ed:v2.0";
// The family's guard message.
inline constexpr const char* kFinGuard = "ED5xx pcUFEBC &= NULL";

namespace fin_detail {
template <class M> struct MemberOf;
template <class C, class V> struct MemberOf<V C::*> { using type = C; };
} // namespace fin_detail

// A row's after-read step: the display name of the UIS member `Uis` ("СЭД БР", "ЦОС БР" or the
// bank's name) into the member `Name`.
template <auto Uis, auto Name> void finUisName(cUFEBC& u, void* rec) {
    using C = typename fin_detail::MemberOf<decltype(Uis)>::type;
    auto& r = *static_cast<C*>(rec);
    r.*Name = DayServices::nameByUIS(u, (r.*Uis).view());
}

// ---- Rows of the family's tables (the reader's common conversions)
// -------------------------------
template <class T> EdRow finNsRow() {
    return ED_ROW(T, XMLNS, "xmlns", Xmlns);
}
template <class T> EdRow finNoRow() {
    return ED_ROW(T, EDNO, "EDNo", Whole).F();
}
template <class T> EdRow finDateRow() {
    return ED_ROW(T, EDDATE, "EDDate", Date).F();
}
// EDAuthor, its name into SZEDAUTHOR.
template <class T> EdRow finAuthorRow() {
    return ED_ROW(T, EDAUTHOR, "EDAuthor", Text)
        .F()
        .then(&finUisName<&T::EDAUTHOR, &T::SZEDAUTHOR>);
}
// EDReceiver, its name into SZEDRECEIVER.
template <class T> EdRow finReceiverRow() {
    return ED_ROW(T, EDRECEIVER, "EDReceiver", Text)
        .then(&finUisName<&T::EDRECEIVER, &T::SZEDRECEIVER>);
}
// SigValue as the text of the element (SIGVALUE); read only.
template <class T> EdRow finSigRow() {
    EdRow r =
        edRow("SigValue", "SIGVALUE", EdKind::SigText, offsetof(T, SIGVALUE), sizeof(T::SIGVALUE));
    r.form = EdForm::Elem;
    r.flags |= EDF_NOWRITE;
    return r;
}

// A table of a record type of the family: the rows given, the file identifier at GFILEPOS.ID.
template <class T> EdTable finTable(const char* name, std::initializer_list<EdField> rows) {
    EdTable x = edTable<T>(name, rows);
    edFileIdAt<T>(x);
    return x;
}

// ---- The type
// ------------------------------------------------------------------------------------- The
// family's slots on the frame: the reader through the registered type (its table), the frame's
// loader (date, duplicate, the record copied whole with its lists into the day list), the release
// (a cleared record), the view by reference (the first record of the day list with the key, mode
// 0), the frame's default file name; the guard message, no protection code.
template <class T> EdType finType(std::string name, int number, const EdTable& table) {
    EdType t = edTypeOf<T>(std::move(name), number, table);
    t.policy.guard = kFinGuard;
    t.policy.zk = false;
    t.load = &edLoadFrame;
    t.release = [](void* rec) {
        *static_cast<T*>(rec) = T{};
        return 0;
    };
    t.defaultFileName = &edFrameFileName;
    return t;
}

// Registers a type of the family: fills its reader and view by reference from the registry and
// keeps the day load's carriage and single rule of the placeholder the day load named.
void finRegister(EdType t);

// ---- The view
// -------------------------------------------------------------------------------------- The
// family's title: the type, a blank and at most 63 characters of its description.
std::string finTitle(cUFEBC& u, std::string_view type);
// The family's window in a mode: the frame's, with the family's title; `fill` adds the type's
// groups and buttons. 1 accepted (always in mode 3), 0 closed.
int finView(cUFEBC& u, const EdType& t, void* rec, int mode,
            const std::function<void(EdFrameModel&)>& fill);
// The model the window would show (tests, tools).
EdFrameModel finModel(cUFEBC& u, const EdType& t, void* rec, int mode,
                      const std::function<void(EdFrameModel&)>& fill);
// The identity rows: "XMLNS:", "EDNo:" (blank when 0), "EDDate:", "EDAuthor:" with its name and,
// when the record has one, "EDReceiver:" with its name.
template <class R> void finIdentityRows(EdFrameGroup& g, const R& r) {
    g.row("XMLNS:", r.XMLNS.str())
        .row("EDNo:", r.EDNO ? std::to_string(r.EDNO) : std::string())
        .row("EDDate:", dateText(r.EDDATE))
        .row("EDAuthor:", r.EDAUTHOR.str() + "  " + r.SZEDAUTHOR.str());
    if constexpr (requires { r.EDRECEIVER; })
        g.row("EDReceiver:", r.EDRECEIVER.str() + "  " + r.SZEDRECEIVER.str());
}

// ---- Writers -----------------------------------------------------------------------------------
// Lines of a family writer, appended to a text that grows; every value is escaped once.
class FinXml {
public:
    explicit FinXml(std::string& out) : o_(out) {}
    // The declaration and CR LF, then "<" + root + " xmlns=" + the family's namespace (the start
    // tag stays open for the attributes).
    FinXml& begin(std::string_view root);
    // An attribute on a line of its own: CR LF, `indent` blanks, name="value".
    FinXml& attr(std::string_view name, std::string_view value, int indent = 1);
    FinXml& attrNo(std::string_view name, int64_t value, int indent = 1);
    FinXml& attrDate(std::string_view name, int32_t date, int indent = 1);
    // EDNo, EDDate and EDAuthor, each on its own line.
    FinXml& key(int32_t no, int32_t date, std::string_view author);
    // Closes the start tag: ">" and CR LF.
    FinXml& close();
    // An attribute in a tag the writer composes on one line: a blank, name="value".
    FinXml& inl(std::string_view name, std::string_view value);
    // Markup as it stands (tag names, "<", "/>").
    FinXml& raw(std::string_view markup);
    // Element text, escaped.
    FinXml& text(std::string_view value);
    FinXml& blanks(int n);
    FinXml& crlf();
    // `indent` blanks, "</" + name + ">" and CR LF.
    FinXml& end(std::string_view name, int indent = 0);
    static std::string esc(std::string_view value);

private:
    std::string& o_;
};

// ---- Creation
// ------------------------------------------------------------------------------------- The steps
// every creation of the family takes. A number taken and not used is given back.
//
// No day loaded: "День не загружен" captioned `method`, false.
bool finDayLoaded(cUFEBC& u, std::string_view method);
// A free EDNo of the processing centre's range (reserved); 0 after "Нет свободного номера EDNo:
// сообщение не создано" captioned `method` when the range is used up.
int32_t finFreeEDNo(cUFEBC& u, std::string_view method);
// A number taken for a message that was not handed over is free again.
void finDropEDNo(cUFEBC& u, int32_t no);
// The new message's key: EDNo from the range, EDDate the loaded day, EDAuthor the bank's code
// (first 10 characters). False (the operator told) without a day or a free number.
template <class T> bool finNewKey(cUFEBC& u, T& r, std::string_view method) {
    if (!finDayLoaded(u, method))
        return false;
    const int32_t no = finFreeEDNo(u, method);
    if (no == 0)
        return false;
    r.EDNO = no;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view().substr(0, 10);
    return true;
}
// The hand-over: FENCENV_SKIPPREVIEW 0, cUFEBC.mNewMessageFile with the text, the key and the
// type; the key registered (mAddED2List) when it was handed over, the number given back when
// not. Its result (non-zero handed over).
int finHandOver(cUFEBC& u, std::string& text, int32_t edNo, int32_t edDate, std::string_view author,
                std::string_view type);
// A creation without a window: the key, the type's writer, the hand-over. `rec` holds the type's
// own fields. 1 created and handed over, 0 not.
int finCreate(cUFEBC& u, const EdType& t, void* rec, std::string_view method);

// ---- The day list of financial messages (PQCOS) -----------------------------------------------
// What a type puts into its rows: the counterparty ("Банк-корреспондент"), the explanation
// ("Пояснения"), the description ("Описание") and whether the description is red (a refusal).
struct FinCosText {
    std::string bank;
    std::string desc1;
    std::string desc2;
    bool red = false;
};
// A type's part of its day-list row (the record of its day list). The type registers it with
// its other slots; the list itself is built by the family.
using FinCosFn = std::function<void(cUFEBC& u, void* rec, FinCosText& out)>;
void finSetCosRow(std::string_view type, FinCosFn fn);
const FinCosFn* finCosRow(std::string_view type);

} // namespace tq
