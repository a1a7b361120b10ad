// "P215": the 440-P sending window. The files of the form's folder under the archives they will
// travel in, the run log, the sending date and the number of files an archive takes; "Дальше"
// sends everything.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/tax/tax_send_form.h"

class QDateEdit;
class QLabel;
class QSpinBox;

namespace tq::modules::tax {

class TaxSendWindow : public kit::Window {
    Q_OBJECT
public:
    TaxSendWindow(cExd440PSendForm& form, QWidget* parent = nullptr);

    // A listing; false when it was abandoned (the window then closes with -1).
    bool refresh();
    void setDate(int32_t date);
    int next();
    void popupItem(int item);

    kit::TreeView& files() const { return *files_; }
    kit::ListView& runLog() const { return *log_; }

protected:
    void done(int r) override;

private:
    void showState();
    cExd440PSendForm& form_;
    QDateEdit* date_ = nullptr;
    QLabel *weekday_ = nullptr, *warning_ = nullptr, *errors_ = nullptr, *count_ = nullptr;
    QSpinBox* max_ = nullptr;
    kit::TreeView* files_ = nullptr;
    kit::ListView* log_ = nullptr;
};

} // namespace tq::modules::tax
