/*
 * Lists the account messages of one form for a date range and lets the operator correct the
 * account and holder of a row in a modal window. cF311Accounts holds the range and the loaded
 * rows; the list shows a copy, shown_, with the accounts reformatted. Both keep the same order, so
 * a list position is valid in either. Changing a date only sets the range, and refresh() does the
 * loading. The set-account window edits a SetAccount prepared by cF311Accounts, and its result 1
 * makes the list load again.
 */
#include "regulators/tax_accounts/ui/f311_accounts_window.h"

#include "platform/field_checks.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "platform/ui/qt_date.h"
#include "regulators/tax_accounts/f311_accounts_windows.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>

namespace tq::modules::tax_accounts {

// Builds the whole window even when open() fails; the caller must then ask opened() and discard
// it.
F311AccountsWindow::F311AccountsWindow(cEXD& exd, int32_t formId, QWidget* parent)
    : kit::Window("Просмотр сообщений по счетам", parent), acc_(exd, formId) {
    moveOnWithEnter();
    // Comes before the date edits, which take acc_.dateFrom and acc_.dateTo as they stand after
    // this call.
    opened_ = acc_.open();
    kit::Form& t = tab("Счета");
    from_ = new QDateEdit(qDate(acc_.dateFrom), this);
    to_ = new QDateEdit(qDate(acc_.dateTo), this);
    fromDay_ = new QLabel(this);
    toDay_ = new QLabel(this);
    // The edits already hold their dates when the signal is connected, so building the window does
    // not call dateChanged(). The day labels stay blank until setRange() runs.
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        QObject::connect(d, &QDateEdit::dateChanged, this, [this] { dateChanged(); });
    }
    t.text("С");
    t.add(from_, true);
    t.add(fromDay_, true);
    t.text("По");
    t.add(to_, true);
    t.add(toDay_, true);
    list_ = &t.list(shown_)
                 .column("ID", "ID_Sent", "", 30)
                 .column("OKUD", "№ собщ", "", 50)
                 .column("DATEREPORT", "Дата", "@d5.", 36)
                 .column("SZACCOUNT", "Счет", "", 90)
                 .column("SZNAMEACCOUNTS", "Наименования", "", 120)
                 .column("SZOPER", "Операция", "", 100)
                 .column("DATECREATE", "Время создания", "@P####.##.## ##:##:##PB", 60)
                 .column("DATEREG", "МЦИ|Время", "", 60)
                 .column("SZTIED1", "МЦИ|Ответ", "", 60)
                 .column("DATEFNS", "Ответ ФНС|Время", "", 60)
                 .column("SZTIEDFNS", "Ответ ФНС|Ответ", "", 60)
                 .column("DATEPF", "Ответ ПФ|Время", "", 60)
                 .column("SZTIEDPF", "Ответ ПФ|Ответ", "", 60)
                 .column("DATEFSS", "Ответ ФСС|Время", "", 60)
                 .column("SZTIEDFSS", "Ответ ФСС|Ответ", "", 60)
                 .column("SZFN", "Имя файла-сообщения", "", 100)
                 .column("SZFN_FNS", "Имя файла ФНС", "", 100)
                 .column("SZFN_PF", "Имя файла ПФ", "", 100)
                 .column("SZFN_FSS", "Имя файла ФСС", "", 100);
    list_->onSelect([this](std::size_t) { showStatus(); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The separator takes no number in the popup, so "Test PF" is item 2. It also needs a current
    // row, as position 0 means none.
    QObject::connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const int item =
            kit::popup("Установака счета\tF4|-|Test PF", list_, list_->viewport()->mapToGlobal(p));
        if (item == 1)
            setAccount();
        else if (item == 2 && list_->current()) {
            acc_.reloadPensionAnswer(list_->current());
            refresh();
        }
    });
    // Lets F4 reach setAccount() without the popup being opened.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), list_);
    QObject::connect(f4, &QShortcut::activated, this, [this] { setAccount(); });
    t.button("Обновить", [this] { refresh(); });
    t.button(
        "Отправка", [this] { acc_.printOrder(list_->current()); },
        "Печать распоряжения на отправку");
    t.button(
        "ФНС", [this] { acc_.printAnswer(list_->current(), 1); }, "Печать ответа ФНС");
    t.button(
        "ПФ", [this] { acc_.printAnswer(list_->current(), 2); }, "Печать ответа ФНС");
    t.button(
        "ФСС", [this] { acc_.printAnswer(list_->current(), 3); }, "Печать ответа ФНС");
    t.button(
        "Отправленные", [this] { acc_.sentRecords(); }, "Отправленные сообщения формы");
    button("Выход", [this] { closeWith(0); });
    statusBar(1);
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 600), kit::dialogUnitsY(this, 300));
    if (opened_)
        refresh();
}

// Passes both dates on, whichever edit changed. The rows of the old range stay in the list until
// refresh().
void F311AccountsWindow::dateChanged() {
    setRange(fromQDate(from_->date()), fromQDate(to_->date()));
}

// The one place that brings the range in acc_, the two edits and the day labels into line. It
// serves both a change typed in an edit and a range set from code.
void F311AccountsWindow::setRange(int32_t from, int32_t to) {
    acc_.dateFrom = from;
    acc_.dateTo = to;
    for (auto [edit, date] : {std::pair{from_, from}, std::pair{to_, to}})
        if (edit->date() != qDate(date)) {
            // Without the blocker, setting from_ would call dateChanged() while to_ still shows
            // its old date, and that old date would go into acc_.dateTo halfway through this loop.
            QSignalBlocker quiet(edit);
            edit->setDate(qDate(date));
        }
    tcIO io;
    fromDay_->setText(qs(io.mDate2Words(from, 0)));
    toDay_->setText(qs(io.mDate2Words(to, 0)));
}

// Loads the range held in acc_, first writing it back to the edits so that the dates shown are
// those of the rows.
void F311AccountsWindow::refresh() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setRange(acc_.dateFrom, acc_.dateTo);
    // Taken before the load, because the list is rebuilt below. The selection returns by position,
    // not by message: with row 5 selected and 3 rows loaded, nothing is reselected.
    const std::size_t at = list_->current();
    acc_.load();
    // A copy, so that the account grouped for display never gets into acc_'s rows, which the
    // prints and the set-account window work from.
    shown_ = acc_.rows();
    for (tqF311Account& r : shown_)
        r.SZACCOUNT = mF311_AccountShown(r.SZACCOUNT.view());
    list_->refresh();
    if (at && at <= shown_.records())
        list_->select(at);
    showStatus();
    QApplication::restoreOverrideCursor();
}

// Reads acc_'s row at the list's position; with no such row the field is emptied, so the last
// holder's name does not linger.
void F311AccountsWindow::showStatus() {
    const tqF311Account* r = acc_.rows().get(list_->current());
    setStatusField(1, r ? r->SZNAMEACCOUNT.view() : std::string_view());
}

void F311AccountsWindow::setAccount() {
    const std::size_t pos = list_->current();
    if (!pos)
        return;
    // The window keeps a reference to s. That holds because run() returns before s goes out of
    // scope, so it must not become a window that is merely opened.
    cF311Accounts::SetAccount s;
    if (!acc_.prepareSetAccount(pos, s))
        return;
    F311SetAccountWindow w(acc_, s, this);
    if (w.run() == 1)
        refresh();
}

// The entries edit v_, a copy of the account and name; s_ keeps its values until yes(), so "Отказ"
// changes nothing.
F311SetAccountWindow::F311SetAccountWindow(cF311Accounts& acc, cF311Accounts::SetAccount& s,
                                           QWidget* parent)
    : kit::Window("Установить счет", parent), acc_(acc), s_(s) {
    moveOnWithEnter();
    // s.pos is the list position given to prepareSetAccount() and counts from 1, like the index of
    // the queue.
    const tqF311Account& r = acc_.rows()[s.pos];
    v_.SZACCOUNT = s.account;
    v_.SZNAMEACCOUNT = s.name;
    text("Групповой файл: " + std::to_string(r.ID_GF) + " " + s.groupFile);
    text("ID: " + std::to_string(r.ID) + "   Номер в сообщении: " + s.number +
         "   OKUD: " + r.OKUD.str());
    text(r.SZOPER.str());
    // The account's shape: its key is checked against the message's BIC when it is read.
    entry("Счет:", kit::field(v_, "SZACCOUNT"))->setCheck([](std::string_view v) {
        return checks::account("Счет", v, {});
    });
    entry("Название:", kit::field(v_, "SZNAMEACCOUNT"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    for (auto [title, body] :
         {std::pair{"Отчет", &s.message}, std::pair{"KVT1", &s.firstReceipt}}) {
        kit::Form& page = tab(title);
        auto* view = new QPlainTextEdit(qs(*body), page.host());
        view->setReadOnly(true);
        view->setFont(courier);
        page.add(view);
    }
    button("Да", [this] { yes(); });
    button("Отказ", [this] { closeWith(0); });
    resize(kit::dialogUnitsX(this, 420), kit::dialogUnitsY(this, 260));
}

// The order matters: storeAll() moves the entries into v_, then v_ goes into s_, and only then is
// s_ saved. An entry that is refused returns -1 before s_ is touched; a save that fails returns
// its code and leaves the window open with what was typed.
int F311SetAccountWindow::yes() {
    if (!storeAll())
        return -1;
    s_.account = v_.SZACCOUNT.str();
    s_.name = v_.SZNAMEACCOUNT.str();
    const int rc = acc_.saveAccount(s_);
    if (rc == 0)
        closeWith(1);
    return rc;
}

namespace {

// Implements the interface through which the module opens this window. A window whose data did not
// open is deleted unseen and reported as EXD_NOT_AVAILABLE; otherwise it has to outlive this call,
// so it is created on the heap.
struct AccountsWindows : F311AccountsWindows {
    int open(cEXD& exd, int32_t formId) override {
        auto* w = new F311AccountsWindow(exd, formId);
        if (!w->opened()) {
            delete w;
            return EXD_NOT_AVAILABLE;
        }
        w->open();
        return 0;
    }
};

} // namespace

// The object is static because bind() receives its address, which must stay valid after this
// function returns.
void bindF311AccountsWindow() {
    static AccountsWindows windows;
    F311AccountsWindows::bind(&windows);
}

} // namespace tq::modules::tax_accounts
