// The creation dialogs of the service messages: "Создание ED274" on a payment of a package and
// "Создание ED243 v2". Each works on the record it is given; "Создать" closes with 1 after
// taking the fields, "Выход" with 0.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/service/svc_service.h"

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTextEdit;

namespace tq {

using SvcCodes = std::vector<std::pair<std::string, std::string>>;

class Ed274Dialog : public kit::Window {
    Q_OBJECT
public:
    Ed274Dialog(cUFEBC& u, gED274& r, const SvcCodes& codes, QWidget* parent = nullptr);
    QComboBox* codes() const { return code_; }
    QTextEdit* annotation() const { return annotation_; }
    void create(); // "Создать"

private:
    gED274& r_;
    const SvcCodes& codes_;
    QSpinBox* no_;
    QComboBox* code_;
    QTextEdit* annotation_;
};

class Ed243v2Dialog : public kit::Window {
    Q_OBJECT
public:
    Ed243v2Dialog(cUFEBC& u, gED243_v2& r, const SvcCodes& codes, QWidget* parent = nullptr);
    QComboBox* codes() const { return code_; }
    QTableWidget* fields() const { return fields_; }
    void create(); // "Создать"

private:
    gED243_v2& r_;
    const SvcCodes& codes_;
    QSpinBox* no_;
    QLineEdit* receiver_;
    QComboBox* code_;
    QLineEdit *accDocNo_, *payerAcc_, *payerName_, *payeeAcc_, *payeeName_, *sum_, *text_;
    QTableWidget* fields_;
};

} // namespace tq
