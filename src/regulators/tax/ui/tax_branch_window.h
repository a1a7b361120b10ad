// The exchange notice window: the header of the notice, the dates, the event, the conditions,
// the bank's blocks and the branches marked from the bank directory.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/tax/tax_branch_notice.h"

#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QCheckBox;
class QGroupBox;

namespace tq::modules::tax {

class TaxBranchWindow : public kit::Window {
    Q_OBJECT
public:
    TaxBranchWindow(cExd440PBranchNotice& notice, QWidget* parent = nullptr);

    void setEventCode(int index);
    void popupItem(int item);
    // "Да": the fields go back into the notice; false when a field is refused (the window
    // stays open on it).
    bool confirm();
    kit::ListView& branches() const { return *branches_; }

private:
    struct DateField {
        QDateEdit* edit;
        QLabel* weekday;
        int32_t* day;
    };
    QLineEdit* textRow(Form& page, std::string_view prompt, std::string& value);
    DateField dateRow(Form& page, std::string_view prompt, int32_t& day);
    void bankGroup(Form& page, std::string_view title, GSVBANK& b, QGroupBox** box);
    void showByCode();

    cExd440PBranchNotice& n_;
    std::vector<std::pair<QLineEdit*, std::string*>> texts_;
    std::vector<kit::LineCheck> lineChecks_; // the banks' BIC, INN and KPP
    std::vector<DateField> dates_;
    QComboBox* code_ = nullptr;
    QCheckBox *r_ = nullptr, *p_ = nullptr, *z_ = nullptr;
    QWidget *agreement_ = nullptr, *supplementary_ = nullptr, *conditions_ = nullptr;
    QGroupBox* newBank_ = nullptr;
    kit::ListView* branches_ = nullptr;
};

} // namespace tq::modules::tax
