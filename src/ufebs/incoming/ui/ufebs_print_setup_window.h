// UfebsPrintSetupWindow: "Печать", the printer choice before every UFEBS report: the report's
// title, the printer, the number of copies and the preview switch.
#pragma once

#include "platform/ui/window.h"

#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace tq {

class UfebsPrintSetupWindow : public kit::Window {
    Q_OBJECT
public:
    // `printer` empty: the default printer is chosen.
    UfebsPrintSetupWindow(std::string_view title, const std::string& printer, int copies,
                          int preview, QWidget* parent = nullptr);
    std::string printer() const;
    int copies() const;
    int preview() const;
    QComboBox* printers() const { return printers_; }

private:
    QComboBox* printers_;
    QSpinBox* copies_;
    QCheckBox* preview_;
};

} // namespace tq
