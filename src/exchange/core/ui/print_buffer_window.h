// The print buffer window "Просмотр": the texts collected from the archive list, one at a
// time, with the printer, copies, preview and the DOS code-page switch; "Печать" prints the
// whole buffer, one text per page.
#pragma once

#include "exchange/core/exd_main_locals.h"
#include "platform/ui/kit.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace tq {

class PrintBufferWindow : public kit::Window {
    Q_OBJECT
public:
    PrintBufferWindow(ExdMainLocals& locals, QWidget* parent = nullptr);
    void print();

private:
    void showRow(std::size_t pos);

    ExdMainLocals& locals_;
    QPlainTextEdit* text_ = nullptr;
    QComboBox* printer_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QCheckBox* preview_ = nullptr;
    QCheckBox* dos_ = nullptr;
    std::string shown_;
};

} // namespace tq
