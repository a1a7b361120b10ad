/*
 * Writes a text block, copied at construction, to a file whose name the operator can edit. The
 * name lives in a one-field record bound to the entry, and fileName() is the common way to it for
 * saving, opening and printing. Opening and printing work on whatever file has that name and do
 * not save first.
 */
#include "ufebs/workplace/ui/export_file_window.h"

#include "platform/fixed_text.h"
#include "platform/fs.h"
#include "platform/printers.h"
#include "platform/record.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <QPushButton>

namespace tq {

struct tqExportFile {
    cstring<256> SZFILE;
};
TQ_RECORD(tqExportFile, TQ_FIELD(SZFILE))

ExportFileWindow::ExportFileWindow(std::string_view file, std::string_view data, QWidget* parent)
    : kit::Window("Сохранение данных в файл", parent), data_(data),
      rec_(std::make_unique<tqExportFile>()) {
    rec_->SZFILE = file;
    text("Экспорт в файл (Excel97)");
    entry_ = entry("", kit::field(*rec_, "SZFILE"), {}, 240);
    endRows();
    button("Сохранить", [this] { save(); });
    open_ = button("Открыть", [this] {
        const std::string name = fileName();
        if (!name.empty())
            ui().shellOpen(name);
    });
    print_ = button("Печатать", [this] {
        const std::string name = fileName();
        if (!name.empty())
            (void)printers::printFile(name);
    });
    button("Выход", [this] { closeWith(0); });
    kit::enter2Tab(this);
    entry_->setFocus();
}

// Defined here because the header only declares tqExportFile, and unique_ptr needs the complete
// type to delete it.
ExportFileWindow::~ExportFileWindow() = default;

// An empty result means either a refused entry or a blank name; the callers treat both alike.
std::string ExportFileWindow::fileName() {
    if (!storeAll())
        return {};
    return std::string(trim(rec_->SZFILE.view()));
}

int ExportFileWindow::save() {
    const std::string name = fileName();
    if (name.empty()) {
        ui().beep();
        entry_->setFocus();
        return -1;
    }
    // Opening and printing are closed while the file is being written, and come back after a
    // failure too.
    open_->setEnabled(false);
    print_->setEnabled(false);
    const std::string folder = fs::folderOf(name);
    // The result is dropped because a folder that could not be made shows up as a failed write
    // just below.
    if (!folder.empty())
        (void)fs::createFolders(folder);
    const bool ok = fs::writeAll(name, data_).ok();
    open_->setEnabled(true);
    print_->setEnabled(true);
    if (!ok) {
        message("Сохранение данных в файл", "Файл не записан: " + name, Icon::Error);
        return -1;
    }
    open_->setFocus();
    return 0;
}

} // namespace tq
