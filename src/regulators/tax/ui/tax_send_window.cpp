/*
 * Drives the sending of 440-P files through a form object that keeps the date, the file list and
 * the run log. Each action calls the form and then showState(), which copies the form's state into
 * the labels and lists. A new date or "Обновить" builds the file list again, and "Дальше" sends
 * it. Closing the window also closes the form.
 */
#include "regulators/tax/ui/tax_send_window.h"

#include "common/tcio.h"
#include "platform/ui/qt_date.h"
#include "regulators/tax/tax_send_windows.h"
#include "regulators/tax/ui/tax_okud_window.h"

#include <QCursor>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>

namespace tq::modules::tax {

// Builds the widgets only: the weekday, warning and counts stay empty until refresh() or another
// action calls showState().
TaxSendWindow::TaxSendWindow(cExd440PSendForm& form, QWidget* parent)
    : kit::Window(form.title(), parent), form_(form) {
    setObjectName(u"TaxSendWindow"_qs);
    text("Форма: " + form_.form().szName.str());
    errors_ = text("");
    text("Дата");
    date_ = new QDateEdit(qDate(form_.date()), this);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    add(date_, true);
    weekday_ = new QLabel(this);
    add(weekday_, true);
    connect(date_, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { setDate(fromQDate(d)); });
    warning_ = text("");
    warning_->setStyleSheet(QStringLiteral("color: red"));
    // The spin box limits the value to 1 to 999. The form gets it only in refresh(), so a changed
    // number takes effect with the next listing.
    max_ = spin("Количество собщений в архиве", 1, 999, form_.maxPerArchive());
    max_->setEnabled(!form_.maxFixed());

    Form& page = tab("440p");
    files_ = &page.tree(form_.sendList(), "LLEVEL")
                  .column("SZSTR", "Файл", "", 150, "LSTYLE01")
                  .column("LFILEDATE", "Дата", "@d5.", 40, "LSTYLE02")
                  .column("LFILETIME", "Время", "@t4b", 36, "LSTYLE03")
                  .column("LFILESIZE", "Размер", "@n12", 40, "LSTYLE04")
                  .column("SZDESC", "Описание", "", 100, "LSTYLE05")
                  .column("SZFULLFN", "Полный путь", "", 160, "LSTYLE06")
                  .column("SZOKUD", "OKUD", "", 60)
                  .column("SZDTMO", "DTMO", "", 40)
                  .column("SZDTMF", "DTMF", "", 60)
                  .column("SZRNKO", "RNKO", "", 40)
                  .column("LCTRLSUM", "CtrlSum", "", 40)
                  .column("SZARHPATH", "Путь архива", "", 160);
    files_->defineStyle(1, {QColor(Qt::blue), {}, {}, {}, true});
    files_->defineStyle(2, {QColor(Qt::darkGreen)});
    files_->defineStyle(3, {QColor(Qt::black)});
    files_->defineStyle(4, {QColor(Qt::gray)});
    files_->defineStyle(5, {QColor(Qt::red)});
    files_->onChoose([this](std::size_t pos) {
        if (const tq440PSend* r = form_.sendList().get(pos)) {
            tcIO io;
            io.mShellOpen(r->SZFULLFN.view());
        }
    });
    files_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(files_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        popupItem(kit::popup("Создать Заявку|Создать BUV", this, QCursor::pos()));
    });
    Form& run = tab("Выполнение");
    log_ = &run.list(form_.runLog())
                .column("DATE", "Дата", "@d10.", 44)
                .column("TIME", "Время", "@t4", 30)
                .column("LSORT", "Шаг", "", 20)
                .column("SZSTR", "Отчет", "", 300);

    button(
        "Обновить", [this] { refresh(); }, "Обновить список файлов по маске");
    button(
        "Имена файлов",
        [this] { TaxOkudWindow("work\\TestOKUD.txt", this).run(); },
        "Разбор имени файла: имена из work\\TestOKUD.txt, одно в строке");
    button("Дальше", [this] { next(); });
    button("Прервать", [this] { closeWith(0); });
    count_ = text("");
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 600), kit::dialogUnitsY(this, 320));
}

void TaxSendWindow::showState() {
    weekday_->setText(qs(form_.weekday()));
    warning_->setText(qs(form_.warning()));
    errors_->setText(qs("Ошибок в датах: " + std::to_string(form_.dateErrors())));
    count_->setText(qs("Кол-во: " + std::to_string(form_.total())));
    files_->refresh();
    log_->refresh();
    // Selects the newest line of the log, at position records() since positions count from 1; an
    // empty log has none to select.
    if (form_.runLog().records())
        log_->select(form_.runLog().records());
}

bool TaxSendWindow::refresh() {
    // A fixed limit belongs to the form and is not overwritten from the disabled box.
    if (!form_.maxFixed())
        form_.setMaxPerArchive(max_->value());
    const int rc = form_.list();
    // Shown before the result is tested, so the log and counts are current even when a failed
    // listing closes the window with -1.
    showState();
    if (rc != 0) {
        closeWith(-1);
        return false;
    }
    files_->setFocus();
    return true;
}

void TaxSendWindow::setDate(int32_t date) {
    // Stops a repeated date from building the list again for nothing.
    if (date == form_.date())
        return;
    form_.setDate(date);
    const QDate q = qDate(date);
    // Differs only when the call did not come from the editor. The blocker keeps the editor's
    // signal from entering this method a second time.
    if (date_->date() != q) {
        QSignalBlocker quiet(date_);
        date_->setDate(q);
    }
    refresh();
}

// Only result 0 closes the window; after another one it stays open with the log in view, and the
// caller gets the code.
int TaxSendWindow::next() {
    const int rc = form_.send();
    showState();
    if (rc == 0)
        closeWith(0);
    return rc;
}

void TaxSendWindow::popupItem(int item) {
    // Items are numbered from 1 in the order of the popup text; a closed menu matches neither
    // branch.
    if (item == 1) {
        if (form_.createRequest())
            closeWith(0);
    } else if (item == 2) {
        gFile notice = form_.newNotice();
        Tax440SendWindows* w = Tax440SendWindows::bound();
        // The notice is written only when the bound window returns 1. With no window bound it is
        // skipped.
        if (w && w->branchWindow(form_, notice) == 1)
            form_.writeNotice(notice);
        // The notice is released on every path of this branch, whether it was written or not.
        mFree_gFile(notice);
        refresh();
    }
}

// The form is closed before the base class ends the window, whatever the result code is.
void TaxSendWindow::done(int r) {
    form_.close();
    kit::Window::done(r);
}

} // namespace tq::modules::tax
