/*
 * Reads serial numbers from a workbook column and imports them for one act. The SkziImport object
 * holds the real state, while v_ is only the copy on screen: load() sends the inputs to imp_, and
 * show() brings the results back. Loading fills imp_.qSN, and the import then works on those rows.
 */
#include "crypto/ui/skzi_import_window.h"

#include <QApplication>
#include <QPushButton>

namespace tq {

SkziImportWindow::SkziImportWindow(SkziImport& imp, QWidget* parent)
    : kit::Window("Загрузка СерНомеров из файла", parent), imp_(imp) {
    v_.ID = imp.act().ID;
    v_.lDate = imp.act().lDate;
    v_.szPrintStr = imp.act().szPrintStr.view();
    entry("ID", kit::field(v_, "ID"), "@n_10", 50)->setReadOnly(true);
    entry("Дата", kit::field(v_, "lDate"), "@d06.", 60)->setReadOnly(true);
    entry("", kit::field(v_, "szPrintStr"), "@s63", 200)->setReadOnly(true);

    kit::Form& t = tab("Из Excel");
    file_ = t.entry("", kit::field(v_, "szFileName"), "@s254", 250);
    t.lookup([this] { pickFile(); }, {}, "Файл:")->setFixedWidth(60);
    t.entry("Лист", kit::field(v_, "lSheet"), "@n_5", 30);
    t.entry("Колонка", kit::field(v_, "lColumn"), "@n_3", 30);
    t.entry("", kit::field(v_, "szSheetName"), "@s63", 150)->setReadOnly(true);
    t.entry("", kit::field(v_, "lCount"), "@n_7", 40)->setReadOnly(true);
    // The list reads the import object's own queue, so that object has to outlive the window.
    list_ = &t.list(imp.qSN).column("SZSTR", "SN", "@s30", 140);
    t.button("Загрузить", [this] { load(); });
    t.button("Импорт", [this] { runImport(); });
    button("Выход", [this] { closeWith(0); });
    show();
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

// Copies imp_ to the screen. The name hides QWidget::show inside this class, and calling it does
// not open the window.
void SkziImportWindow::show() {
    v_.szFileName = imp_.szFileName.view();
    v_.lSheet = imp_.lSheet;
    v_.lColumn = imp_.lColumn;
    v_.szSheetName = imp_.szSheetName.view();
    v_.lCount = imp_.lCount;
    loadAll();
    list_->refresh();
}

void SkziImportWindow::pickFile() {
    if (!storeAll())
        return;
    FilePick pick;
    pick.title = "Выберите Файл XLS";
    pick.name = v_.szFileName.str();
    pick.filter = "Excel (*.xls)|*.xls|Все файлы|*.*";
    std::vector<std::string> chosen = ui().pickFiles(pick);
    if (!chosen.empty()) {
        imp_.szFileName = chosen.front();
        show();
    }
}

void SkziImportWindow::load() {
    if (!storeAll())
        return;
    imp_.szFileName = v_.szFileName.view();
    imp_.lSheet = v_.lSheet;
    imp_.lColumn = v_.lColumn;
    imp_.load();
    show();
    // Rows count from 1, and an empty result has none to select.
    if (imp_.qSN.records() > 0)
        list_->select(1);
}

void SkziImportWindow::runImport() {
    // Nothing has been loaded yet, so neither the cursor nor a worker is started.
    if (imp_.qSN.empty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The run goes to a worker with the progress window; its questions come here.
    kit::Workers workers(1);
    // The lambda holds references to the window and the local workers, so waitAll() must finish
    // before this method returns.
    workers.run("Загрузка СерНомеров из файла", [this, &workers] { imp_.run(&workers.status()); });
    workers.waitAll();
    // Qt stacks override cursors, so each set needs its own restore.
    QApplication::restoreOverrideCursor();
    list_->setFocus();
}

} // namespace tq
