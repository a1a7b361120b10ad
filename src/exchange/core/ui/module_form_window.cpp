#include "exchange/core/ui/module_form_window.h"

#include "exchange/core/exd_module.h"
#include "platform/ui/qt_ui.h"

#include <QCursor>
#include <QListWidget>
#include <QPushButton>

namespace tq {

ModuleFormWindow::ModuleFormWindow(ExdFormModel& model, QWidget* parent)
    : kit::Window(model.title(), parent), model_(model) {
    moveOnWithEnter();
    setObjectName(u"ModuleFormWindow"_qs);
    for (const auto& [label, value] : model_.defaults())
        text(label + ": " + value);
    listing_ = new QListWidget(this);
    add(listing_);
    showListing();
    connect(listing_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { model_.choose(listing_->row(item)); });
    if (!model_.popupMenu().empty()) {
        listing_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(listing_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
            popupItem(kit::popup(model_.popupMenu(), this, QCursor::pos()));
        });
    }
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
    ended(model_.next());
}

void ModuleFormWindow::popupItem(int item) {
    if (item <= 0)
        return;
    const ExdStepEnd end = model_.popupItem(item, listing_->currentRow());
    if (end != ExdStepEnd::Pause)
        ended(end);
}

void ModuleFormWindow::ended(ExdStepEnd end) {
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
