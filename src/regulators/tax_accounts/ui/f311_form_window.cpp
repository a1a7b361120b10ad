/*
 * Takes the operator through a run of the 311-P form: choosing date and sender, looking over the
 * files, printing the order and stepping on. The state is in cF311FormModel; show311() copies its
 * rows into view_ in the same order, so tree position N is rows[N - 1] in the model. A refresh, a
 * date change and a step all go to the model first and then redraw through show311(). The window
 * closes with 1 when a finished run asks for it, and with 0 when the operator breaks off or the
 * model refuses a refresh or a date.
 */
#include "regulators/tax_accounts/ui/f311_form_window.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "platform/picture.h"
#include "regulators/tax_accounts/f311_order.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace tq::modules::tax_accounts {

// Keeps references to exd and model, so both must outlive the window.
F311FormWindow::F311FormWindow(cEXD& exd, cF311FormModel& model, QWidget* parent)
    : kit::Window(model.title(), parent), exd_(exd), model_(model) {
    setObjectName(u"F311FormWindow"_qs);
    date_.LDATE = model_.date();
    text("Форма: " + model_.formName());
    dateEntry_ = entry("Дата", kit::field(date_, "LDATE"), "@d06.", 50);
    dateEntry_->setObjectName(u"Date"_qs);
    connect(dateEntry_, &QLineEdit::editingFinished, this, [this] { dateChanged(); });
    weekday_ = new QLabel(this);
    add(weekday_, true);
    // If the current person is not in the list, the first entry is preselected.
    int at = 0;
    const std::string person(exd_.SZPERSON.view());
    for (std::size_t i = 0; i < model_.persons().size(); ++i)
        if (model_.persons()[i] == person)
            at = int(i);
    QComboBox* persons = drop("Отправители", model_.persons(), at);
    // Connected after the list has been filled, so the preselection does not call setPerson().
    connect(persons, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Qt reports -1 when no entry is current; it has to be caught before the cast, which would
        // turn it into a huge index.
        if (i >= 0 && std::size_t(i) < model_.persons().size())
            model_.setPerson(model_.persons()[std::size_t(i)]);
    });
    tabs();
    kit::Form& files = tab("311-П");
    tree_ = &files.tree(view_, "LLEVEL")
                 .column("SZSTR", "Файл", "@s254", 120, "LSTYLE")
                 .column("M", "m", "@s1", 10)
                 .column("VER", "Вер", "@s11", 20)
                 .column("SZTYPE_DESC", "тип ф", "@s30", 30)
                 .column("SZVES_DESC", "вид.ЭС", "@s30", 30)
                 .column("SZPES_DESC", "признакЭС", "@s30", 30)
                 .column("SZTES_DESC", "тип ЭС", "@s30", 30)
                 .column("SZMM_DESC", "кратность", "@s30", 30)
                 .column("SZACC", "Счет", "@s30", 80)
                 .column("SZACCNAME", "Название", "@s254", 100)
                 .column("SZFN", "Файл", "@s127", 80)
                 .column("SZFNFULL", "Полное имя файла", "@s254", 120)
                 .column("LFILEDATE", "Дата", "@d06.b", 40)
                 .column("LFILETIME", "Время", "@t4b", 30)
                 .column("LFILESIZE", "Размер", "@n_9b", 30)
                 .column("LCTRLSUM", "Контр сумма", "@n-12b", 40)
                 .column("OKUD", "OKUD", "@s30", 40)
                 .column("RNKO", "RNKO", "@s14", 30)
                 .column("DTMO", "DTMO", "@s14", 36)
                 .column("DTMF", "DTMF", "@s14", 50);
    tree_->setObjectName(u"Files"_qs);
    // The numbers are those the model puts in a row's style, which reach the tree through LSTYLE.
    // A new style in the model needs a definition here.
    tree_->defineStyle(1, {QColor(Qt::blue), {}, {}, {}, true});
    tree_->defineStyle(2, {QColor(Qt::darkGreen)});
    tree_->defineStyle(3, {QColor(Qt::gray)});
    tree_->onSelect([this](std::size_t pos) { selected(pos); });
    tree_->onChoose([this](std::size_t pos) { viewText(pos); });
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popupAt(tree_->viewport()->mapToGlobal(p)); });
    error_ = files.text("");
    error_->setObjectName(u"Error"_qs);
    files.button("Печать", [this] { print(false); }, "Печать распоряжения");
    kit::Form& run = tab("Выполнение");
    // Bound to the model's own queue, not to a copy as the tree is, so redrawing the list is
    // enough to show new steps.
    trace_ = &run.list(model_.QTRACE)
                  .column("DATE", "Дата", "@d06.", 40)
                  .column("TIME", "Время", "@t4", 32)
                  .column("LSORT", "Шаг", "@n3", 16)
                  .column("SZSTR", "Отчет", "@s255", 300);
    button("Обновить", [this] { refresh(); }, "Обновить список файлов по маске");
    button("Дальше", [this] { next(); });
    button("Прервать", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    dateEntry_->load();
    // Without PCIO the weekday is simply left blank.
    weekday_->setText(qs(exd_.PCIO ? exd_.PCIO->mDate2Words(date_.LDATE, 0) : std::string()));
    show311();
    tree_->setFocus();
    resize(1000, 600);
}

F311FormWindow::~F311FormWindow() = default;

// Rebuilds view_ from nothing. It must add exactly one view row for each model row: skipping or
// sorting here would make the tree positions point at the wrong file.
void F311FormWindow::show311() {
    view_.free();
    for (const tq311Row& r : model_.list().rows) {
        tq311View v;
        v.SZSTR = r.SZSTR;
        // The tree takes its nesting from this number: a group is level 1 and the files after it
        // are level 2.
        v.LLEVEL = r.group ? 1 : 2;
        v.LSTYLE = r.style;
        v.M = r.M;
        v.VER = r.VER;
        // The fields decoded from a file name are filled for files only; a group's columns stay
        // empty.
        if (!r.group) {
            v.SZTYPE_DESC = r.name.SZTYPE_DESC.view();
            v.SZVES_DESC = r.name.SZVES_DESC.view();
            v.SZPES_DESC = r.name.SZPES_DESC.view();
            v.SZTES_DESC = r.name.SZTES_DESC.view();
            v.SZMM_DESC = r.name.SZMM_DESC.view();
            v.OKUD = r.name.OKUD.view();
            // Cut to the 14 characters that the column's "@s14" shows; DTMO below is treated the
            // same.
            v.RNKO = r.name.RNKO.view().substr(0, 14);
            v.DTMO = r.name.DTMO.view().substr(0, 14);
        }
        v.SZACC = r.SZACC;
        v.SZACCNAME = r.SZACCNAME;
        v.SZFN = r.SZFN;
        v.SZFNFULL = r.SZFNFULL;
        v.LFILEDATE = r.LFILEDATE;
        v.LFILETIME = r.LFILETIME;
        v.LFILESIZE = r.LFILESIZE;
        v.LCTRLSUM = r.LCTRLSUM;
        v.DTMF = r.DTMF;
        view_.add(v);
    }
    tree_->refresh();
    trace_->refresh();
    // The text belonged to a row selected before the rebuild; selected() fills it again.
    error_->clear();
}

// A false from the model ends the window with 0, and the old rows are not redrawn.
void F311FormWindow::refresh() {
    if (!model_.refresh()) {
        closeWith(0);
        return;
    }
    show311();
}

void F311FormWindow::dateChanged() {
    // Editing also finishes when Enter is pressed on an unchanged date; the comparison keeps that
    // from setting the date in the model again. An entry that cannot be stored leaves the model's
    // date as it was.
    if (!dateEntry_->store() || date_.LDATE == model_.date())
        return;
    weekday_->setText(qs(exd_.PCIO ? exd_.PCIO->mDate2Words(date_.LDATE, 0) : std::string()));
    if (!model_.setDate(date_.LDATE)) {
        closeWith(0);
        return;
    }
    show311();
}

// Redraws before deciding whether to close, so the rows and the trace of the step just made are
// shown however it ended. A finished run alone does not close the window: closeAfterRun() must
// agree.
void F311FormWindow::next() {
    const ExdStepEnd end = model_.next();
    show311();
    if (end == ExdStepEnd::Finish && model_.closeAfterRun())
        closeWith(1);
}

// Position 3 reads rows[2]; position 0 or one past the end clears the text.
void F311FormWindow::selected(std::size_t pos) {
    const auto& rows = model_.list().rows;
    error_->setText(pos >= 1 && pos <= rows.size() ? qs(rows[pos - 1].SZERROR) : QString());
}

void F311FormWindow::viewText(std::size_t pos) {
    const auto& rows = model_.list().rows;
    if (pos < 1 || pos > rows.size())
        return;
    // The window lives on the stack and owns the text box as its parent. run() returns before it
    // is destroyed, so the button may capture it by reference.
    kit::Window w("Просмотр", this);
    auto* box = new QPlainTextEdit(qs(rows[pos - 1].SZBUFF), &w);
    box->setFont(QFont(u"Courier New"_qs));
    box->setReadOnly(true);
    w.add(box);
    w.button("Закрыть", [&w] { w.closeWith(0); });
    w.resize(640, 480);
    w.run();
}

// The tree's position is passed in both cases, and the flag tells whether one row is meant: the
// button prints with 0, the popup with 1.
void F311FormWindow::print(bool currentOnly) {
    mF311_PrintOrder(exd_, model_.list().rows, currentOnly ? 1 : 0, tree_->current());
}

// Works on the tree's current row; the point only places the menu. Groups get no menu.
void F311FormWindow::popupAt(const QPoint& at) {
    const auto& rows = model_.list().rows;
    const std::size_t pos = tree_->current();
    if (pos < 1 || pos > rows.size() || rows[pos - 1].group)
        return;
    const tq311Row& r = rows[pos - 1];
    // Both texts have the same items in the same order, so one set of cases serves them. The
    // separator is not counted, which makes the print item 3.
    switch (kit::popup(r.FXML ? "Просмотр TXT|Просмотр XML|-|Печать текущей"
                              : "Просмотр TXT|~Просмотр XML|-|Печать текущей",
                       this, at)) {
    case 1:
        viewText(pos);
        break;
    case 2:
        // Without PCXML the choice does nothing. The queue is filled from the row's text and freed
        // only after the viewer has returned.
        if (exd_.PCXML) {
            tqXML q;
            exd_.PCXML->mBuff2XML(q, "", r.SZBUFF, r.SZSTR);
            exd_.PCXML->mViewXMLQueue(q);
            exd_.PCXML->mFreeQueue(q);
        }
        break;
    case 3:
        print(true);
        break;
    default:
        break;
    }
}

} // namespace tq::modules::tax_accounts
