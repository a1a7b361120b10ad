/*
 * Connects the UKVBK form's file tree and popup to the shared customs form window, which calls
 * back to refresh the tree and move the focus.
 */
#include "regulators/customs/ui/ukvbk_form_window.h"

#include <QPushButton>

namespace tq::modules::customs {

UkvbkFormWindow::UkvbkFormWindow(cExdUkvbkForm& form, QWidget* parent)
    : CustomsFormWindow(form, "@d05.", parent), form_(form) {
    setObjectName(u"UkvbkFormWindow"_qs);
    kit::Form& page = tab("UKVBK");
    files_ = &sendingTree(
        page, form_.files(), [this](int row) { form_.choose(row); }, form_.popupMenu(),
        [this](int item, int row) {
            // A negative row means the popup was opened on no line.
            if (row >= 0)
                form_.popupItem(item, row);
        });
    page.button(
            "Печать", [] {}, "Печать распоряжения по запросам UKVBK не предусмотрена")
        ->setEnabled(false);
    // Comes after the files' tab, so the trace tab stands second.
    traceTab();
    finish();
}

void UkvbkFormWindow::showListing() {
    files_->refresh();
}

void UkvbkFormWindow::focusAfterListing() {
    files_->setFocus();
}

} // namespace tq::modules::customs
