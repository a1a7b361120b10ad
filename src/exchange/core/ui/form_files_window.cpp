/*
 * Shows the output files found for a date range and hands the current entry to the text viewer or
 * to the copy routines of cEXD. The constructor loads the form list once and binds the view to
 * files_; query() later refills files_ and then has to refresh the view. Stored range, date
 * entries and day captions are kept in step through setRange(). The menu and the function keys
 * lead to the same action methods, which take their entry from selected().
 */
#include "exchange/core/ui/form_files_window.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/clock.h"
#include "platform/proc.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_ui.h"

#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>

namespace tq {

FormFilesWindow::FormFilesWindow(cEXD& exd, QWidget* parent)
    : kit::Window("Список файлов Форм отчетности", parent), exd_(exd) {
    moveOnWithEnter();
    exd_.journal().mFill_qList(forms_);
    kit::Form& page = tab("Формы EXD");
    fromEdit_ = new QDateEdit(page.host());
    fromEdit_->setDisplayFormat(u"dd.MM.yyyy"_qs);
    page.text("С");
    page.add(fromEdit_, true);
    fromDay_ = page.text("");
    toEdit_ = new QDateEdit(page.host());
    toEdit_->setDisplayFormat(u"dd.MM.yyyy"_qs);
    page.text("По");
    page.add(toEdit_, true);
    toDay_ = page.text("");
    list_ = &page.list(files_)
                 .column("SZNUM", "№", "", 40)
                 .column("SZNAME", "Название", "", 120)
                 .column("LDATE", "date", "@d6.", 44)
                 .column("SZFN", "FN", "", 100)
                 .column("SZEXCELFN", "ExcelFN", "", 80)
                 .column("SZTXTFN", "TXTFN", "", 80)
                 .column("SZTXTNAME", "TXTName", "", 60)
                 .column("SZTXTFN2", "TXTFN", "", 80)
                 .column("SZTXTNAME2", "TXTName", "", 60);
    list_->onChoose([this](std::size_t) {
        // The position passed in is not used; the current row is read instead. An entry without a
        // text file name is passed over silently here, while openText() called from the menu warns
        // about it.
        const tqFormFile* e = files_.get(list_->current());
        if (e && !e->SZTXTFN.view().empty())
            openText();
    });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        // The result is the item's place in the caption text, counted from 1, so the cases must
        // keep the order of the captions.
        switch (kit::popup("Открыть TXT файл|Копировать TXT файлы (F4)|Копировать файл отчета "
                           "(F5)|Копировать все файлы формы (F9)",
                           this, list_->viewport()->mapToGlobal(p))) {
        case 1:
            openText();
            break;
        case 2:
            copyText();
            break;
        case 3:
            copyReport();
            break;
        case 4:
            copyForm();
            break;
        default:
            break;
        }
    });
    page.button("Запрос", [this] { query(); });
    count_ = page.text("");
    button("Выход", [this] { closeWith(0); });
    Ymd now = ymdFromDate(today());
    // The first range runs from 1 January to the first day of the current month: in mid-May it is
    // 01.01 to 01.05, and in January both ends are the same day.
    setRange(dateFromYmd(now.year, 1, 1), dateFromYmd(now.year, now.month, 1));
    auto changed = [this] { setRange(fromQDate(fromEdit_->date()), fromQDate(toEdit_->date())); };
    connect(fromEdit_, &QDateEdit::dateChanged, this, changed);
    connect(toEdit_, &QDateEdit::dateChanged, this, changed);
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 520), kit::dialogUnitsY(this, 260));
}

// Changes the range only; the rows stay as they were until the next query().
void FormFilesWindow::setRange(int32_t from, int32_t to) {
    from_ = from;
    to_ = to;
    showRange();
}

void FormFilesWindow::showRange() {
    // setDate() emits dateChanged, whose handler reads both entries and calls setRange().
    // Unblocked, setting the first entry would store the new start together with the old end still
    // shown in the second, and overwrite to_ before it is displayed.
    QSignalBlocker a(fromEdit_), b(toEdit_);
    fromEdit_->setDate(qDate(from_));
    toEdit_->setDate(qDate(to_));
    tcIO io;
    fromDay_->setText(qs(io.mDate2Words(from_, 0)));
    toDay_->setText(qs(io.mDate2Words(to_, 0)));
}

QString FormFilesWindow::weekday(int n) const {
    return n == 1 ? fromDay_->text() : toDay_->text();
}

void FormFilesWindow::query() {
    exd_.mFormFiles_Query(from_, to_, forms_, files_);
    list_->refresh();
    count_->setText(qs("Записей: " + std::to_string(files_.records())));
}

// Answers the entry inside files_, not a copy, so the pointer is good only until files_ is
// refilled; null after the warning when no row is current.
const tqFormFile* FormFilesWindow::selected() {
    const tqFormFile* e = files_.get(list_->current());
    if (!e)
        message("Список файлов", "Запись не выбрана!", Icon::Warning);
    return e;
}

void FormFilesWindow::openText() {
    const tqFormFile* e = selected();
    if (!e)
        return;
    if (e->SZTXTFN.view().empty()) {
        message("Список файлов", "Имя TXT файла не задано!", Icon::Warning);
        return;
    }
    proc::startDetached({cEXD::kFormTextViewer, e->SZTXTFN.str()});
}

void FormFilesWindow::copyText() {
    if (const tqFormFile* e = selected())
        exd_.mFormFiles_CopyText(*e);
}

void FormFilesWindow::copyReport() {
    if (const tqFormFile* e = selected())
        exd_.mFormFiles_CopyReport(*e);
}

void FormFilesWindow::copyForm() {
    if (!selected())
        return;
    // The result is the row to go to, counted from 1. One above the record count leaves the
    // selection alone: with 5 records, 5 is selected and 6 is not.
    std::size_t next = exd_.mFormFiles_CopyForm(files_, list_->current());
    if (next <= files_.records())
        list_->select(next);
}

void FormFilesWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F4:
        copyText();
        break;
    case Qt::Key_F5:
        copyReport();
        break;
    case Qt::Key_F9:
        copyForm();
        break;
    // Other keys go to the base window and return early, so that accept() below marks only the
    // three keys handled here.
    default:
        kit::Window::keyPressEvent(e);
        return;
    }
    e->accept();
}

int formFilesWindow(cEXD& exd) {
    // Zero lets the call go on; any other answer ends it before the settings are loaded or the
    // window is built.
    if (exd.mCheckAccess("Form2Excel", "v.ZN_EXD") != 0)
        return 0;
    exd.mLoadSettings();
    kit::runModal<FormFilesWindow>(exd);
    return 0;
}

} // namespace tq
