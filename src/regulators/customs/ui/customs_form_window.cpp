/*
 * Keeps the widgets in step with the form object, which holds the date, the warning and the run
 * log. A derived window builds its tabs, traceTab() among them, and then calls finish() for the
 * buttons and the first showing. After that a new date, a refresh or a next stage goes to the form
 * first and through shown() to the widgets, and the form's result decides whether the window
 * closes.
 */
#include "regulators/customs/ui/customs_form_window.h"

#include "common/tcio.h"

#include <QCursor>
#include <QLabel>

namespace tq::modules::customs {

// The date entry may hold the focus to the end: the focus leaving it as the window's widgets go
// would call the window's handler after this part of the window is gone.
CustomsFormWindow::~CustomsFormWindow() {
    disconnect(dateEntry_, nullptr, this, nullptr);
}

CustomsFormWindow::CustomsFormWindow(cExdCustomsForm& form, std::string_view datePicture,
                                     QWidget* parent)
    : kit::Window(form.title(), parent), form_(form) {
    // The edited copy starts equal to the form's date, so leaving the entry untouched lists
    // nothing anew.
    edit_.LDATE = form_.date();
    text("Форма: " + form_.formName());
    dateEntry_ = entry("Дата", kit::field(edit_, "LDATE"), datePicture, 56);
    dateEntry_->setObjectName(u"Date"_qs);
    connect(dateEntry_, &QLineEdit::editingFinished, this, [this] { dateEdited(); });
    weekday_ = new QLabel(this);
    weekday_->setObjectName(u"Weekday"_qs);
    add(weekday_, true);
    warning_ = text("");
    warning_->setObjectName(u"Warning"_qs);
    warning_->setStyleSheet(u"color: red"_qs);
    tabs();
}

// Sets trace_, which shown() dereferences, so this tab must exist before finish() is called.
void CustomsFormWindow::traceTab() {
    kit::Form& run = tab("Выполнение");
    trace_ = &run.list(form_.runLog())
                  .column("DATE", "Дата", "@d06.", 40)
                  .column("TIME", "Время", "@t4", 32)
                  .column("LSORT", "Шаг", "@n3", 16)
                  .column("SZSTR", "Отчет", "@s255", 300);
    trace_->setObjectName(u"Trace"_qs);
}

kit::TreeView& CustomsFormWindow::sendingTree(kit::Form& page, const Queue<tqCustomsSend>& files,
                                              std::function<void(int row)> choose,
                                              const std::string& popup,
                                              std::function<void(int item, int row)> popupItem) {
    kit::TreeView& t = page.tree(files, "LLEVEL")
                           .column("SZSTR", "Файл", "@s254", 160, "LSTYLE01")
                           .column("LFILEDATE", "Дата", "@d06.b", 40, "LSTYLE02")
                           .column("LFILETIME", "Время", "@t4b", 30, "LSTYLE03")
                           .column("LFILESIZE", "Размер", "@n_10b", 36, "LSTYLE04")
                           .column("SZDESC", "Описание", "@s254", 80, "LSTYLE05")
                           .column("SZFULLFN", "Полный путь", "@s254", 120, "LSTYLE06")
                           .column("SZOKUD", "OKUD", "@s30", 50)
                           .column("SZDTMO", "DTMO", "@s12", 36)
                           .column("SZDTMF", "DTMF", "@s30", 50)
                           .column("SZRNKO", "RNKO", "@s12", 36)
                           .column("LCTRLSUM", "CtrlSum", "@n-12b", 36)
                           .column("SZARHPATH", "Путь архива", "@s254", 120);
    t.setObjectName(u"Files"_qs);
    t.defineStyle(1, {QColor(Qt::blue), {}, {}, {}, true});
    t.defineStyle(2, {QColor(Qt::darkGreen)});
    t.defineStyle(3, {QColor(Qt::black)});
    t.defineStyle(4, {QColor(128, 128, 128)});
    t.defineStyle(5, {QColor(Qt::red)});
    // Tree positions count from 1 and rows from 0: position 1 gives row 0.
    t.onChoose([choose](std::size_t pos) { choose(int(pos) - 1); });
    if (!popup.empty()) {
        t.setContextMenuPolicy(Qt::CustomContextMenu);
        kit::TreeView* tree = &t;
        // The popup text and the handler are captured by value because the slot runs long after
        // this call has returned. A dismissed popup gives no item and calls nothing.
        connect(tree, &QWidget::customContextMenuRequested, this, [=, this](const QPoint&) {
            const int item = kit::popup(popup, this, QCursor::pos());
            const std::size_t pos = tree->current();
            if (item > 0)
                popupItem(item, pos ? int(pos) - 1 : -1);
        });
    }
    return t;
}

// Reaches the pure virtual showListing() through shown(), so it cannot run from this class's own
// constructor. It asks for no new listing and shows what the form already holds.
void CustomsFormWindow::finish() {
    button(
        "Обновить", [this] { refresh(); }, "Обновить список файлов по маске");
    button("Дальше", [this] { next(); });
    button("Прервать", [this] { closeWith(-1); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    loadAll();
    shown();
    focusAfterListing();
    resize(1000, 600);
}

void CustomsFormWindow::shown() {
    weekday_->setText(qs(tcIO().mDate2Words(form_.date(), 0)));
    warning_->setText(qs(form_.warning()));
    showListing();
    trace_->refresh();
    if (form_.runLog().records())
        trace_->select(form_.runLog().records());
}

void CustomsFormWindow::refresh() {
    const int rc = form_.refreshList();
    // Shown before the result is tested, so the widgets match the form even when the window is
    // about to close.
    shown();
    if (rc < 0)
        closeWith(-1);
    else
        focusAfterListing();
}

void CustomsFormWindow::changeDate(int32_t date) {
    // Puts the date into the entry too, for callers that did not type it there.
    edit_.LDATE = date;
    dateEntry_->load();
    const int rc = form_.changeDate(date);
    shown();
    if (rc < 0)
        closeWith(-1);
    else
        focusAfterListing();
}

// Qt emits editingFinished on Enter and again on focus loss; comparing with the form's date keeps
// an already accepted date from being listed twice.
void CustomsFormWindow::dateEdited() {
    if (!dateEntry_->store() || edit_.LDATE == form_.date())
        return;
    changeDate(edit_.LDATE);
}

void CustomsFormWindow::next() {
    const ExdStepEnd end = form_.next();
    shown();
    // Any other end leaves the window open with the new state shown.
    if (end == ExdStepEnd::Finish)
        closeWith(0);
}

} // namespace tq::modules::customs
