/*
 * Narrows a given set of message receivers and writes the UIS of the chosen one into the caller's
 * string. refill() rebuilds shown_ from all_ through WorkplacePickers::receiverFilter, and
 * choose() reads the current row of shown_, so list positions refer to the filtered rows and not
 * to all_. The constructor ends with refill(), so the list is filled before a button is pressed.
 * all_ and uis_ are references: the caller's objects must outlive the window.
 */
#include "ufebs/workplace/ui/receiver_ed374_window.h"

#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace tq {

ReceiverEd374Window::ReceiverEd374Window(const Queue<tqReceiverRow>& all, std::string& uis,
                                         ReceiverSearch search, QWidget* parent)
    : kit::Window("Выбор получателя (Список из ED374 по ТУ вашего банка)", parent), all_(all),
      uis_(uis) {
    moveOnWithEnter();
    auto* box = new QWidget(host());
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    byBic_ = new QCheckBox(qs("Поиск по БИКу:"), box);
    bic_ = new QLineEdit(qs(WorkplacePickers::receiverBic(uis_)), box);
    bic_->setMaxLength(9);
    const bool nameOnly = search == ReceiverSearch::NameOnly;
    byName_ = new QCheckBox(qs(nameOnly ? "Поиск в названии" : "Поиск в названии:"), box);
    name_ = new QLineEdit(box);
    name_->setMaxLength(63);
    g->addWidget(byBic_, 0, 0);
    g->addWidget(bic_, 0, 1);
    g->addWidget(byName_, 1, 0);
    g->addWidget(name_, 1, 1);
    g->setColumnStretch(1, 1);
    // Hidden, the BIC text still names the receiver whose row is selected.
    if (nameOnly) {
        byBic_->hide();
        bic_->hide();
    }
    add(box);
    // Each text is open only while its switch is on.
    bic_->setEnabled(false);
    name_->setEnabled(false);
    connect(byBic_, &QCheckBox::toggled, bic_, &QWidget::setEnabled);
    connect(byName_, &QCheckBox::toggled, name_, &QWidget::setEnabled);
    endRows();
    list_ = &list(shown_);
    list_->column("UIS", "УИС", "", 60)
        .column("BIC", "БИК", "", 56)
        .column("SZMEMBERTYPE", "Участник", "", 60)
        .column("NAME", "Название", "", 220);
    list_->onChoose([this](std::size_t) { choose(); });
    button("Обновить", [this] { refill(); });
    button("Выбрать", [this] { choose(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(760, 440);
    refill();
}

void ReceiverEd374Window::refill() {
    bool byBic = byBic_->isChecked();
    // byBic goes in as a variable and is put back into the switch below, because the filter may
    // change it. Setting the switch also opens or closes the BIC text through its toggled
    // connection.
    const std::size_t at = WorkplacePickers::receiverFilter(
        all_, byBic, fromQs(bic_->text()), byName_->isChecked(), fromQs(name_->text()), shown_);
    byBic_->setChecked(byBic);
    list_->refresh();
    // Positions count from 1, so 0 means there is no row to select.
    if (at)
        list_->select(at);
}

void ReceiverEd374Window::choose() {
    const tqReceiverRow* r = shown_.get(list_->current());
    if (!r)
        return;
    // The caller's string is written only here; leaving by "Выход" keeps the old receiver.
    uis_ = r->UIS.str();
    closeWith(1);
}

} // namespace tq
