// The 4498-U form window: the OS archives of the report date with their messages, clients and
// violations, and the ARH archives beside them, in a tree on the tab
// "4498-У Валютные нарушения".
#pragma once

#include "regulators/customs/currency_violations/vf_form.h"
#include "regulators/customs/ui/customs_form_window.h"

namespace tq::modules::customs {

class VfFormWindow : public CustomsFormWindow {
    Q_OBJECT
public:
    explicit VfFormWindow(cExdVfForm& form, QWidget* parent = nullptr);
    kit::TreeView& reports() const { return *reports_; }

protected:
    void showListing() override;
    void focusAfterListing() override;

private:
    cExdVfForm& form_;
    kit::TreeView* reports_ = nullptr;
};

} // namespace tq::modules::customs
