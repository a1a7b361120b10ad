/*
 * Lets the user pick a DBF file, loads it through file_ and shows its rows, structure, queue
 * format and header on four tabs. load() copies the entries into state_, hands the choices to
 * file_ and ends in showLoaded(), which refills every tab. Row actions change file_ first and then
 * bring the model, the selection and the status bar into line with it. The model reads the rows
 * straight from file_, so a change to the rows has to be followed by a reset or a row update of
 * the model.
 */
#include "formats/ui/dbf_browse_window.h"

#include "formats/dbf_codegen.h"
#include "formats/ui/dbf_edit_window.h"
#include "formats/ui/dbf_rows_model.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include <algorithm>
#include <cstdio>

namespace tq {

namespace {

// The name a caller gives when none is chosen yet.
constexpr const char* kChooseFile = "Выберите файл";

// The values array in showLoaded() follows this order and must have an entry for each line here,
// since its index runs over the labels made from this list.
const char* const kHeaderLines[] = {"Type of File:", "Last Updated:",     "Header Size:",
                                    "Record Size:",  "Number of Fields:", "Number of Records:"};

// `current` counts from 1 like the numbers in the item texts, so 2 selects combo index 1. load()
// adds the 1 back when it reads the boxes.
QComboBox* choice(QWidget* parent, std::initializer_list<const char*> items, int current) {
    auto* b = new QComboBox(parent);
    for (const char* i : items)
        b->addItem(qs(i));
    b->setCurrentIndex(current - 1);
    return b;
}

} // namespace

DbfBrowseWindow::DbfBrowseWindow(std::string fileName, int flags, QWidget* parent)
    : kit::Window("DBF", parent) {
    moveOnWithEnter();
    const bool readOnly = (flags & cDBF::kBrowseReadOnly) != 0;
    // The prompt text passed as a name counts as no name, so it is neither stored in the entry nor
    // loaded below.
    if (fileName != kChooseFile)
        state_.FILENAME = fileName;

    // The four choices of a load, on one row.
    auto* choices = new QWidget(host());
    auto* row = new QHBoxLayout(choices);
    row->setContentsMargins(0, 0, 0, 0);
    access_ = choice(choices, {"1 Read", "2 ReadWrite"}, readOnly ? 1 : 2);
    share_ =
        choice(choices, {"1 Share No", "2 Share Read", "3 Share Write", "4 Share ReadWrite"}, 4);
    convert_ = choice(choices, {"1 No Convert", "2 to ANSI"}, 2);
    deleted_ = choice(choices, {"1 No Deleted", "2 Show Deleted"}, 2);
    for (QComboBox* b : {access_, share_, convert_, deleted_})
        row->addWidget(b);
    row->addStretch(1);
    add(choices);

    name_ = entry({}, kit::field(state_, "FILENAME"));
    name_->setPlaceholderText(qs(kChooseFile));
    lookup([this] { pickFile(); }, kChooseFile);
    loadButton_ = new QPushButton(qs("Загрузить"), host());
    // An auto-default button in a dialog can be pressed by Enter typed in another field, which
    // would start a load unasked.
    loadButton_->setAutoDefault(false);
    connect(loadButton_, &QPushButton::clicked, this, [this] { load(); });
    add(loadButton_, true);
    onlyStruct_ = check("Только стуктуру", kit::field(state_, "ONLYSTRUCT"));

    // Data: the record list, its columns made at each load.
    kit::Form& dataPage = tab("Data");
    data_ = new QTableView(dataPage.host());
    rows_ = new DbfRowsModel(file_, data_);
    data_->setModel(rows_);
    data_->setSelectionBehavior(QAbstractItemView::SelectRows);
    data_->setSelectionMode(QAbstractItemView::SingleSelection);
    data_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    data_->setWordWrap(false);
    data_->verticalHeader()->hide();
    data_->horizontalHeader()->setHighlightSections(false);
    data_->horizontalHeader()->setSectionsClickable(true);
    data_->setContextMenuPolicy(Qt::CustomContextMenu);
    dataPage.add(data_);
    connect(data_, &QAbstractItemView::doubleClicked, this, [this] { editCurrent(); });
    // Header sections count from 0, structure columns from 1.
    connect(data_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { sortByColumn(section + 1); });
    // The selection model is made by setModel, so this connection has to come after it; a later
    // change of model would leave it attached to the old one.
    connect(data_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrent(); });
    connect(data_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        rowMenuChosen(kit::popup(rowMenu(), data_, data_->viewport()->mapToGlobal(at)));
    });
    auto key = [this](QKeySequence k, void (DbfBrowseWindow::*fn)()) {
        // Widget scope limits these keys to the moments when the list itself has the focus, so
        // Delete or Enter in the name entry keeps its usual meaning there.
        auto* s = new QShortcut(k, data_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    // Qt reports the main Enter key and the keypad's as two different keys, hence two shortcuts
    // for one action.
    key(QKeySequence(Qt::Key_Return), &DbfBrowseWindow::editCurrent);
    key(QKeySequence(Qt::Key_Enter), &DbfBrowseWindow::editCurrent);
    key(QKeySequence(Qt::Key_Delete), &DbfBrowseWindow::deleteCurrent);
    key(QKeySequence(Qt::CTRL | Qt::Key_Delete), &DbfBrowseWindow::restoreCurrent);
    key(QKeySequence(Qt::Key_Escape), &DbfBrowseWindow::reject);

    kit::Form& structPage = tab("Structure");
    structureList_ = &structPage.list(file_.structure())
                          .column("NN", "nn", "@n3", 16)
                          .column("NAME", "Name", "", 60)
                          .column("TYPE", "Type", "", 22)
                          .column("LENGTH", "Length", "@n5", 28)
                          .column("P", "p", "@n3", 16)
                          .column("OFFSET", "Offset", "@n6", 30)
                          .column("QFORMAT", "QFormat", "", 80);
    structureList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(structureList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        structureMenuChosen(kit::popup(kStructureMenu, structureList_,
                                       structureList_->viewport()->mapToGlobal(at)));
    });

    kit::Form& formatPage = tab("QueueFormat");
    format_ = new QPlainTextEdit(formatPage.host());
    format_->setReadOnly(true);
    formatPage.add(format_);

    kit::Form& headerPage = tab("DBF Format");
    auto* panel = new QWidget(headerPage.host());
    auto* lines = new QFormLayout(panel);
    for (const char* l : kHeaderLines) {
        auto* v = new QLabel(panel);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addRow(new QLabel(qs(l), panel), v);
        header_.push_back(v);
    }
    headerPage.add(panel);
    // An empty text that expands takes up the spare height, which keeps the header values together
    // at the top of the page.
    headerPage.text({})->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    button("Закрыть", [this] { reject(); });
    statusBar(4);
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 560), kit::dialogUnitsY(this, 300));

    // This comes last because load() ends in showLoaded(), which writes to the lists, labels and
    // status bar made above.
    if (readOnly && !state_.FILENAME.empty())
        load();
}

DbfBrowseWindow::~DbfBrowseWindow() {
    // The list lets go of the rows before the file releases them with its mapping.
    data_->setModel(nullptr);
    file_.close();
}

// Returns -1 before anything is touched when the entries cannot be stored. Otherwise the views are
// refreshed whether or not the load succeeded, so header values of an earlier table do not stay on
// screen when no file is loaded.
int DbfBrowseWindow::load() {
    if (!storeAll())
        return -1;
    DbfBrowseOptions o;
    o.access = access_->currentIndex() + 1;
    o.share = share_->currentIndex() + 1;
    o.convert = convert_->currentIndex() + 1;
    o.deleted = deleted_->currentIndex() + 1;
    o.structureOnly = state_.ONLYSTRUCT != 0;
    // The model is reset before the load replaces the rows it reads; showLoaded() resets it again
    // for the new ones.
    rows_->reset();
    int rc = file_.load(state_.FILENAME.view(), o);
    // A failed load leaves the name of the last successful one in place.
    if (rc == 0)
        loaded_ = state_.FILENAME.str();
    showLoaded();
    return rc;
}

void DbfBrowseWindow::showLoaded() {
    rows_->reset();
    structureList_->refresh();
    const bool ok = file_.loaded();
    if (ok)
        setWindowTitle(qs(file_.title()));
    // The column's own width, widened to what its heading and first rows need in this font
    // (the widths were made for a narrower one), never past the widest column.
    const int widest = kit::dialogUnitsX(data_, 200);
    for (std::size_t i = 0; i < file_.structure().records(); ++i) {
        const tqDBFStruct& c = *file_.structure().get(i + 1);
        const int k = static_cast<int>(i);
        // Example: with a limit of 300 px, a column whose own width is 80 and whose rows need 450
        // gets min(450, max(300, 80)) = 300. If its own width is 400, it gets 400, so the limit
        // does not cut a column below its own width. The cast is needed because sizeHintForColumn
        // is public in QAbstractItemView but protected in QTableView.
        int px = std::max({kit::dialogUnitsX(data_, c.WIDTH),
                           static_cast<QAbstractItemView*>(data_)->sizeHintForColumn(k),
                           data_->horizontalHeader()->sectionSizeHint(k)});
        data_->setColumnWidth(k, std::min(px, std::max(widest, kit::dialogUnitsX(data_, c.WIDTH))));
    }
    format_->setPlainText(qs(file_.queueFormat()));
    char type[16];
    std::snprintf(type, sizeof type, "0x%02X", unsigned(file_.type()));
    const std::string values[] = {type,
                                  file_.lastUpdated(),
                                  std::to_string(file_.headerSize()),
                                  std::to_string(file_.recordSize()),
                                  std::to_string(file_.fieldCount()),
                                  std::to_string(file_.numRecords())};
    for (std::size_t i = 0; i < header_.size(); ++i)
        header_[i]->setText(ok ? qs(values[i]) : QString());
    setStatusField(1, ok ? file_.fileName() : std::string());
    setStatusField(2, {});
    setStatusField(3, ok ? "Records " + std::to_string(file_.rows().size()) : std::string());
    setStatusField(4, ok ? "Time " + std::to_string(file_.loadTime()) : std::string());
}

void DbfBrowseWindow::showCurrent() {
    int r = currentRow();
    if (r < 0)
        return;
    const DbfRow& row = file_.rows()[static_cast<std::size_t>(r)];
    setStatusField(2, file_.isDeleted(row) ? "Deleted" : "");
    setStatusField(3, "Rec № " + std::to_string(row.RecN) + " of " +
                          std::to_string(file_.rows().size()));
}

// Gives -1 both for an invalid index and for a row beyond the present rows, so callers may index
// rows() with any result that is not negative.
int DbfBrowseWindow::currentRow() const {
    QModelIndex i = data_->currentIndex();
    return i.isValid() && static_cast<std::size_t>(i.row()) < file_.rows().size() ? i.row() : -1;
}

void DbfBrowseWindow::selectRow(int row) {
    if (row < 0 || row >= rows_->rowCount())
        return;
    // Keeps the cursor's column. Without a current cell column() is -1, and the maximum turns that
    // into column 0.
    QModelIndex i = rows_->index(row, std::max(data_->currentIndex().column(), 0));
    data_->setCurrentIndex(i);
    data_->scrollTo(i);
    // Called directly because currentRowChanged stays silent when the row number is unchanged,
    // though the record in it may have changed.
    showCurrent();
}

// `countBefore` must be taken before the operation. An equal count means the row is still in its
// place and only needs repainting; a different one means the list itself changed and the model is
// reset.
void DbfBrowseWindow::rowsChanged(std::size_t index, std::size_t countBefore) {
    if (file_.rows().size() == countBefore) {
        rows_->rowChanged(index);
        showCurrent();
        return;
    }
    rows_->reset();
    // If row 4 of 5 left the list, 4 rows remain and min(4, 3) selects row 3, the new last one.
    // The test for empty comes first because size() - 1 would wrap round on an unsigned zero.
    if (!file_.rows().empty())
        selectRow(static_cast<int>(std::min(index, file_.rows().size() - 1)));
    else {
        setStatusField(2, {});
        setStatusField(3, "Records 0");
    }
}

void DbfBrowseWindow::editCurrent() {
    int r = currentRow();
    if (r < 0)
        return;
    std::size_t before = file_.rows().size();
    DbfEditWindow editor(file_, static_cast<std::size_t>(r), this);
    // Only a result of 1 counts as a change; after any other the list is left as it is.
    if (editor.run() == 1)
        rowsChanged(static_cast<std::size_t>(r), before);
}

void DbfBrowseWindow::deleteCurrent() {
    int r = currentRow();
    std::size_t before = file_.rows().size();
    // The row test has to stand before the call, as -1 cast to size_t would become a huge index.
    // When deleteRow returns false, the list is not refreshed.
    if (r >= 0 && file_.deleteRow(static_cast<std::size_t>(r)))
        rowsChanged(static_cast<std::size_t>(r), before);
}

void DbfBrowseWindow::restoreCurrent() {
    int r = currentRow();
    std::size_t before = file_.rows().size();
    if (r >= 0 && file_.restoreRow(static_cast<std::size_t>(r)))
        rowsChanged(static_cast<std::size_t>(r), before);
}

void DbfBrowseWindow::sortByColumn(int column) {
    int r = currentRow();
    // The current row goes in and its place after the sort comes back, so the cursor stays on the
    // same record. With no current row the row count, one past the last index, is passed and the
    // result is not used.
    std::size_t at = file_.sortByColumn(column, r < 0 ? file_.rows().size() : std::size_t(r));
    rows_->reset();
    if (r >= 0)
        selectRow(static_cast<int>(at));
}

void DbfBrowseWindow::originalOrder() {
    int r = currentRow();
    std::size_t at = file_.originalOrder(r < 0 ? file_.rows().size() : std::size_t(r));
    rows_->reset();
    if (r >= 0)
        selectRow(static_cast<int>(at));
}

// An item that does not apply gets a "~" prefix instead of being left out, so the numbers used by
// rowMenuChosen() hold in every state. The separator takes no number: "Original order" is item 4.
std::string DbfBrowseWindow::rowMenu() const {
    const bool ro = file_.readOnly();
    int r = currentRow();
    // The r >= 0 test guards the index; with no current row `deleted` is false, and both items are
    // still marked through r < 0.
    bool deleted = r >= 0 && file_.isDeleted(file_.rows()[static_cast<std::size_t>(r)]);
    std::string m = ro ? "View Enter|" : "Change Enter|";
    m += (ro || r < 0 || deleted) ? "~Delete Del|" : "Delete Del|";
    m += (ro || r < 0 || !deleted) ? "~Restore CtrlDel|" : "Restore CtrlDel|";
    m += "-|Original order";
    return m;
}

void DbfBrowseWindow::rowMenuChosen(int item) {
    switch (item) {
    case 1:
        editCurrent();
        break;
    case 2:
        deleteCurrent();
        break;
    case 3:
        restoreCurrent();
        break;
    case 4:
        originalOrder();
        break;
    default:
        break;
    }
}

// The numbers follow the order of kStructureMenu. Without a loaded table nothing is written.
void DbfBrowseWindow::structureMenuChosen(int item) {
    if (!file_.loaded())
        return;
    switch (item) {
    case 1:
        dbfSaveGenerated(kDbfGenSqlFile, dbfGenSql(file_.structure(), file_.fileName()));
        break;
    case 2:
        dbfSaveGenerated(kDbfGenRecordFile, dbfGenRecord(file_.structure()));
        break;
    case 3:
        dbfSaveGenerated(kDbfGenBindFile, dbfGenBind(file_.structure()));
        break;
    default:
        break;
    }
}

// With the six header lines, 1 to 6 give a value, while 0 or 7 gives an empty string.
QString DbfBrowseWindow::headerValue(int line) const {
    return line >= 1 && static_cast<std::size_t>(line) <= header_.size()
               ? header_[static_cast<std::size_t>(line - 1)]->text()
               : QString();
}

// The dialog starts from the present name, and an empty answer leaves that name alone. Picking a
// file does not load it: the focus moves to the load button for the user to press.
void DbfBrowseWindow::pickFile() {
    FilePick p;
    p.title = kChooseFile;
    p.filter = "DBF|*.dbf|*.*|*.*";
    p.name = state_.FILENAME.str();
    std::vector<std::string> chosen = ui().pickFiles(p);
    if (chosen.empty())
        return;
    state_.FILENAME = chosen.front();
    // The name was written to state_ directly, so the entry has to read it back; otherwise
    // storeAll() in load() would store the old text over it.
    name_->load();
    loadButton_->setFocus();
}

} // namespace tq
