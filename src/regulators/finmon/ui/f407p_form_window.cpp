/*
 * Binds a window to a form model that supplies the message rows, the run log and the report date;
 * the window itself keeps only a copy of the date for its entry. Actions pass the tree's current
 * position to the model, which does the work. Whatever changes the rows or the date ends in
 * shown(), because the views do not follow the model by themselves.
 */
#include "regulators/finmon/ui/f407p_form_window.h"
#include "regulators/finmon/ui/f407p_send_window.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"

#include "regulators/finmon/ui/fsfm_run_tab.h"

#include <QLabel>

namespace tq::modules::finmon {

void f407pColumns(kit::TreeView& tree, cF407PFormModel& model) {
    (void)model;
    tree.column("SZSTR", "Файл", "@s254", 200, "LSTYLE01")
        .column("LFILEDATE", "Дата", "@d06.b", 40, "LSTYLE02")
        .column("LFILETIME", "Время", "@t4b", 30, "LSTYLE03")
        .column("LFILESIZE", "Размер", "@n_10b", 36, "LSTYLE04")
        .column("SZDESC", "Описание", "@s254", 120, "LSTYLE05");
    // The last name given to a column is the row field that holds a style number. A row with
    // LSTYLE01 = 5 shows its file name in red, while its other cells follow LSTYLE02 to LSTYLE05.
    tree.defineStyle(1, {QColor(0, 0, 255), {}, {}, {}, true});
    tree.defineStyle(2, {QColor(0, 128, 0)});
    tree.defineStyle(3, {QColor(0, 0, 0)});
    tree.defineStyle(4, {QColor(128, 128, 128)});
    tree.defineStyle(5, {QColor(255, 0, 0)});
}

F407PFormWindow::F407PFormWindow(cF407PFormModel& model, QWidget* parent)
    : kit::Window(model.formName(), parent), model_(model) {
    moveOnWithEnter();
    setObjectName(u"F407PFormWindow"_qs);
    // This refers to the model's own object, so the "Заявка" handler can capture it by reference
    // and still use it after the constructor has returned.
    cEXD& exd = model_.exd();
    // The edited copy starts equal to the model's date, so fsfmNewDate reports a change only once
    // the entry has stored a different one.
    edit_.LDATE = model_.date();
    dateEntry_ = &fsfmDateHead(*this, model_.formName(), kit::field(edit_, "LDATE"), weekday_,
                               [this] { dateChanged(); });
    tabs();
    kit::Form& files = tab("407-П");
    tree_ = &files.tree(model_.rows, "LLEVEL");
    tree_->setObjectName(u"Files"_qs);
    f407pColumns(*tree_, model_);
    tree_->onChoose([this](std::size_t pos) { model_.open(pos); });
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const std::size_t pos = tree_->current();
        const std::string menu = model_.lineMenu(pos);
        if (menu.empty())
            return;
        // A result of 0 calls nothing. Any other number goes to the model with the row position
        // read before the menu opened.
        if (int n = kit::popup(menu, this, tree_->viewport()->mapToGlobal(at)))
            model_.lineMenuItem(n, pos);
    });
    files.button(
        "Печать", [this] { print(); }, "Печать распоряжения");
    files.button(
        "Заявка",
        [this, &exd] {
            exd.mMailRegRequest(5);
            closeWith(0);
        },
        "Создать файл Заявка.xml\nТолько при начале работы по приему запросов в эл. виде\nили при "
        "смене ящика");
    trace_ = &fsfmFoot(
        *this, *tree_, model_.QTRACE, exd, *weekday_, edit_.LDATE, [this] { refresh(); },
        [this] { next(); });
}

F407PFormWindow::~F407PFormWindow() = default;

void F407PFormWindow::shown() {
    fsfmShown(*tree_, *trace_, model_.QTRACE);
}

void F407PFormWindow::refresh() {
    model_.mRefreshTree();
    shown();
}

// fsfmNewDate moves the model to the new date itself; only the redraw is left to do here, and only
// when it returns true.
void F407PFormWindow::dateChanged() {
    if (fsfmNewDate(*dateEntry_, edit_.LDATE, model_, *weekday_))
        shown();
}

void F407PFormWindow::print() {
    model_.print(tree_->current());
}

// The queue filled by toSend is local and outlives the modal confirmation, which shows it by
// reference. A result of 1 sends those same lines; any other result rebuilds the model's rows
// instead. When toSend returns false, neither the rows nor the views are touched.
void F407PFormWindow::next() {
    Queue<tqF407PRow> lines;
    if (!model_.toSend(tree_->current(), lines))
        return;
    F407PSendWindow confirm(model_, lines, this);
    if (confirm.run() == 1)
        model_.send(lines);
    else
        model_.mRefreshTree();
    shown();
}

} // namespace tq::modules::finmon
