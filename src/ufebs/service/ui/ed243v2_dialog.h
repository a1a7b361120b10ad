// "Создание ED243 v2": the clarification request of the second format on its form
// (Ed243v2Form). "Создать" takes the fields and closes with 1 once the form accepts them (the
// dialog stays open on a number already taken or no code chosen); "Выход" closes with 0.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/service/svc_ed243_form.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tq {

class Ed243v2Dialog : public kit::Window {
    Q_OBJECT
public:
    explicit Ed243v2Dialog(Ed243v2Form& f, QWidget* parent = nullptr);
    QTableWidget* codes() const { return codes_; }
    QTableWidget* fields() const { return fields_; }
    QTabWidget* pages() const { return pages_; }
    QLineEdit* receiver() const { return receiver_; }
    QCheckBox* check(Ed243v2Form::Detail d) const { return checks_[d]; }
    QLineEdit* detail(Ed243v2Form::Detail d) const { return details_[d]; }
    // The form's state shown again (after a choice made outside the fields).
    void refresh();
    // The fields taken into the form.
    void take();
    void create(); // "Создать"

private:
    void showPages();

    Ed243v2Form& f_;
    QSpinBox* no_;
    QLineEdit* receiver_;
    QLabel* receiverName_;
    QTableWidget* codes_;
    QLineEdit *epdNo_, *epdDate_, *epdAuthor_;
    QTabWidget* pages_;
    std::array<QCheckBox*, Ed243v2Form::kDetails> checks_{};
    std::array<QLineEdit*, Ed243v2Form::kDetails> details_{};
    QTableWidget* fields_;
    QTableWidget* register_;
};

} // namespace tq
