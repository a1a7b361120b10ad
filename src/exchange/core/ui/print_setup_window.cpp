/*
 * Asks for the print options and carries them out on a printer object. The window edits its
 * caller's variables through references and writes them back in done, while printWithChoice takes
 * the finished choices and prints directly or through the preview. The two halves are independent,
 * so a caller may print with options it got elsewhere.
 */
#include "exchange/core/ui/print_setup_window.h"

#include "platform/printers.h"
#include "platform/report.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace tq {

PrintSetupWindow::PrintSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                                   int32_t& preview, int32_t* fromFiles, QWidget* parent)
    : kit::Window("Печать", parent), printer_(printer), copiesValue_(copies),
      previewValue_(preview), fromFilesValue_(fromFiles) {
    moveOnWithEnter();
    text(title);
    std::vector<std::string> names;
    for (const printers::Printer& p : printers::list())
        names.push_back(p.name);
    std::string fallback = printers::defaultPrinter();
    if (printer_.empty())
        printer_ = fallback;
    // A stored printer that is not installed goes to the front of the list, so it stays
    // selectable.
    if (!printer_.empty() && std::find(names.begin(), names.end(), printer_) == names.end())
        names.insert(names.begin(), printer_);
    printers_ = drop("Принтер", names);
    printers_->setEditable(true);
    printers_->setCurrentText(qs(printer_));
    // The spin box takes 0 to 9, so a stored 25 is shown as 9 and -1 as 0.
    copies_ = spin("Копий", 0, 9, std::clamp(copiesValue_, 0, 9));
    preview_ = new QCheckBox(qs(fromFiles ? "Предпросмотр" : "Предварительный просмотр"), this);
    preview_->setChecked(previewValue_ != 0);
    add(preview_);
    if (fromFiles) {
        fromFiles_ = new QCheckBox(qs("Печать KVT из файлов"), this);
        fromFiles_->setChecked(*fromFiles != 0);
        add(fromFiles_);
    }
    print_ = button("Печать", [this] { closeWith(1); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    print_->setDefault(true);
    print_->setFocus();
}

void PrintSetupWindow::done(int r) {
    // The choices are left in the caller's variables however the window is closed.
    printer_ = fromQs(printers_->currentText());
    copiesValue_ = copies_->value();
    previewValue_ = preview_->isChecked() ? 1 : 0;
    // The check box exists exactly when this pointer is set, because the constructor tests the
    // same argument.
    if (fromFilesValue_)
        *fromFilesValue_ = fromFiles_->isChecked() ? 1 : 0;
    kit::Window::done(r);
}

int printSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                     int32_t& preview, int32_t* fromFiles) {
    PrintSetupWindow w(title, printer, copies, preview, fromFiles);
    return w.run() == 1 ? 1 : 0;
}

void applyPrintChoice(QPrinter& p, std::string_view printer, int32_t copies) {
    if (!printer.empty() && fromQs(p.printerName()) != printer)
        p.setPrinterName(qs(printer));
    // The setup window allows 0 copies, which becomes 1 here.
    p.setCopyCount(std::max<int32_t>(1, copies));
}

bool printWithChoice(const report::Report& r, std::string_view printer, int32_t copies,
                     bool preview, QWidget* parent) {
    // The lambda borrows the arguments by reference, so it must not be kept beyond this call. Each
    // run makes a new QPrinter that begins with the program printer's name, which an empty choice
    // keeps.
    auto print = [&] {
        QPrinter p(QPrinter::HighResolution);
        p.setPrinterName(kit::programPrinter().printerName());
        applyPrintChoice(p, printer, copies);
        return kit::printReport(r, &p);
    };
    return preview ? kit::previewAndPrint(r, print, parent) : kit::printOrSay(r, print);
}

} // namespace tq
