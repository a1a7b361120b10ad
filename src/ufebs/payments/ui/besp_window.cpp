/*
 * Shows the rows of a BespSending in a table and turns dates, keys, buttons and menu choices into
 * calls on it. The window keeps no rows of its own: table row i stands for QBESP[i], so the table
 * is filled again after a call that may change that list. mSendBESP opens the data first, and only
 * if that succeeds builds the window on the GUI thread and runs it. The number sent travels back
 * through closeWith() as the window's answer.
 */
#include "ufebs/payments/ui/besp_window.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/picture.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/besp_sending.h"
#include "ufebs/payments/payment_views.h"

#include <QApplication>
#include <QColor>
#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace tq {

namespace {

// The list's styles: 1 green, 2 blue, 3 red, 4 bold, 5 red bold, 6 green bold.
void styleItem(QTableWidgetItem* it, int style) {
    if (style == 1 || style == 6)
        it->setForeground(QColor(0, 128, 0));
    else if (style == 2)
        it->setForeground(QColor(Qt::blue));
    else if (style == 3 || style == 5)
        it->setForeground(QColor(Qt::red));
    // Weight is tested apart from colour, so style 5 passes both tests and comes out red and bold,
    // while 4 keeps the default colour. Style 0 leaves the item as it was made.
    if (style >= 4) {
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
    }
}

} // namespace

// Only a reference to b is stored, and the handlers connected here go on using it, so b has to
// outlive the window.
BespWindow::BespWindow(BespSending& b, QWidget* parent)
    : kit::Window("v2 Выбор БЭСП на отправку", parent), b_(b) {
    moveOnWithEnter();
    const tqCustomerInfo& o = b.OWN;
    text("БИК: " + o.BIC.str() + "  " + o.NAME.str() + "  " + o.SZMEMBERTYPE.str());
    // A zero date leaves its side of the dash blank instead of being formatted.
    text("Участие: " + o.SZREGISTRATIONMODE.str() + "   Даты: " +
         (o.REGISTRATIONDATE ? dateText(o.REGISTRATIONDATE, "@d06.", true) : std::string()) +
         " - " + (o.EXCEPTIONDATE ? dateText(o.EXCEPTIONDATE, "@d06.", true) : std::string()) +
         "   " + o.SZSTOPPAGEMODE.str());
    text("Маска: " + b.SZMASKFILE);
    endRows();
    auto* row = new QWidget(host());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(qs("Дата"), row));
    date_ = new QDateEdit(qDate(b.LOC_DATE), row);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    h->addWidget(date_);
    weekday_ = new QLabel(qs(b.LOC_WD), row);
    h->addWidget(weekday_, 1);
    v_->addWidget(row);
    list_ = new QTableWidget(0, 9, host());
    QStringList heads;
    for (const char* s : {"Файл / ЭД", "EDNo", "EDDate", "EDAuthor", "№", "Сумма", "ЗК/КА",
                          "Плательщик", "Получатель"})
        heads << qs(s);
    list_->setHorizontalHeaderLabels(heads);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    v_->addWidget(list_, 1);
    error_ = new QLabel(host());
    error_->setWordWrap(true);
    v_->addWidget(error_);
    totals_ = new QLabel(host());
    v_->addWidget(totals_);
    // The row is -1 when no cell is current, and the signal can also come while showRows() is
    // shrinking the table to a list that has already changed. Both cases are caught by the range
    // test, which then leaves the label's text alone.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (r >= 0 && static_cast<std::size_t>(r) < b_.QBESP.size())
            error_->setText(qs(b_.QBESP[static_cast<std::size_t>(r)].SZERROR.str()));
    });
    connect(list_, &QTableWidget::cellActivated, this, [this](int r, int) { openRow(r); });
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popup(list_->viewport()->mapToGlobal(p)); });
    // Connected after the editor was given LOC_DATE, so setting the first date does not call
    // setDate(). The weekday and the rows are read after setDate(), because they come from the
    // state it works on.
    connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        b_.setDate(dateFromYmd(d.year(), d.month(), d.day()));
        weekday_->setText(qs(b_.LOC_WD));
        showRows();
    });
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, [this] { sendAll(); });
    button("Обновить", [this] {
        b_.refresh();
        showRows();
    });
    button("Отправить", [this] { sendAll(); });
    button("Отмена", [this] { closeWith(0); });
    showRows();
    list_->setFocus();
    resize(980, 600);
}

void BespWindow::showRows() {
    // The row count goes first, since setItem() needs the cell to exist. Surplus rows are dropped
    // with their items, and in the rows that stay setItem() deletes the item it replaces; the
    // table owns them all.
    list_->setRowCount(static_cast<int>(b_.QBESP.size()));
    for (int i = 0; i < list_->rowCount(); ++i) {
        const tqBESP& r = b_.QBESP[static_cast<std::size_t>(i)];
        // Rows of level 2 are indented by four spaces to stand under their parent row. A zero EDNO
        // or EDDATE gives an empty cell, not a 0. The order must match the nine headings set in
        // the constructor.
        const std::string cells[] = {(r.LEVEL == 2 ? "    " : "") + r.STR.str(),
                                     r.EDNO ? std::to_string(r.EDNO) : std::string(),
                                     r.EDDATE ? dateText(r.EDDATE, "@d06.", true) : std::string(),
                                     r.EDAUTHOR.str(),
                                     r.NDOC.str(),
                                     formatScaled(r.SUM, 2),
                                     r.SZSIGN.str(),
                                     r.SZPAYER.str(),
                                     r.SZPAYEE.str()};
        for (int c = 0; c < 9; ++c) {
            auto* it = new QTableWidgetItem(qs(cells[c]));
            // Column 6 takes its own style from SIGNSTYLE; the other eight share the row's STYLE.
            styleItem(it, c == 6 ? r.SIGNSTYLE : r.STYLE);
            list_->setItem(i, c, it);
        }
    }
    list_->resizeColumnsToContents();
    totals_->setText(qs("Годных к отправке: " + std::to_string(b_.LCOUNTSEND) +
                        "   на сумму: " + formatScaled(b_.RSUMSEND, 2)));
}

void BespWindow::openRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= b_.QBESP.size())
        return;
    tqBESP& r = b_.QBESP[static_cast<std::size_t>(row)];
    // A row of another level, or one without a GED101, has nothing to view, so activating it does
    // nothing.
    if (r.LEVEL == 2 && r.GED101)
        PaymentViews::viewED101(b_.owner(), *r.GED101, 0);
}

void BespWindow::sendAll() {
    bool all = false;
    // The flag decides what happens next: when send() raises it the window closes with the number
    // sent, otherwise the window stays open and the rows are redrawn to show what is left.
    sent_ = b_.send(all);
    if (all) {
        closeWith(sent_);
        return;
    }
    showRows();
}

void BespWindow::popup(const QPoint& at) {
    // The separators are not counted in the answer: 1 is sending, 2 the view, 3 the XML and 4 the
    // move. Adding or moving an item shifts the numbers tested below.
    const int chosen = kit::popup("Отправить все ЭД БЭСПом  (только файлы без ошибок\tF6)|-|"
                                  "Просмотр БЭСП|Просмотр XML|-|"
                                  "Переместить файл в папку РНП (изъяить из БЭСПа)",
                                  this, at);
    // The choice acts on the current row, not on the point where the menu was opened. With no
    // current row this is -1, which openRow() and the tests below turn away.
    const int row = list_->currentRow();
    if (chosen == 1)
        sendAll();
    else if (chosen == 2)
        openRow(row);
    else if (chosen == 3 && row >= 0 && static_cast<std::size_t>(row) < b_.QBESP.size()) {
        const tqBESP& r = b_.QBESP[static_cast<std::size_t>(row)];
        // The XML is shown only for a level 2 row that holds its text in SZBUFF.
        if (r.LEVEL != 2 || r.SZBUFF.empty())
            return;
        message(r.STR.str(), r.SZBUFF);
    } else if (chosen == 4 && row >= 0) {
        if (b_.moveToRnp(static_cast<std::size_t>(row)))
            showRows();
    }
}

int mSendBESP(cUFEBC& u, int32_t day) {
    BespSending b(u, day);
    // A code other than 0 goes straight back to the caller and no window appears.
    const int rc = b.open();
    if (rc != 0)
        return rc;
    int answer = 0;
    // The lambda writes answer by reference and uses the local b, so this relies on onGuiThread()
    // returning only after the window has closed.
    kit::onGuiThread([&] {
        BespWindow w(b, QApplication::activeWindow());
        answer = w.run();
    });
    // Anything below 1 becomes 0, so a closing answer cannot be taken for one of the negative
    // codes of open(): an answer of 3 returns 3, and -1 returns 0.
    return answer > 0 ? answer : 0;
}

} // namespace tq
