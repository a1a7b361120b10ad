// The UKVBK form window: the archives of requests for bank control statements and their files in
// a tree on the tab "UKVBK", the popup "Просмотр|Просмотр (XML)|Просмотр (Shell)".
#pragma once

#include "regulators/customs/ui/customs_form_window.h"
#include "regulators/customs/ukvbk_form.h"

namespace tq::modules::customs {

class UkvbkFormWindow : public CustomsFormWindow {
    Q_OBJECT
public:
    explicit UkvbkFormWindow(cExdUkvbkForm& form, QWidget* parent = nullptr);
    kit::TreeView& files() const { return *files_; }

protected:
    void showListing() override;
    void focusAfterListing() override;

private:
    cExdUkvbkForm& form_;
    kit::TreeView* files_ = nullptr;
};

} // namespace tq::modules::customs
