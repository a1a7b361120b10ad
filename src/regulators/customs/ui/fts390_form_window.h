// The 390-P form window: the archives and their files in a tree on the tab "FTS390p", the popup
// "Создать Заявку|Создать UV", Enter opening the row's file.
#pragma once

#include "regulators/customs/fts390/fts390_form.h"
#include "regulators/customs/ui/customs_form_window.h"

namespace tq::modules::customs {

class Fts390FormWindow : public CustomsFormWindow {
    Q_OBJECT
public:
    explicit Fts390FormWindow(cExdFts390Form& form, QWidget* parent = nullptr);

    // The popup's item on the current row.
    void popupItem(int item);
    kit::TreeView& files() const { return *files_; }

protected:
    void showListing() override;
    void focusAfterListing() override;

private:
    cExdFts390Form& form_;
    kit::TreeView* files_ = nullptr;
};

} // namespace tq::modules::customs
