// "SW_List": the search folder and a mask, the files found with their total size, deleted with
// or without a question.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/cbr_reports/sw_list.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tq::modules::cbr_reports {

class SWListWindow : public kit::Window {
    Q_OBJECT
public:
    explicit SWListWindow(cSWList& s, QWidget* parent = nullptr);

    // "Запрос" with the mask chosen.
    void search();
    // Del (asking) and Ctrl+Del (at once) on the selected file.
    void remove(bool ask);
    kit::ListView* files() const { return list_; }
    QComboBox* maskList() const { return masks_; }
    QLabel* total() const { return total_; }

private:
    void shown();

    cSWList& s_;
    QLineEdit* folder_ = nullptr;
    QComboBox* masks_ = nullptr;
    QLabel* mask_ = nullptr;
    QLabel* total_ = nullptr;
    kit::ListView* list_ = nullptr;
};

} // namespace tq::modules::cbr_reports
