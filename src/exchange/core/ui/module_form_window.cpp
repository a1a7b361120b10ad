#include "exchange/core/ui/module_form_window.h"

#include "exchange/core/exd_module.h"
#include "platform/ui/qt_ui.h"

#include <QListWidget>
#include <QPushButton>

namespace tq {

ModuleFormWindow::ModuleFormWindow(ExdFormModel& model, QWidget* parent)
    : kit::Window(model.title(), parent), model_(model) {
    setObjectName(u"ModuleFormWindow"_qs);
    for (const auto& [label, value] : model_.defaults())
        text(label + ": " + value);
    listing_ = new QListWidget(this);
    add(listing_);
    showListing();
    next_ = button(
        "Дальше", [this] { next(); }, "Выполнить следующие шаги");
    button(
        "Отмена", [this] { closeWith(-1); }, "Закрыть окно");
    resize(kit::dialogUnitsX(this, 400), kit::dialogUnitsY(this, 240));
}

void ModuleFormWindow::showListing() {
    listing_->clear();
    for (const std::string& row : model_.listing())
        listing_->addItem(qs(row));
}

void ModuleFormWindow::next() {
    const ExdStepEnd end = model_.next();
    showListing();
    if (end == ExdStepEnd::Finish)
        closeWith(0);
    else if (end == ExdStepEnd::Fail)
        closeWith(-1);
}

int moduleFormWindow(cEXD&, int32_t, ExdFormModel& model) {
    if (!model.load())
        return -1;
    return kit::runModal<ModuleFormWindow>(model);
}

} // namespace tq
