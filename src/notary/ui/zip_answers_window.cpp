/*
 * Shows a folder's archives and their members as a tree held in tree_, which the view, the refresh
 * and the extraction all share. Opening the window and "Обновить" both go through refill;
 * extraction works on the rows as last filled.
 */
#include "notary/ui/zip_answers_window.h"

namespace tq {

ZipAnswersWindow::ZipAnswersWindow(cNotarius& n, std::string folder, QWidget* parent)
    : kit::Window("ZIP ответы Нотариуса", parent), n_(n), folder_(std::move(folder)) {
    moveOnWithEnter();
    view_ = &tree(tree_, "LLEVEL");
    // The file name takes its style number from LSTYLE01 and the other columns from LSTYLE, so a
    // row can show its name in style 3 and the rest in style 1.
    view_->column("SZFN", "Файл", "", 120, "LSTYLE01")
        .column("LSIZE", "Размер", "", 36, "LSTYLE")
        .column("LDATE", "Дата", "@d6.", 44, "LSTYLE")
        .column("LTIME", "Время", "@t4.", 40, "LSTYLE")
        .column("SZDESC", "RefNumber + RefDateTime", "", 100, "LSTYLE")
        .column("SZDESC2", "Описание", "", 140, "LSTYLE")
        .column("SZFFN", "Полный путь", "", 200, "LSTYLE");
    view_->defineStyle(1, {QColor(0, 0, 255)});
    view_->defineStyle(2, {QColor(0, 128, 0)});
    // An archive's name in bold blue, its other columns blue; a member green.
    kit::CellStyle name{QColor(0, 0, 255)};
    name.bold = true;
    view_->defineStyle(3, name);
    button("Обновить", [this] { refill(); });
    button("Извлечь из архива", [this] { extract(); }, "Сохранить настройки");
    button("Выход", [this] { close(); });
    kit::setListStyle(this, 10);
    // The first fill waits until the columns and styles stand.
    refill();
}

void ZipAnswersWindow::refill() {
    n_.mZipTree(folder_, tree_);
    // The view is bound to tree_ itself, so after the rows change it only has to be redrawn.
    view_->refresh();
}

void ZipAnswersWindow::extract() {
    n_.mZipExtract(folder_, tree_);
    closeWith(1);
}

} // namespace tq
