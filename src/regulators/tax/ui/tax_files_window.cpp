/*
 * Shows the model's files as a tree, by officer, by client and as a flat list, and edits the
 * search settings. Loading stores the entries into the settings, lets the model search, then
 * refreshes every view of the model's queues. A node is read when it is selected or opened, while
 * the files missing from the local index are read together on one worker. During that run
 * `model_.appending` locks loading and switching of the index, and the atomic `stopped_` carries
 * the request to stop.
 */
#include "regulators/tax/ui/tax_files_window.h"

#include "common/tcio.h"
#include "platform/ui/qt_date.h"
#include "platform/field_checks.h"
#include "regulators/tax/fns365_view.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include <cstdio>

namespace tq::modules::tax {

namespace {

// Shared by the three trees so that they look alike. The last argument of a column names the node
// field with the style number of that cell, which picks one of the four styles defined below.
template <class View> void nodeColumns(View& v) {
    v.column("SZSTR", "Имя", "", 160, "LSTYLE01")
        .column("SZTYPE", "Тип", "", 80, "LSTYLE03")
        .column("SZOI", "Отв. исполнитель", "", 70)
        .column("SZDESC", "Описание", "", 200, "LSTYLE05")
        .column("DDATE", "Дата", "@d6.", 44, "LSTYLE06")
        .column("TTIME", "Время", "@t4", 30, "LSTYLE07");
    v.defineStyle(1, {QColor(Qt::blue)});
    v.defineStyle(2, {QColor(Qt::darkGreen)});
    v.defineStyle(3, {QColor(Qt::red)});
    v.defineStyle(4, {QColor(Qt::blue), {}, {}, {}, true});
}

} // namespace

TaxFilesWindow::TaxFilesWindow(cExd365PFiles& model, QWidget* parent)
    : kit::Window("Файлы 365-П", parent), model_(model) {
    moveOnWithEnter();
    setObjectName(u"TaxFilesWindow"_qs);
    // The two dates with the date in words beside each; they take no part in the listing.
    auto dated = [this](const char* label, const QDate& d) {
        text(label);
        auto* edit = new QDateEdit(d, this);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        add(edit, true);
        auto* words = new QLabel(qs(inWords(edit->date())), this);
        add(words, true);
        // The label is the connection's context, so the connection ends with the label, and the
        // lambda holds nothing else.
        connect(edit, &QDateEdit::dateChanged, words,
                [words](const QDate& nd) { words->setText(qs(inWords(nd))); });
        return words;
    };
    fromWords_ = dated("Дата С", QDate(2012, 1, 1));
    toWords_ = dated("Дата ПО", QDate::currentDate());

    Form& list = tab("Список");
    load_ = list.button("Загрузить", [this] { load(); });
    recognise_ = list.button(
        "Распознать", [this] { recogniseMissing(); }, "Загрузить и распознать файлы");
    stop_ = list.button("Прервать", [this] { askStop(); });
    stop_->hide();
    tree_ = &list.tree(model_.tree(), "LEVEL");
    nodeColumns(*tree_);
    // Reads a file only when its node is first selected, which keeps loading a large tree quick. A
    // node already read is skipped, and the tree is redrawn only when recognise() reports success.
    tree_->onSelect([this](std::size_t pos) {
        const tq365pNode* n = model_.tree().get(pos);
        if (n && !n->FLOADED && model_.recognise(pos))
            tree_->refresh();
    });
    tree_->onChoose([this](std::size_t pos) {
        model_.recognise(pos);
        // The node is fetched after recognise(), so view() sees the state that the reading left.
        view(model_.tree().get(pos));
    });
    auto* mask = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), tree_);
    // Ctrl+D works only while the tree itself has the focus, so the other tabs and entries don't
    // react to it.
    mask->setContext(Qt::WidgetShortcut);
    connect(mask, &QShortcut::activated, this, [this] {
        model_.maskNames();
        tree_->refresh();
    });
    count_ = list.text("Записей: 0");
    time_ = list.text("Время: 0.00");
    missing_ = list.text("Не распознано: 0");

    Form& byOfficer = tab("По ОИ");
    officers_ = &byOfficer.list(model_.officers())
                     .column("SZOI", "Ответственный исполнитель", "", 120)
                     .column("LCOUNT", "Кол-во", "", 30);
    byOfficer.button("Загрузить", [this] { loadOfficer(); });
    // This tree and the client one show queues owned by the window, which stay empty until
    // "Загрузить" of their tab fills them.
    officerTree_ = &byOfficer.tree(officerDocs_, "LEVEL");
    nodeColumns(*officerTree_);
    officerTree_->onChoose([this](std::size_t pos) { view(officerDocs_.get(pos)); });

    Form& byClient = tab("По клиенту");
    clients_ = &byClient.list(model_.clients())
                    .column("SZCLIENT", "Клиент", "", 120)
                    .column("SZINN", "ИНН", "", 50)
                    .column("LCOUNT", "Кол-во", "", 30)
                    .column("SZFULL", "Полное название", "", 200);
    byClient.button("Загрузить", [this] { loadClient(); });
    clientTree_ = &byClient.tree(clientDocs_, "LEVEL");
    nodeColumns(*clientTree_);
    clientTree_->onChoose([this](std::size_t pos) { view(clientDocs_.get(pos)); });

    Form& filesTab = tab("Файлы");
    files_ = &filesTab.list(model_.files())
                  .column("NAME", "Имя", "", 160)
                  .column("SZOKUD", "OKUD", "", 80)
                  .column("SZT", "T", "", 16)
                  .column("SZDATE", "szDate", "", 40)
                  .column("SHORTNAME", "ShortName", "", 60)
                  .column("DATE", "Дата", "@d6.", 44)
                  .column("TIME", "Время", "@t4", 30);
    files_->onChoose([this](std::size_t pos) { viewFileName(pos); });

    Form& set = tab("Настройки");
    set.entry("БИК:", kit::field(model_.settings, "SZBANKBIC"))->setCheck([](std::string_view v) {
        return checks::bic("БИК", v);
    });
    set.entry("Пути:", kit::field(model_.settings, "SZPATH"));
    set.entry("Маски файлов:", kit::field(model_.settings, "SZMASK"));
    use_ = set.check("Использовать свою базу для ускорения распознавания",
                     kit::field(model_.settings, "FUSETPS"));
    connect(use_, &QCheckBox::toggled, this, [this](bool on) { useIndex(on); });
    set.button("Сохранить", [this] { save(); });

    button("Выход", [this] { closeWith(0); });
    // Tabs count from 0, so 4 is "Настройки", the fifth one. Without a path there is nothing to
    // search, and the user starts where it is entered.
    if (model_.settings.SZPATH.str().empty())
        pages()->setCurrentIndex(4);
    kit::setListStyle(this, 10);
    showRecognise();
}

TaxFilesWindow::~TaxFilesWindow() {
    // The flag goes up before the wait, so a running recognition can end early. The wait itself is
    // needed because the job uses this window's members and the model.
    stopped_ = true;
    workers_.waitAll();
}

// Sets all controls that depend on the index. With the index in use, no run going and 12 files
// missing, "Распознать" is enabled beside "Не распознано: 12"; with 0 missing it is disabled and
// its tip gives the reason. A closed index is named before an empty count.
void TaxFilesWindow::showRecognise() {
    const bool shown = model_.settings.FUSETPS != 0;
    recognise_->setVisible(shown);
    missing_->setVisible(shown);
    missing_->setText(qs("Не распознано: " + std::to_string(model_.missing())));
    const bool busy = model_.appending; // "Распознать" runs
    recognise_->setEnabled(!busy && model_.missing() != 0 && model_.indexInUse());
    recognise_->setToolTip(qs(!model_.indexInUse() ? "Локальная база не открыта"
                              : model_.missing() == 0 ? "Все файлы дерева уже есть в локальной базе"
                                                      : "Загрузить и распознать файлы"));
    stop_->setVisible(busy);
    // Loading or switching the index during a run would change the data the worker is using.
    load_->setEnabled(!busy);
    use_->setEnabled(!busy);
}

void TaxFilesWindow::refreshViews() {
    tree_->refresh();
    officers_->refresh();
    clients_->refresh();
    files_->refresh();
}

void TaxFilesWindow::useIndex(bool on) {
    if (model_.appending)
        return;
    model_.settings.FUSETPS = on ? 1 : 0;
    if (on) {
        // openIndex() returns 0 on success, and only then is there an index to load. After a
        // failure showRecognise() asks the model again whether the index is in use.
        if (model_.openIndex() == 0)
            model_.loadIndex();
    } else {
        model_.closeIndex();
    }
    tree_->refresh();
    showRecognise();
}

void TaxFilesWindow::recogniseMissing() {
    if (model_.appending || !model_.indexInUse())
        return;
    // The list is taken before the worker starts and moved into its job, so the worker does not
    // walk the model's tree.
    std::vector<cExd365PIndex::Pending> files = model_.pendingFiles();
    if (files.empty())
        return;
    const std::string title = "Распознавание файлов. Кол-во " + std::to_string(files.size());
    // Clears a stop left from an earlier run, which would otherwise end this one at once.
    stopped_ = false;
    model_.appending = true;
    // The first lambda is the worker's job and touches no widgets of this window except through
    // the status. The second receives the returned number and does all changes to the model and
    // the views.
    workers_.run<int>(
        title,
        [this, title, files = std::move(files)] {
            StatusWindow& status = workers_.status();
            status.setText(1, title);
            return model_.index().appendAll(files, &status, stopped_);
        },
        [this](int appended) {
            model_.appending = false;
            if (appended < 0)
                error("Распознавание файлов",
                      "Файлы не добавлены в локальную базу " + model_.index().openPath());
            // Runs after a negative result too, so the counts and views are brought up to date
            // even when the error box was shown.
            model_.afterAppend();
            refreshViews();
            showRecognise();
        });
    // `appending` is already set here, so this call brings up "Прервать" and locks the other
    // controls.
    showRecognise();
}

void TaxFilesWindow::askStop() {
    // Only raises the flag; the job ends by itself. If the run finishes while the question is
    // open, a late "yes" does no harm, since the next run clears the flag.
    if (model_.appending && askYesNo("Вопрос", "Прервать?"))
        stopped_ = true;
}

QTabWidget* TaxFilesWindow::pages() const {
    return findChild<QTabWidget*>();
}

void TaxFilesWindow::showCounts() {
    count_->setText(qs("Записей: " + std::to_string(model_.files().records())));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", model_.seconds);
    time_->setText(qs(std::string("Время: ") + buf));
}

void TaxFilesWindow::load() {
    // storeAll() comes first because the search below takes its mask and path from the settings,
    // not from the entries. A refused entry stops the load.
    if (!storeAll() || model_.appending)
        return;
    {
        // The inner block closes the status window before the views are refreshed.
        auto status = ui().openStatus("Поиск файлов " + model_.settings.SZMASK.str());
        status->setText(2, model_.settings.SZPATH.str());
        model_.load(status.get());
    }
    refreshViews();
    // Positions count from 1, so the number of records is the position of the last node; an empty
    // tree selects nothing.
    if (model_.tree().records())
        tree_->select(model_.tree().records());
    showCounts();
    showRecognise();
}

// Opens nothing for a null node or one not read yet. Types 1 and 2 need their parsed content in
// `read`; without it, a node of either type falls through to the plain text box, like any other
// type.
void TaxFilesWindow::view(const tq365pNode* n) {
    if (!n || !n->FLOADED)
        return;
    if (n->LTYPE == 1 && n->read)
        mViewDocWindow(model_.exchange(), n->read->doc);
    else if (n->LTYPE == 2 && n->read)
        mViewListWindow(model_.exchange(), n->read->kwt);
    else
        message("Текст файла " + n->SZSTR.str(), n->SZBUFF);
}

void TaxFilesWindow::viewFileName(std::size_t pos) {
    const tq365pFile* f = model_.files().get(pos);
    if (!f)
        return;
    // The parts come from the name alone; the file is not opened.
    G365P_FT g;
    mParseFileName365(f->NAME.str(), 0, g);
    mViewFileName(model_.exchange(), g);
}

std::string TaxFilesWindow::inWords(const QDate& d) {
    // An invalid date is caught before it is converted to a day number.
    return d.isValid() ? tcIO().mDate2Words(fromQDate(d), 3) : std::string();
}

void TaxFilesWindow::loadOfficer() {
    model_.byOfficer(officers_->current(), officerDocs_);
    officerTree_->refresh();
}

void TaxFilesWindow::loadClient() {
    model_.byClient(clients_->current(), clientDocs_);
    clientTree_->refresh();
}

void TaxFilesWindow::save() {
    // A refused entry keeps the stored settings as they are.
    if (!storeAll())
        return;
    model_.saveSettings();
    loadAll();
}

} // namespace tq::modules::tax
