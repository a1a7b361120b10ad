#include "formats/ui/xls_export_window.h"

#include "platform/fixed_text.h"
#include "platform/fs.h"
#include "platform/printers.h"
#include "platform/record.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"

#include <QLabel>
#include <QPushButton>

#include <cstring>

namespace tq {

// The record behind the file-name entry: up to 255 characters.
struct XlsExportFile {
    cstring<256> SZFILE;
};
TQ_RECORD(XlsExportFile, TQ_FIELD(SZFILE))

XlsExportWindow::XlsExportWindow(char* fileName, std::size_t fileNameSize,
                                 std::function<int32_t()> write, QWidget* parent)
    : kit::Window("Запрос в Excel!", parent), fileName_(fileName), fileNameSize_(fileNameSize),
      write_(std::move(write)), rec_(std::make_unique<XlsExportFile>()) {
    rec_->SZFILE = std::string_view(fileName_, fileName_ ? strnlen(fileName_, fileNameSize_) : 0);
    text("Экспорт в файл (Excel97)");
    entry_ = entry("", kit::field(*rec_, "SZFILE"), {}, 240);
    // A name relative to the start folder, or with the program's backslashes, says little of
    // where the file is on this disk: the line under it names the file written.
    written_ = text("");
    written_->setWordWrap(true);
    written_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    save_ = button(
        "Сохранить", [this] { save(); }, "Сохранить в Excel файле");
    run_ = button("Run Excel", [this] { runExcel(); });
    print_ = button("Print Excel", [this] { printExcel(); });
    button("Выход", [this] { closeWith(0); });
    kit::enter2Tab(this);
    entry_->setFocus();
}

XlsExportWindow::~XlsExportWindow() = default;

std::string XlsExportWindow::takeName() {
    if (!storeAll())
        return {};
    std::string name = rec_->SZFILE.str();
    if (fileName_ && fileNameSize_)
        copyCut(fileName_, fileNameSize_, name);
    std::size_t end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

void XlsExportWindow::save() {
    std::string name = takeName();
    if (name.empty()) {
        ui().beep();
        entry_->setFocus();
        return;
    }
    run_->setEnabled(false);
    print_->setEnabled(false);
    result_ = write_ ? write_() : 0;
    run_->setEnabled(true);
    print_->setEnabled(true);
    run_->setFocus();
    written_->setText(result_ == 0 && fs::exists(name)
                          ? qs("Файл записан: ") + QString::fromStdString(fs::toPosix(name))
                          : QString());
    // A workbook that was not written is said so, with the file and what to check.
    if (result_ != 0)
        message("Запрос в Excel!",
                "Файл " + name + " не записан (код " + std::to_string(result_) +
                    ").|Проверьте путь к файлу и права на папку и нажмите \"Сохранить\" снова.",
                Icon::Warning);
}

void XlsExportWindow::runExcel() {
    std::string name = takeName();
    if (name.empty())
        return;
    // The workbook is made by "Сохранить": before it there is nothing to open.
    if (!fs::exists(name)) {
        message("Запрос в Excel!",
                "Файла " + name + " еще нет: нажмите \"Сохранить\", затем \"Run Excel\".",
                Icon::Information);
        return;
    }
    if (!ui().shellOpen(name))
        message("Запрос в Excel!",
                "Файл " + name + " записан, но открыть его нечем: на этом рабочем месте нет "
                                 "программы для файлов Excel.",
                Icon::Warning);
}

void XlsExportWindow::printExcel() {
    std::string name = takeName();
    if (!name.empty())
        (void)printers::printFile(name);
}

} // namespace tq
