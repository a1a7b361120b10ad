// The creation dialog "Создание ED274" on a payment of a package: it works on the record it is
// given; "Создать" closes with 1 after taking the fields, "Выход" with 0. ("Создание ED243 v2"
// is ed243v2_dialog.h.)
#pragma once

#include "platform/ui/window.h"
#include "ufebs/service/svc_service.h"

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QSpinBox;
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

} // namespace tq
