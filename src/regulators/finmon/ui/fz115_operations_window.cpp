/*
 * Loads operation records for a range of days, shows the model's rows in a tree and prints
 * certificates for them. Values changed in the window are carried into the model by datesChanged()
 * before loading and by printChoice() before printing. The context menu and the function keys both
 * end in menuItem(). printCertificates uses no window state: it turns finished report pages into a
 * temporary PDF and hands that to the print system.
 */
#include "regulators/finmon/ui/fz115_operations_window.h"

#include "common/printer_queue.h"
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "platform/field_checks.h"
#include "platform/fs.h"
#include "platform/printers.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"
#include "platform/ui_port.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QShortcut>

#include <algorithm>

namespace tq::modules::finmon {

namespace {

// The rows as the tree reads them: each made when it is shown, its level read alone.
kit::QueueAccess rowsOf(const cFz115OpTree& t) {
    // The accessors capture the row source by reference and ask it anew at each call, so the
    // model's rows must outlive the tree bound to them.
    kit::QueueAccess a;
    a.desc = &descriptor<tqFz115OpRow>();
    a.count = [&t] { return t.records(); };
    a.at = [&t](std::size_t pos) -> const void* { return t.get(pos); };
    a.level = [&t](std::size_t pos) { return int(t.level(pos)); };
    return a;
}

} // namespace

Fz115OperationsWindow::Fz115OperationsWindow(cFz115Operations& model, QWidget* parent)
    : kit::Window("321-П Сведения об операции", parent), model_(model) {
    moveOnWithEnter();
    setObjectName(u"Fz115OperationsWindow"_qs);
    edit_.LDATEFROM = model_.dateFrom;
    edit_.LDATETO = model_.dateTo;
    from_ = entry("С:", kit::field(edit_, "LDATEFROM"), "@d06.", 56);
    fromWords_ = new QLabel(this);
    add(fromWords_, true);
    to_ = entry("по:", kit::field(edit_, "LDATETO"), "@d06.", 56);
    toWords_ = new QLabel(this);
    add(toWords_, true);
    for (kit::Entry* e : {from_, to_})
        connect(e, &QLineEdit::editingFinished, this, [this] { datesChanged(); });
    text("Форма: " + std::to_string(model_.formId) + " " + model_.formName);
    text("Маска архива: " + model_.mask);
    button("Загрузить", [this] { load(); });
    tree_ = &newTree()
                 ->bind(rowsOf(model_.rows), "LLEVEL")
                 .column("SZSTR", "Файл", "@s254", 100, "LSTYLE01")
                 .column("NUMB_P", "Numb_P", "@n_10b", 30)
                 .column("DATE_P", "Date_P", "@d05.b", 36)
                 .column("DATA", "Data", "@d05.b", 36)
                 .column("DATE_S", "Date_S", "@d05.b", 36)
                 .column("VO", "VO", "@s4", 20)
                 .column("DOP_V", "DOP_V", "@s32", 24)
                 .column("PRIZ6001", "PRIZ6001", "@s5", 24)
                 .column("DESCR_1", "DESCR_1", "@s254", 80)
                 .column("PRIM_1", "Prim_1", "@s254", 80)
                 .column("CHECK_1_1", "Обязательный контроль|ОК", "@n1b", 12)
                 .column("SZPRINTSTR11", "Обязательный контроль|Описание", "@s254", 80)
                 .column("CHECK_1_3", "Подозрение|ПО", "@n1b", 12)
                 .column("SZPRINTSTR13", "Подозрение|Описание", "@s254", 80)
                 .column("SZFIO1", "ФИО сотрудника", "@s64", 60)
                 .column("SZFIO2", "ФИО начальника", "@s64", 60)
                 .column("SZDATE", "Дата", "@s10", 36);
    tree_->setObjectName(u"Records"_qs);
    tree_->defineStyle(1, {QColor(0, 0, 255), {}, {}, {}, true});
    tree_->defineStyle(2, {QColor(0, 128, 0), {}, {}, {}, true});
    tree_->defineStyle(3, {QColor(0, 0, 0)});
    tree_->onChoose([this](std::size_t pos) { model_.browse(pos); });
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Built at each opening, so item 5 carries the path the model gives at that moment. The
        // separator in kMenuHead takes no number, which makes the reload item 6.
        const std::string menu =
            std::string(kMenuHead) + model_.workbookPath() + "|Перезагрузить справочники";
        menuItem(kit::popup(menu, this, tree_->viewport()->mapToGlobal(at)));
    });
    // The index plus one is the menu item: F4 runs item 1, and F8, at index 3, runs item 4. The
    // order must match the first four entries of kMenuHead.
    const int keys[] = {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F8};
    for (int i = 0; i < 4; ++i) {
        auto* s = new QShortcut(QKeySequence(keys[i]), this);
        connect(s, &QShortcut::activated, this, [this, i] { menuItem(i + 1); });
    }
    // The installed printers; with none chosen, the program's current printer.
    std::vector<std::string> names;
    Queue<tqPrinters> installed;
    if (model_.exd().PCIO)
        model_.exd().PCIO->mGetPrinters(installed);
    for (const tqPrinters& p : installed)
        names.push_back(p.PPRINTERNAME.str());
    if (model_.printer.empty())
        model_.printer = fromQs(kit::programPrinter().printerName());
    // A chosen printer that is not among the installed ones is put at the head, so it stays
    // selected instead of being replaced. With A and B installed and C in the model, the list
    // becomes C, A, B with index 0 chosen.
    if (!model_.printer.empty() &&
        std::find(names.begin(), names.end(), model_.printer) == names.end())
        names.insert(names.begin(), model_.printer);
    // Searched after the insertion, which shifts the positions. Index 0 also serves when the name
    // is not found.
    const auto chosen = std::find(names.begin(), names.end(), model_.printer);
    printers_ = drop("Принтер:", names, chosen == names.end() ? 0 : int(chosen - names.begin()));
    printers_->setObjectName(u"Printers"_qs);
    // Set before loadAll(), so the checkbox opens in the model's state and not with the field's
    // default of 1.
    edit_.FPREVIEW = model_.preview ? 1 : 0;
    preview_ = check("Предпросмотр", kit::field(edit_, "FPREVIEW"));
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    loadAll();
    // Follows loadAll() because it stores the entries back into edit_ and the model; run earlier,
    // it would read entries that do not hold the dates yet.
    datesChanged();
    resize(1100, 600);
}

Fz115OperationsWindow::~Fz115OperationsWindow() = default;

// Copies both dates into the model and updates their wording. Their order is not checked here but
// in load(), so the two entries can be changed one after the other.
void Fz115OperationsWindow::datesChanged() {
    from_->store();
    to_->store();
    model_.dateFrom = edit_.LDATEFROM;
    model_.dateTo = edit_.LDATETO;
    cEXD& exd = model_.exd();
    if (exd.PCIO) {
        fromWords_->setText(qs(exd.PCIO->mDate2Words(edit_.LDATEFROM, 0)));
        toWords_->setText(qs(exd.PCIO->mDate2Words(edit_.LDATETO, 0)));
    }
}

// Changes to the printer list and the checkbox do not reach the model by themselves, so this must
// run before each model print.
void Fz115OperationsWindow::printChoice() {
    preview_->store();
    model_.preview = edit_.FPREVIEW ? 1 : 0;
    model_.printer = fromQs(printers_->currentText());
}

void Fz115OperationsWindow::load() {
    // Stores the entries first, so the period checked below is the one now on screen, also when
    // the call comes from the menu.
    datesChanged();
    // The period runs from its first day to its last: an end before the start loads nothing.
    if (std::string wrong = checks::dateOrder("С", edit_.LDATEFROM, "по", edit_.LDATETO);
        !wrong.empty()) {
        // The refusal is attached to the end date's entry, and the rows of the previous load stay
        // in the model.
        to_->refuseWith(wrong);
        return;
    }
    model_.load();
    tree_->refresh();
    // Positions count from 1, so the record count selects the last row; an empty result selects
    // nothing.
    if (model_.rows.records())
        tree_->select(model_.rows.records());
}

// Items 1 to 4 print with the window's current printer and preview settings, and item 5 opens the
// workbook. A 0 from a dismissed menu does nothing but redraw the tree.
void Fz115OperationsWindow::menuItem(int item) {
    using C = cFz115Operations::Choice;
    const std::size_t pos = tree_->current();
    if (item >= 1 && item <= 4)
        printChoice();
    switch (item) {
    case 1:
        model_.print(C::Current, pos);
        break;
    case 2:
        model_.print(C::File, pos);
        break;
    case 3:
        model_.print(C::Day, pos);
        break;
    case 4:
        model_.print(C::All, pos);
        break;
    case 5:
        if (model_.exd().PCIO)
            model_.exd().PCIO->mShellOpen(model_.workbookPath());
        break;
    case 6:
        // The workbook is read before load(), so the rows are loaded with its new contents already
        // in the model.
        model_.readWorkbook();
        load();
        break;
    default:
        break;
    }
    tree_->refresh();
}

// Gives 0 without a message for a report with no pages or a preview that ended with anything but
// 1; later failures are shown to the operator.
int printCertificates(const report::Report& r, std::string_view printer, int32_t preview) {
    if (r.pages.empty())
        return 0;
    if (preview && kit::ReportPreview(r, QApplication::activeWindow()) != 1)
        return 0;
    // The pages go to the print system as one PDF from a folder of this print's own.
    std::string folder;
    // A separate folder for each print lets the PDF have a fixed name without colliding with that
    // of another print.
    if (!fs::createTempFolder(fs::tempFolder(), "tq_print_", folder)) {
        message("", "Справки не напечатаны:|не создана временная папка", Icon::Warning);
        return 0;
    }
    const std::string pdf = fs::withBackslash(folder, fs::kBackslash) + "certificates.pdf";
    bool printed = kit::savePdf(r, pdf);
    // Starts as the reason for a failed write and is replaced once printing is attempted, so the
    // message names the stage that was reached.
    std::string why = "не записан файл " + pdf;
    if (printed) {
        // printFile must be done with the PDF when it returns, because the file and its folder are
        // removed right afterwards.
        const proc::Result p = printers::printFile(pdf, printer, 1);
        // The exit code counts only if the program started: a start with code 1 is reported as
        // "код 1", no start as "lp не запущен".
        printed = p.started && p.exitCode == 0;
        why = "принтер \"" + std::string(printer) + "\" не принял задание (" +
              (p.started ? "код " + std::to_string(p.exitCode) : std::string("lp не запущен")) +
              ")";
    }
    (void)fs::removeFile(pdf);
    (void)fs::removeFolder(folder);
    // Reached after the cleanup, whose own result is ignored and does not change what is reported
    // or returned.
    if (!printed)
        message("", "Справки не напечатаны:|" + why, Icon::Warning);
    return printed ? 1 : 0;
}

} // namespace tq::modules::finmon
