/*
 * Lists the files found under a path by masks and writes that list out as a text file. Both
 * actions first take the path and masks from the entries into f_, and stop if an entry is refused.
 * load() fills files_, the queue the list control shows, and save() writes that same queue.
 */
#include "ufebs/workplace/ui/file_list_window.h"

#include "platform/ui_port.h"
#include "ufebs/workplace/workplace_shared.h"

namespace tq {

FileListWindow::FileListWindow(cUFEBC& u, QWidget* parent) : kit::Window("Проверка", parent) {
    moveOnWithEnter();
    f_.SZPATH = WorkplaceShared::fileListFolder(u);
    f_.SZMASK = "*.*";
    using kit::field;
    entry("Путь", field(f_, "SZPATH"));
    entry("Маски файлов", field(f_, "SZMASK"));
    list_ = &list(files_);
    list_->column("NAME", "Name", "", 120)
        .column("SHORTNAME", "ShortName", "", 52)
        .column("DATE", "Date", "@d06.", 44)
        .column("TIME", "Time", "@t4", 28)
        .column("SIZE", "Size", "", 36)
        .column("ATTRIB", "Attr", "", 16)
        .column("RECS", "Recs", "", 20)
        .column("SZFULLNAME", "FullName", "", 200);
    endRows();
    button("Загрузить", [this] { load(); });
    button("Сохранить", [this] { save(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(860, 460);
}

void FileListWindow::load() {
    if (!storeAll())
        return;
    // The control shows files_ itself, so it has to be refreshed after the queue is filled.
    WorkplaceShared::fileListLoad(f_.SZPATH.view(), f_.SZMASK.view(), files_);
    list_->refresh();
}

// The rows written are those of the last load. Changing the path without loading again changes
// only the folder the list goes to.
void FileListWindow::save() {
    if (!storeAll())
        return;
    if (!WorkplaceShared::fileListSave(f_.SZPATH.view(), files_)) {
        message("Проверка", "Ошибка записи " + f_.SZPATH.str() + "InFile.txt", Icon::Warning);
        return;
    }
    message("Проверка", "Список файлов записан в " + f_.SZPATH.str() + "InFile.txt.||Подробности: Все");
}

} // namespace tq
