// The print options every print of the exchange half asks first: printer, copies, preview;
// the receipt print asks besides whether the receipts are read from their files.
#pragma once

#include "platform/ui/kit.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace tq::report {
struct Report;
}

namespace tq {

class PrintSetupWindow : public kit::Window {
    Q_OBJECT
public:
    // `fromFiles` given: the receipt print's window, with "Печать KVT из файлов".
    PrintSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                     int32_t& preview, int32_t* fromFiles = nullptr, QWidget* parent = nullptr);
    QComboBox* printers() const { return printers_; }
    QSpinBox* copies() const { return copies_; }
    QCheckBox* preview() const { return preview_; }
    QCheckBox* fromFiles() const { return fromFiles_; }
    QPushButton* printButton() const { return print_; }

protected:
    void done(int r) override;

private:
    std::string& printer_;
    int32_t& copiesValue_;
    int32_t& previewValue_;
    int32_t* fromFilesValue_;
    QComboBox* printers_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QCheckBox* preview_ = nullptr;
    QCheckBox* fromFiles_ = nullptr;
    QPushButton* print_ = nullptr;
};

// cEXD.mPrintSetupWindow: 1 when "Печать" was pressed; the choices stay in the variables.
int printSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                     int32_t& preview, int32_t* fromFiles = nullptr);

// Puts the choices of the print options on a printer: the chosen printer (an empty name keeps
// the printer's own) and the number of copies (at least one).
void applyPrintChoice(QPrinter& p, std::string_view printer, int32_t copies);

// The report on a printer of its own with those choices put on it: the program's printer stays
// as it was. With `preview` the preview comes first and its "Печать" prints. A print that
// fails says so (and the preview stays for another try). True when the pages were printed.
bool printWithChoice(const report::Report& r, std::string_view printer, int32_t copies,
                     bool preview, QWidget* parent = nullptr);

} // namespace tq
