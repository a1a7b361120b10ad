/*
 * Imports sent records in two steps: load() reads a fixed text file and has cEXD parse it into
 * records_, and import() hands that queue to the journal. The operator sees the parsed rows
 * between the two. Only a successful import closes the window with 1, which tells the caller to
 * refresh its own list.
 */
#include "exchange/core/ui/sent_import_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/fs.h"

namespace tq {

namespace {
const char* const kFile = "DATA\\in_Sent.txt";
// A file of sent records larger than this is not read.
constexpr uint64_t kMaxFile = 64u << 20;
} // namespace

SentImportWindow::SentImportWindow(cEXD& exd, QWidget* parent)
    : kit::Window("Импорт записей из файла (TXT)", parent), exd_(exd) {
    moveOnWithEnter();
    kit::Form& page = tab("EXDSent");
    list_ = &page.list(records_);
    const RecordDesc& d = descriptor<ZN_EXDSent>();
    // The columns come from the record descriptor, counted from 1, so a field added to ZN_EXDSent
    // appears here without a change.
    for (int i = 1; i <= int(d.count()); ++i) {
        const std::string& label = d.at(i)->f->label;
        list_->column(label, label, "", 50);
    }
    button("Загрузить", [this] { load(); });
    button("Импорт", [this] { import(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 500), kit::dialogUnitsY(this, 220));
}

void SentImportWindow::load() {
    // Emptied before the checks, so a failed load leaves no rows of an earlier one to be imported.
    records_.free();
    list_->refresh();
    fs::Info info;
    if (!fs::exists(kFile) || !fs::stat(kFile, info)) {
        message("Отправленные не импортированы", std::string("Файл не найден ") + kFile,
                Icon::Warning);
        return;
    }
    std::string text;
    // The size is tested first, so an oversized file is never read into memory. The limit is 64 *
    // 1048576 = 67108864 bytes, and a file of exactly that size still passes.
    if (info.size > kMaxFile || !fs::readAll(kFile, text)) {
        message("Отправленные не импортированы", std::string("Файл не прочитан ") + kFile,
                Icon::Warning);
        return;
    }
    if (text.find_first_not_of("\r\n") == std::string::npos) {
        message("Отправленные не импортированы", std::string("Нет записей в ") + kFile,
                Icon::Warning);
        return;
    }
    exd_.mImportSent_Parse(text, records_);
    list_->refresh();
}

void SentImportWindow::import() {
    // On another result the window stays open with its rows.
    if (exd_.journal().mImportSent_Add(records_) == 1)
        closeWith(1);
}

int sentImportWindow(cEXD& exd, QWidget* parent) {
    SentImportWindow w(exd, parent);
    return w.run() == 1 ? 1 : 0;
}

} // namespace tq
