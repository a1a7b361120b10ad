/*
 * Lets the user fill in an ED243 v2 request held by an Ed243v2Form that the caller owns. The
 * constructor builds the widgets, connects them and ends with refresh(), which copies the form's
 * state to the screen, while take() copies the typed fields the other way. The buttons that pick a
 * receiver or a payment run take(), then the form's call, then refresh(). The request code decides
 * through showPages() which extra tab is visible. create() checks the typed details, takes them,
 * asks the form's fix() for a reason to refuse and closes with 1 when there is none.
 */
#include "ufebs/service/ui/ed243v2_dialog.h"

#include "platform/field_checks.h"
#include "platform/ui/entry.h"

#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/info/info_frame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace tq {

namespace {

// The parent owns the field, so callers keep a pointer just when refresh() has to write to it
// later.
QLineEdit* shown(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

} // namespace

// The dialog keeps a reference to f and writes into it while open, so the form must outlive the
// window.
Ed243v2Dialog::Ed243v2Dialog(Ed243v2Form& f, QWidget* parent)
    : kit::Window("Создание ED243 v2", parent), f_(f) {
    moveOnWithEnter();
    auto* form = new QFormLayout();
    auto* author = shown(host());
    author->setText(qs(f.REC.EDAUTHOR.str() + "  " + f.AUTHORNAME));
    form->addRow(qs("EDAuthor:"), author);
    auto* date = shown(host());
    date->setText(qs(edDateText(f.REC.EDDATE) + "  " + infoWeekday(f.REC.EDDATE)));
    form->addRow(qs("EDDate:"), date);
    no_ = new QSpinBox(host());
    // The range goes first because QSpinBox clamps values to its current range, 0 to 99 by
    // default: set earlier, a number such as 1500 would turn into 99.
    no_->setRange(f.MINNO, f.MAXNO);
    no_->setValue(f.REC.EDNO);
    form->addRow(qs("EDNo:"), no_);
    auto* rline = new QHBoxLayout();
    receiver_ = new QLineEdit(host());
    receiver_->setToolTip(qs("(EDReceiver), Уникальный идентификатор получателя"));
    rline->addWidget(receiver_);
    auto* pick = new QPushButton(qs("..."), host());
    pick->setToolTip(qs("Выбрать получателя сообщения"));
    rline->addWidget(pick);
    receiverName_ = new QLabel(host());
    rline->addWidget(receiverName_, 1);
    form->addRow(qs("Получатель:"), rline);
    // Row i shows CODES[i], and the selection handler turns the row back into a code by that
    // index, so the table must stay unsorted and in step with CODES.
    codes_ = new QTableWidget(static_cast<int>(f.CODES.size()), 1, host());
    codes_->setHorizontalHeaderLabels({qs("Описание")});
    codes_->horizontalHeader()->setStretchLastSection(true);
    codes_->verticalHeader()->hide();
    codes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    codes_->setSelectionMode(QAbstractItemView::SingleSelection);
    codes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    codes_->setToolTip(qs("(EDDefineRequestCode) Код запроса"));
    for (std::size_t i = 0; i < f.CODES.size(); ++i)
        codes_->setItem(static_cast<int>(i), 0,
                        new QTableWidgetItem(qs(f.CODES[i].first + " " + f.CODES[i].second)));
    codes_->setMaximumHeight(140);
    codes_->clearSelection();
    // The dialog opens with no code highlighted. The selection handler is connected further down,
    // so clearing the table here does not write to the record.
    codes_->setCurrentCell(-1, -1);
    form->addRow(qs("Код запроса:"), codes_);
    v_->addLayout(form);

    auto* epd = new QGroupBox(qs("Идендификатор исходного ЭПС OriginalEPD"), host());
    auto* eg = new QHBoxLayout(epd);
    epdNo_ = shown(epd);
    epdDate_ = shown(epd);
    epdAuthor_ = shown(epd);
    eg->addWidget(new QLabel(qs("No:"), epd));
    eg->addWidget(epdNo_);
    eg->addWidget(new QLabel(qs("EDDate:"), epd));
    eg->addWidget(epdDate_);
    eg->addWidget(new QLabel(qs("EDAuthor:"), epd));
    eg->addWidget(epdAuthor_);
    auto* choose = new QPushButton(qs("Выбрать"), epd);
    choose->setToolTip(qs("Выбрать ЭПС"));
    eg->addWidget(choose);
    auto* view = new QPushButton(qs("Просмотр ЭПС"), epd);
    eg->addWidget(view);
    v_->addWidget(epd);

    pages_ = new QTabWidget(host());
    auto* page = new QWidget(pages_);
    auto* grid = new QGridLayout(page);
    // The captions are indexed by Detail, like checks_, details_ and the values in refresh(). A
    // new or moved detail has to change in all of these together.
    const char* const labels[Ed243v2Form::kDetails] = {"Номер р/д",
                                                       "Дата выписки р/д",
                                                       "Счет Плательщика:",
                                                       "Наименование плательщика",
                                                       "Счет Получателя",
                                                       " Наименование получателя",
                                                       "Сумма",
                                                       "Текст запроса"};
    for (std::size_t i = 0; i < Ed243v2Form::kDetails; ++i) {
        checks_[i] = new QCheckBox(qs(labels[i]), page);
        details_[i] = new QLineEdit(page);
        grid->addWidget(checks_[i], static_cast<int>(i), 0);
        grid->addWidget(details_[i], static_cast<int>(i), 1);
        // A ticked box enables its field; the request text is always editable, its box only
        // decides whether the text goes.
        if (i != Ed243v2Form::Text)
            connect(checks_[i], &QCheckBox::toggled, details_[i], &QWidget::setEnabled);
    }
    // The order of the addTab calls fixes the tab indexes used by showPages(): 0 for the details,
    // 1 for the fields, 2 for the register.
    pages_->addTab(page, qs("Реквизиты, поясняющие запрос"));
    fields_ = new QTableWidget(0, 4, pages_);
    fields_->setHorizontalHeaderLabels({qs("m"), qs("FieldNo"), qs("s"), qs("FieldValue")});
    fields_->horizontalHeader()->setStretchLastSection(true);
    fields_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pages_->addTab(fields_, qs("Список уточняемых реквизитов"));
    register_ = new QTableWidget(0, 2, pages_);
    register_->setHorizontalHeaderLabels({qs("TransactionID/FieldNo"), qs("FieldValue")});
    register_->horizontalHeader()->setStretchLastSection(true);
    pages_->addTab(register_, qs("Список уточняемых реквизитов реестра"));
    v_->addWidget(pages_);

    connect(receiver_, &QLineEdit::editingFinished, this, [this] {
        f_.receiverEntry(fromQs(receiver_->text()));
        refresh();
    });
    connect(pick, &QPushButton::clicked, this, [this] {
        // What has been typed goes into the form first, because the refresh() after a successful
        // choice rewrites the fields from the form and would otherwise wipe it.
        take();
        if (f_.pickReceiver())
            refresh();
    });
    connect(choose, &QPushButton::clicked, this, [this] {
        take();
        if (f_.choosePayment())
            refresh();
    });
    connect(view, &QPushButton::clicked, this, [this] { f_.viewPayment(); });
    connect(codes_, &QTableWidget::itemSelectionChanged, this, [this] {
        // With no current row, or one outside CODES, the code becomes empty rather than keeping
        // the former one. Row 2 gives CODES[2].first. The tabs follow at once, since they depend
        // on the code.
        const int row = codes_->currentRow();
        f_.REC.EDDEFINEREQUESTCODE = row >= 0 && static_cast<std::size_t>(row) < f_.CODES.size()
                                         ? f_.CODES[static_cast<std::size_t>(row)].first
                                         : std::string();
        showPages();
    });
    // Enter or a double click toggles a row's mark.
    connect(fields_, &QTableWidget::cellActivated, this, [this](int row, int) {
        // A table row is also the index in PQEDFIELDLIST. Just the mark's cell is rewritten, since
        // a full refresh() would also replace details typed but not yet taken.
        f_.toggleMark(static_cast<std::size_t>(row));
        if (QTableWidgetItem* m = fields_->item(row, 0))
            m->setText(qs(
                f_.REC.GEDDEFINEREQUESTINFO.PQEDFIELDLIST[static_cast<std::size_t>(row)].M.str()));
    });
    button("Выход", [this] { closeWith(0); });
    button("Создать", [this] { create(); });
    // Comes after all the widgets exist, as refresh() writes to the number, receiver, payment,
    // details and field list and then sets the visible tabs.
    refresh();
    resize(760, 680);
}

// Overwrites the number, receiver and details with the form's values, so input not yet passed to
// the form is lost here. The highlighted row of codes_ is left as it is.
void Ed243v2Dialog::refresh() {
    const gED243_v2& r = f_.REC;
    no_->setValue(r.EDNO);
    receiver_->setText(qs(r.EDRECEIVER.str()));
    receiverName_->setText(qs(f_.RECEIVERNAME));
    // A zero number means that no payment is chosen and is shown as a blank, not as "0".
    epdNo_->setText(r.GORIGINALEPD.EDNO ? qs(std::to_string(r.GORIGINALEPD.EDNO)) : QString());
    epdDate_->setText(qs(edDateText(r.GORIGINALEPD.EDDATE)));
    epdAuthor_->setText(qs(r.GORIGINALEPD.EDAUTHOR.str()));
    const gEDDefineRequestInfo_v2& q = r.GEDDEFINEREQUESTINFO;
    // The order must be that of Detail, because take() reads the same fields back by their Detail
    // names. A zero sum is shown as an empty field.
    const std::string values[Ed243v2Form::kDetails] = {q.ACCDOCNO.str(),
                                                       edDateText(q.ACCDOCDATE),
                                                       q.PAYERACC.str(),
                                                       q.PAYERNAME.str(),
                                                       q.PAYEEACC.str(),
                                                       q.PAYEENAME.str(),
                                                       q.SUM.v ? q.SUM.text() : std::string(),
                                                       q.EDDEFINEREQUESTTEXT.str()};
    for (std::size_t i = 0; i < Ed243v2Form::kDetails; ++i) {
        details_[i]->setText(qs(values[i]));
        checks_[i]->setChecked(f_.CHECK[i]);
        // Set directly as well as through the toggled signal: setChecked() emits nothing when the
        // state does not change, so a new box that stays unticked would leave its field enabled.
        details_[i]->setEnabled(i == Ed243v2Form::Text || f_.CHECK[i]);
    }
    const auto& list = q.PQEDFIELDLIST;
    // Rows beyond the new size are dropped by the table, and setItem() deletes the item it
    // replaces, so repeated refreshes do not pile up items.
    fields_->setRowCount(static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int row = static_cast<int>(i);
        fields_->setItem(row, 0, new QTableWidgetItem(qs(list[i].M.str())));
        fields_->setItem(row, 1, new QTableWidgetItem(qs(list[i].FIELDNO.str())));
        // The third column flags with an asterisk the rows that carry a value; the value itself is
        // in the fourth.
        fields_->setItem(row, 2, new QTableWidgetItem(qs(list[i].FIELDVALUE.empty() ? "" : "*")));
        fields_->setItem(row, 3, new QTableWidgetItem(qs(list[i].FIELDVALUE.str())));
    }
    showPages();
}

// Tab 0 stays visible for any code. pageOf() yields one page, so at most one of the two lists is
// shown beside it, and a code with neither page hides both.
void Ed243v2Dialog::showPages() {
    const Ed243v2Form::Page p = Ed243v2Form::pageOf(f_.REC.EDDEFINEREQUESTCODE.view());
    pages_->setTabVisible(1, p == Ed243v2Form::FieldPage);
    pages_->setTabVisible(2, p == Ed243v2Form::RegisterPage);
}

// Does no checking: create() checks the typed details beforehand, while the pick and choose
// buttons call this with whatever is typed. The receiver, request code and field marks are absent
// here because their own handlers pass them to the form as they change.
void Ed243v2Dialog::take() {
    gED243_v2& r = f_.REC;
    r.EDNO = no_->value();
    gEDDefineRequestInfo_v2& q = r.GEDDEFINEREQUESTINFO;
    auto text = [this](Ed243v2Form::Detail d) { return fromQs(details_[d]->text()); };
    q.ACCDOCNO = text(Ed243v2Form::AccDocNo);
    q.ACCDOCDATE = edParseDate(text(Ed243v2Form::AccDocDate));
    q.PAYERACC = text(Ed243v2Form::PayerAcc);
    q.PAYERNAME = text(Ed243v2Form::PayerName);
    q.PAYEEACC = text(Ed243v2Form::PayeeAcc);
    q.PAYEENAME = text(Ed243v2Form::PayeeName);
    // An amount that cannot be read is reset to none, so no part of a failed reading stays in the
    // record.
    if (!q.SUM.setText(text(Ed243v2Form::Sum)))
        q.SUM = {};
    q.EDDEFINEREQUESTTEXT = text(Ed243v2Form::Text);
    for (std::size_t i = 0; i < Ed243v2Form::kDetails; ++i)
        f_.CHECK[i] = checks_[i]->isChecked();
}

void Ed243v2Dialog::create() {
    // A detail typed wrong is refused as typed: an unreadable date or amount went out as none.
    using D = Ed243v2Form::Detail;
    // Builds a checker for one account field. The inner lambda copies the pointer f, which stays
    // valid after this call because the captions passed in are string literals.
    auto account = [](const char* f) {
        return [f](std::string_view v) { return checks::account(f, v, {}); };
    };
    // Runs on the raw text before take(), so a refusal leaves the form's record and ticks as they
    // were and the dialog open.
    if (!kit::checkLines(
            {{details_[D::AccDocDate], "Дата выписки р/д",
              [](std::string_view v) { return checks::isoDate("Дата выписки р/д", v); }},
             {details_[D::PayerAcc], "Счет Плательщика", account("Счет Плательщика")},
             {details_[D::PayeeAcc], "Счет Получателя", account("Счет Получателя")},
             {details_[D::Sum], "Сумма", [](std::string_view v) { return checks::amount("Сумма", v); }}}))
        return;
    take();
    // fix() works on what take() has just stored and returns the reason for a refusal, empty when
    // the request is accepted. After a refusal the dialog stays open with the typed values already
    // in the form.
    const std::string why = f_.fix();
    if (!why.empty()) {
        message("", why, Icon::Warning);
        return;
    }
    closeWith(1);
}

} // namespace tq
