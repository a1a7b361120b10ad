/*
 * Lets the operator try out the folder and file masks for a date. The entries are bound to the
 * fields of the MaskCheck, which does the expansion and the search. Its results, the expanded
 * masks and the files found, are then shown from the same object. The constructor only shows what
 * that object already holds.
 */
#include "ufebs/workplace/ui/mask_check_window.h"

#include "platform/ui/qt_text.h"
#include "ufebs/workplace/mask_check.h"

namespace tq {

MaskCheckWindow::MaskCheckWindow(MaskCheck& c, QWidget* parent)
    : kit::Window("Проверка", parent), c_(c) {
    using kit::field;
    entry("Дата", field(c_.f, "DATE"), "@d06.");
    entry("Маска пути", field(c_.f, "SZPATHMASK"))
        ->setToolTip(qs("Путь к папке дня: СС - столетие; ГГ - год; ДД - день; ММ - месяц. "
                        "Например C:\\UFEBS\\vpГГММ\\ДД\\"));
    entry("Маски файлов", field(c_.f, "SZFILEMASK"))->setToolTip(qs("Например \"*.xml|*.brak\""));
    folders_ = text("");
    masks_ = text("");
    endRows();
    list_ = &list(c_.files);
    list_->column("NAME", "Name", "", 120)
        .column("DATE", "Date", "@d06.", 56)
        .column("TIME", "Time", "@t4", 40)
        .column("SIZE", "Size", "", 36)
        .column("ATTRIB", "Attr", "", 16)
        .column("SZFULLNAME", "FullName", "", 220);
    count_ = text("");
    button(
        "Проверить", [this] { check(); }, "Проверить работу масок");
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    showExpanded();
    resize(860, 460);
}

// The order matters: the fields are stored, the search runs on them, and only then are the list
// and labels brought up to date from its results.
void MaskCheckWindow::check() {
    if (!storeAll())
        return;
    c_.refresh();
    list_->refresh();
    showExpanded();
}

void MaskCheckWindow::showExpanded() {
    folders_->setText(qs("Папка дня: " + c_.folders));
    masks_->setText(qs("Файлы: " + c_.masks));
    // The count comes from the queue behind the list, so the two agree once both are refreshed.
    count_->setText(qs("Найдено файлов: " + std::to_string(c_.files.records())));
}

} // namespace tq
