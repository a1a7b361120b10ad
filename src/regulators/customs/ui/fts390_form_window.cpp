#include "regulators/customs/ui/fts390_form_window.h"

namespace tq::modules::customs {

Fts390FormWindow::Fts390FormWindow(cExdFts390Form& form, QWidget* parent)
    : CustomsFormWindow(form, "@d06.", parent), form_(form) {
    setObjectName(u"Fts390FormWindow"_qs);
    kit::Form& page = tab("FTS390p");
    files_ = &sendingTree(
        page, form_.files(), [this](int row) { form_.choose(row); }, form_.popupMenu(),
        [this](int item, int) { popupItem(item); });
    traceTab();
    finish();
}

void Fts390FormWindow::popupItem(int item) {
    if (item <= 0)
        return;
    const std::size_t pos = files_->current();
    const ExdStepEnd end = form_.popupItem(item, pos ? int(pos) - 1 : -1);
    if (end == ExdStepEnd::Finish) {
        closeWith(0);
        return;
    }
    if (end == ExdStepEnd::Fail) {
        closeWith(-1);
        return;
    }
    if (end == ExdStepEnd::Next)
        showListing();
    warning().setText(qs(form_.warning()));
}

void Fts390FormWindow::showListing() {
    files_->refresh();
}

void Fts390FormWindow::focusAfterListing() {
    files_->setFocus();
}

} // namespace tq::modules::customs
