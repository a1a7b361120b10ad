/*
 * Shows the fields of an ED214 record as editable lines and, on confirmation, writes them back and
 * hands the form to ed214Create(). The constructor fills the entries through shown(), which turns
 * stored values into display text; store() makes the reverse trip, with kopecks() handling the
 * amounts. create() fixes the order: check the typed lines, store them, then create the message.
 * The window works directly on the caller's ED214Form, so edits land in that record, and both the
 * form and the cUFEBC must outlive the window.
 */
#include "ufebs/service/ui/ed214_create_window.h"

#include "platform/field_checks.h"
#include "platform/ui/entry.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/service/service_views.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include <cstring>

namespace tq {

namespace {

// Reads one member by its table path, a nested one being written with a slash. A form without a
// record gives empty text, so the window can still be built.
std::string shown(const ED214Form& f, const char* path) {
    if (!f.rec)
        return {};
    const std::string v = edValueText(*f.rec.type->table, f.rec.rec.get(), path);
    if (std::strcmp(path, "EDDATE") == 0 || std::strcmp(path, "GINITIALED/EDDATE") == 0)
        return edDateText(edParseWhole(v));
    // Amounts are held in kopecks and need the edsum formatting; an empty value counts as 0. They
    // return here, so the zero rule below does not apply to them.
    if (std::strcmp(path, "SUMPT") == 0 || std::strcmp(path, "ACPTSUM") == 0) {
        edsum s;
        s.v = v.empty() ? 0 : std::stoll(v);
        return sumText(s, true);
    }
    // A zero in the remaining members means "not set" and is shown as an empty line.
    return v == "0" ? std::string() : v;
}

// An amount as typed ("1234.56") in kopecks.
std::string kopecks(const std::string& t) {
    const std::size_t dot = t.find_first_of(".,");
    std::string whole = t.substr(0, dot), frac = dot == std::string::npos ? "" : t.substr(dot + 1);
    // Padding before the cut gives exactly two digits: "1234.5" has the fraction "5", which
    // becomes "500" and then "50", so the result is "123450". Without a separator "12" gives
    // "1200"; digits past the second are dropped, not rounded.
    frac = (frac + "00").substr(0, 2);
    const std::string all = whole + frac;
    // Anything but digits, or nothing before the separator, yields "0"; that is how an empty
    // amount is stored.
    return all.find_first_not_of("0123456789") == std::string::npos && !whole.empty() ? all : "0";
}

} // namespace

Ed214CreateWindow::Ed214CreateWindow(cUFEBC& u, ED214Form& f, QWidget* parent)
    : kit::Window("ED214 Извещение об акцепте", parent), u_(u), f_(f) {
    moveOnWithEnter();
    auto* form = new QFormLayout();
    auto add = [&](const char* member, const char* label, const char* tip) {
        auto* e = new QLineEdit(qs(shown(f, member)), host());
        if (*tip)
            e->setToolTip(qs(tip));
        form->addRow(qs(label), e);
        // The member path is both the key for reading the value and the key store() looks up
        // later, so the two lists of names must agree.
        entries_[member] = e;
    };
    add("XMLNS", "XMLNS:", "");
    add("EDNO", "EDNo:", "");
    add("EDDATE", "EDDate:", "");
    add("EDAUTHOR", "EDAuthor:", "");
    add("EDRECEIVER", "EDReceiver *:", "Уникальный идентификатор получателя ЭС");
    codes_ = new QComboBox(host());
    const std::string code = shown(f, "ACPTCODE");
    for (const tqPickCode& c : f.codes) {
        codes_->addItem(qs(c.SZTEXT.str()), qs(c.SZCODE.str()));
        // The visible text is the description while the code travels as item data. If no code
        // matches, the combo box stays on its first item.
        if (c.SZCODE.view() == code)
            codes_->setCurrentIndex(codes_->count() - 1);
    }
    // With no list of codes the record's own code becomes the sole item, so store() writes it back
    // unchanged.
    if (codes_->count() == 0)
        codes_->addItem(qs(code), qs(code));
    codes_->setToolTip(qs("AcptCode: Код акцепта"));
    form->addRow(qs("Код акцепта *:"), codes_);
    add("SUMPT", "Сумма, предъявленная к акцепту *:", "SumPT: Сумма, предъявленная к акцепту");
    add("ACPTSUM", "Сумма акцепта:",
        "AcptSum: Сумма акцепта. Указывается при частичном акцепте платежного требования");
    add("VIOLATION", "Характер нарушения:",
        "Violation: Характер нарушения, пункт, №, дата договора.\r\nУказывается при полном или "
        "частичном отказе плательщика\r\n от акцепта платежного требования");
    add("GINITIALED/EDNO", "ED213 * EDNo:", "");
    add("GINITIALED/EDDATE", "ED213 * EDDate:", "");
    add("GINITIALED/EDAUTHOR", "ED213 * EDAuthor:", "");
    v_->addLayout(form);
    button("Создать", [this] {
        // Any result other than 1 leaves the window open with the typed text intact.
        if (create() == 1)
            closeWith(1);
    });
    button("Выход", [this] { closeWith(0); });
    resize(560, 480);
}

QLineEdit* Ed214CreateWindow::entryOf(const std::string& member) const {
    auto it = entries_.find(member);
    return it == entries_.end() ? nullptr : it->second;
}

void Ed214CreateWindow::store() {
    if (!f_.rec)
        return;
    const EdType& t = *f_.rec.type;
    void* r = f_.rec.rec.get();
    // The pointer is used unchecked: a name the constructor did not add would insert a null entry
    // and crash here.
    auto text = [&](const char* m) { return fromQs(entries_[m]->text()); };
    edSetValue(t, r, "XMLNS", text("XMLNS"));
    edSetValue(t, r, "EDNO", text("EDNO"));
    // edSetValue() takes text, so the parsed date is passed as its decimal number, the form
    // shown() reads back.
    edSetValue(t, r, "EDDATE", std::to_string(edParseDate(text("EDDATE"))));
    edSetValue(t, r, "EDAUTHOR", text("EDAUTHOR"));
    edSetValue(t, r, "EDRECEIVER", text("EDRECEIVER"));
    edSetValue(t, r, "ACPTCODE", fromQs(codes_->currentData().toString()));
    edSetValue(t, r, "SUMPT", kopecks(text("SUMPT")));
    edSetValue(t, r, "ACPTSUM", kopecks(text("ACPTSUM")));
    edSetValue(t, r, "VIOLATION", text("VIOLATION"));
    if (const EdField* g = edFieldNamed(*t.table, "GINITIALED")) {
        // The reference to the ED213 is written in place through the field's offset, which holds
        // only while GINITIALED is a gEDRef in the record.
        auto& ref = *reinterpret_cast<gEDRef*>(static_cast<char*>(r) + g->offset);
        ref.EDNO = edParseWhole(text("GINITIALED/EDNO"));
        ref.EDDATE = edParseDate(text("GINITIALED/EDDATE"));
        ref.EDAUTHOR = text("GINITIALED/EDAUTHOR");
    }
}

int Ed214CreateWindow::create() {
    // An amount or a participant's code that is not one is refused as typed, never sent as 0.
    auto uis = [](const char* f) {
        // The label is captured as a bare pointer, which is fine for the string literals passed
        // below.
        return [f](std::string_view v) { return checks::uis(f, v); };
    };
    auto sum = [](const char* f) {
        return [f](std::string_view v) { return checks::amount(f, v); };
    };
    // A date that is none is said to be one, not taken as a field left empty.
    auto day = [](const char* f) {
        return [f](std::string_view v) { return checks::isoDate(f, v); };
    };
    // The checks must precede store(), since kopecks() would silently turn a mistyped amount into
    // 0. A failed check returns 0 with the record untouched.
    if (!kit::checkLines(
            {{entryOf("EDDATE"), "EDDate", day("EDDate")},
             {entryOf("EDAUTHOR"), "EDAuthor", uis("EDAuthor")},
             {entryOf("EDRECEIVER"), "EDReceiver", uis("EDReceiver")},
             {entryOf("SUMPT"), "Сумма, предъявленная к акцепту",
              sum("Сумма, предъявленная к акцепту")},
             {entryOf("ACPTSUM"), "Сумма акцепта", sum("Сумма акцепта")},
             {entryOf("GINITIALED/EDDATE"), "ED213 EDDate", day("ED213 EDDate")},
             {entryOf("GINITIALED/EDAUTHOR"), "ED213 EDAuthor", uis("ED213 EDAuthor")}}))
        return 0;
    store();
    return ed214Create(u_, f_);
}

} // namespace tq
