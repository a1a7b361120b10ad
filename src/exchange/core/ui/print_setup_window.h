// The print options every print of the exchange half asks first: printer, copies, preview.
#pragma once

#include "platform/ui/kit.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace tq {

class PrintSetupWindow : public kit::Window {
    Q_OBJECT
public:
    PrintSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                     int32_t& preview, QWidget* parent = nullptr);
    QComboBox* printers() const { return printers_; }
    QSpinBox* copies() const { return copies_; }
    QCheckBox* preview() const { return preview_; }
    QPushButton* printButton() const { return print_; }

protected:
    void done(int r) override;

private:
    std::string& printer_;
    int32_t& copiesValue_;
    int32_t& previewValue_;
    QComboBox* printers_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QCheckBox* preview_ = nullptr;
    QPushButton* print_ = nullptr;
};

// cEXD.mPrintSetupWindow: 1 when "Печать" was pressed; the choices stay in the variables.
int printSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                     int32_t& preview);

// Puts the choices of the print options on a printer: the chosen printer (an empty name keeps
// the printer's own) and the number of copies (at least one).
void applyPrintChoice(QPrinter& p, std::string_view printer, int32_t copies);

} // namespace tq
