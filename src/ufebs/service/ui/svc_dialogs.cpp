/*
 * Builds the creation form of an ED274 answer over a record that the caller owns. The constructor
 * shows the fixed fields read-only and offers the number, answer code and annotation for input,
 * with buttons that open the two referenced messages. create() moves the input into the record,
 * refuses an empty or overlong annotation with the window still open, and otherwise closes with 1.
 */
#include "ufebs/service/ui/svc_dialogs.h"

#include "platform/field_checks.h"
#include "platform/text_trim.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/info/info_frame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>

namespace tq {

namespace {

QLineEdit* svcShown(const std::string& v, QWidget* parent, bool readOnly = true) {
    auto* e = new QLineEdit(qs(v), parent);
    e->setReadOnly(readOnly);
    return e;
}

// EDNo within the numbers set for the bank's messages to the territorial office (any number
// when the range is not set).
QSpinBox* number(const cUFEBC& u, int32_t no, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    // The range counts as set when its lower bound is positive and the upper one is not below it.
    // Bounds of 100 and 50 would therefore fall back to 1 to 999999999.
    if (u.LMINEDNO_TU > 0 && u.LMAXEDNO_TU >= u.LMINEDNO_TU)
        s->setRange(u.LMINEDNO_TU, u.LMAXEDNO_TU);
    else
        s->setRange(1, 999999999);
    // QSpinBox clamps this to the range set above: with 500 to 900 and no number given, the 1
    // becomes 500.
    s->setValue(no > 0 ? no : 1);
    return s;
}

// Item i of the list is codes[i], which create() relies on to turn the chosen index back into a
// code.
QComboBox* codeList(const SvcCodes& codes, std::string_view current, QWidget* parent) {
    auto* c = new QComboBox(parent);
    int at = -1;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        c->addItem(qs(codes[i].first + " " + codes[i].second));
        if (codes[i].first == current)
            at = static_cast<int>(i);
    }
    // When no code equals the current one, the index stays -1 and the list opens with nothing
    // chosen instead of suggesting its first entry.
    c->setCurrentIndex(at);
    return c;
}

void refBox(QVBoxLayout* v, QWidget* host, const char* title, const gEDRef& r) {
    auto* g = new QGroupBox(qs(title), host);
    auto* f = new QFormLayout(g);
    f->addRow(qs("EDNo:"), svcShown(std::to_string(r.EDNO), g));
    f->addRow(qs("EDDate:"), svcShown(dateText(r.EDDATE), g));
    f->addRow(qs("EDAuthor:"), svcShown(r.EDAUTHOR.str(), g));
    v->addWidget(g);
}

} // namespace

// ---- ED274 -----------------------------------------------------------------------------------

Ed274Dialog::Ed274Dialog(cUFEBC& u, gED274& r, const SvcCodes& codes, QWidget* parent)
    : kit::Window("Создание ED274 ", parent), r_(r), codes_(codes) {
    moveOnWithEnter();
    auto* form = new QFormLayout();
    form->addRow(qs("EDDate:"),
                 svcShown(dateText(r.EDDATE) + "  " + infoWeekday(r.EDDATE), host()));
    no_ = number(u, r.EDNO, host());
    form->addRow(qs("EDNo:"), no_);
    form->addRow(qs("EDAuthor:"),
                 svcShown(r.EDAUTHOR.str() + "  " + DayServices::nameByUIS(u, r.EDAUTHOR.view()), host()));
    form->addRow(qs("EDReceiver:"),
                 svcShown(r.EDRECEIVER.str() + "  " + DayServices::nameByUIS(u, r.EDRECEIVER.view()), host()));
    form->addRow(qs("SumPT:"), svcShown(r.SUMPT.text(), host()));
    code_ = codeList(codes, r.INFOCODE.view(), host());
    form->addRow(qs("Код ответа:"), code_);
    annotation_ = new QTextEdit(qs(r.ANNOTATION.str()), host());
    annotation_->setMaximumHeight(80);
    form->addRow(qs("Annotation:"), annotation_);
    v_->addLayout(form);
    refBox(v_, host(), "Исх. EPD:", r.GEDREFID);
    refBox(v_, host(), "Исх ED273:", r.GINITIALED);
    // A reference without a number names no message: said so, not left without an answer.
    auto view = [&u](const gEDRef& ref, const char* caption, const char* what) {
        if (ref.EDNO != 0)
            u.mViewED_ByRef(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO);
        else
            message(caption,
                    std::string("Не указан ") + what + " (EDNo не заполнен): показывать нечего.",
                    Icon::Information, BtnOk, BtnOk);
    };
    button("Просмотр ЭПС", [this, view] { view(r_.GEDREFID, "Просмотр ЭПС", "исходный ЭПС"); });
    button("Просмотр Запроса",
           [this, view] { view(r_.GINITIALED, "Просмотр Запроса", "исходный ED273"); });
    button("Создать", [this] { create(); });
    button("Выход", [this] { closeWith(0); });
    resize(640, 520);
}

void Ed274Dialog::create() {
    // The number and code are stored before the annotation is checked; the annotation itself is
    // stored after both checks pass.
    r_.EDNO = no_->value();
    const int i = code_->currentIndex();
    // With nothing chosen the index is -1 and the record keeps the answer code it came with.
    if (i >= 0 && static_cast<std::size_t>(i) < codes_.size())
        r_.INFOCODE = codes_[static_cast<std::size_t>(i)].first;
    // The message requires its annotation, and a longer one than the record holds would be cut:
    // both are refused with the window open on what was typed.
    const std::string annotation = fromQs(annotation_->toPlainText());
    // Trimming serves this test alone: spaces and line breaks by themselves count as empty, while
    // an accepted text is assigned below as typed.
    std::string why = checks::required("Annotation", trim(annotation, " \t\r\n"));
    if (!why.empty())
        why += "||Подробности: gED274.Annotation пусто";
    else
        why = checks::length("Annotation", annotation, r_.ANNOTATION.capacity - 1);
    if (!why.empty()) {
        message("Создание ED274", why, Icon::Warning, BtnOk, BtnOk);
        annotation_->setFocus(Qt::OtherFocusReason);
        return;
    }
    r_.ANNOTATION = annotation;
    closeWith(1);
}

} // namespace tq
