/*
 * Lets the operator pick a report date, look through the files found for it and send one. The
 * ExdVbkSend member holds the date, the file list and the trace; the window shows them and
 * refreshes its lists after each action. Opening happens in the constructor, and done() closes
 * what was opened. A successful send closes the window with result 1.
 */
#include "exchange/core/ui/vbk_send_window.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/ui/qt_date.h"

#include <QDateEdit>
#include <QLabel>

namespace tq {

VbkSendWindow::VbkSendWindow(cEXD& exd, int32_t formId, QWidget* parent)
    : kit::Window("Дата отчета", parent), send_(exd, formId) {
    moveOnWithEnter();
    // A failed open still leaves a fully built window, but an unfilled one; vbkSendWindow() checks
    // opened() and does not run it.
    opened_ = send_.open();
    date_ = new QDateEdit(qDate(send_.date()), this);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    text("Дата отчета:");
    add(date_, true);
    weekday_ = new QLabel(this);
    add(weekday_, true);
    connect(date_, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { setDate(fromQDate(d)); });

    files_ = &Form::list(send_.files())
                  .column("SZFN", "Файл", "", 130, "LSTYLE01")
                  .column("LFILEDATE", "Дата", "@d6.", 44, "LSTYLE02")
                  .column("LFILETIME", "Время", "@t4", 30, "LSTYLE03")
                  .column("LFILESIZE", "Размер", "@n12", 44, "LSTYLE04")
                  .column("SZOKUD", "ОКУД", "", 40, "LSTYLE05")
                  .column("SZDTMO", "DTMO", "", 40, "LSTYLE06")
                  .column("SZDTMF", "DTMF", "", 60, "LSTYLE07")
                  .column("SZRNKO", "RNKO", "", 40, "LSTYLE08")
                  .column("LCTRLSUM", "К/С", "", 40, "LSTYLE09")
                  .column("SZFULLFN", "Полный путь", "", 160, "LSTYLE10")
                  .column("SZPATHOUT", "Выходная папка", "", 160);
    files_->defineStyle(1, {QColor(Qt::blue)});
    files_->defineStyle(2, {QColor(Qt::darkGreen)});
    files_->defineStyle(3, {QColor(Qt::black)});
    files_->defineStyle(4, {QColor(Qt::gray)});
    files_->defineStyle(5, {QColor(Qt::red)});
    files_->onChoose([this](std::size_t pos) {
        // The row is looked up again by its position, and nothing is opened when there is no such
        // row.
        if (const tqSelectFromList* r = send_.files().get(pos)) {
            tcIO io;
            io.mShellOpen(r->SZFULLFN.view());
        }
    });
    trace_ = &Form::list(send_.trace())
                  .column("DATE", "Дата", "@d6.", 44)
                  .column("TIME", "Время", "@t4", 30)
                  .column("LSORT", "Шаг", "", 20)
                  .column("SZSTR", "Сообщение", "", 300);

    button("Обновить", [this] { refresh(); });
    button("Дальше", [this] { next(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 560), kit::dialogUnitsY(this, 300));
    if (opened_) {
        setWindowTitle(qs("Дата отчета: " + send_.form().szName.str()));
        refresh();
        files_->setFocus();
    }
}

QString VbkSendWindow::weekdayText() const {
    return weekday_->text();
}

void VbkSendWindow::refresh() {
    weekday_->setText(qs(send_.weekday()));
    send_.refresh();
    files_->refresh();
    trace_->refresh();
    // The first row is selected so that next() has a current file without a click; an empty list
    // is left without a selection.
    if (send_.files().records())
        files_->select(1);
}

void VbkSendWindow::setDate(int32_t date) {
    if (date == send_.date())
        return;
    send_.setDate(date);
    QDate q = qDate(date);
    // When the operator picked the date, the picker already shows it and this is skipped. When
    // code set the date, the picker is moved with its signals blocked, so dateChanged does not
    // call setDate() again.
    if (date_->date() != q) {
        QSignalBlocker quiet(date_);
        date_->setDate(q);
    }
    weekday_->setText(qs(send_.weekday()));
    files_->refresh();
    trace_->refresh();
}

int VbkSendWindow::next() {
    int rc = send_.send(files_->current());
    // The trace is refreshed before the result is examined, so after a failed send the window
    // stays open with the steps visible.
    trace_->refresh();
    if (rc == 0)
        closeWith(1);
    return rc;
}

// Closes the sending object only if open() succeeded, before the base class ends the dialog.
void VbkSendWindow::done(int r) {
    if (opened_)
        send_.close();
    kit::Window::done(r);
}

// The window is made here directly, since opened() has to be asked before it runs. The result is 0
// even when the operator leaves without sending.
int vbkSendWindow(cEXD& exd, int32_t formId) {
    VbkSendWindow w(exd, formId);
    if (!w.opened())
        return EXD_NOT_AVAILABLE;
    w.run();
    return 0;
}

} // namespace tq
