/*
 * Builds the modal window in which one goods or excise-stamp record is edited directly in the
 * caller's buffer. Each constructor lays out entries bound by name to the buffer's fields and then
 * calls finish(), which must come last because it disables the fields already created. Entries
 * inside group boxes belong to separate forms kept in groups_, so "Да" has to store the window's
 * own entries and then those of each group.
 */
#include "regulators/guarantees/ui/list_record_window.h"

#include "regulators/guarantees/garant_edit_rules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace tq::modules::guarantees {

ListRecordWindow::ListRecordWindow(gSvedeniaTovar& buffer, int mode, QWidget* parent)
    : kit::Window("Сведения о товарах" + GarantEditRules::listTitle(mode), parent) {
    entry("ИнфоТовар:", kit::field(buffer, "SZINFOTOVAR"))->setMaxLength(150);
    finish(mode);
}

ListRecordWindow::ListRecordWindow(gSvedeniaMarki& buffer, int mode, QWidget* parent)
    : kit::Window("Сведения о марках" + GarantEditRules::listTitle(mode), parent) {
    entry("СрокОбязат:", kit::field(buffer, "LSROKOBYAZAT"), "@d10-");
    kit::Entry* name = entry("НаимОбязат:", kit::field(buffer, "SZNAIMOBYAZAT"));
    name->setMaxLength(150);
    // The two usual names, offered to the entry.
    QComboBox* offer =
        drop("", {"", "приобретенных акцизных марках в соответствии с их назначением",
                  "обязательства организации об использовании акцизных марок в "
                  "соответствии с их назначением"});
    // Item 0 is the blank one and leaves the typed name alone. Another choice goes into the entry
    // and is stored at once, before "Да", so the buffer counts only when ask() returns 1.
    QObject::connect(offer, &QComboBox::activated, name, [offer, name](int i) {
        if (i > 0) {
            name->setText(offer->itemText(i));
            name->store();
        }
    });
    auto* rekv = new QGroupBox(
        qs("РеквОбязат - Реквизиты обязательства импортера об использовании приобретенных "
           "акцизных марок в соответствии с их назначением"),
        this);
    add(rekv);
    groups_.push_back(std::make_unique<kit::Form>(rekv));
    groups_.back()
        ->entry("НомОбязат:", kit::field(buffer.GREKVOBYAZAT, "SZNOMOBYAZAT"))
        ->setMaxLength(50);
    auto* zayav = new QGroupBox(qs("ЗаявМарки - Заявление о выдаче акцизных марок "), this);
    add(zayav);
    groups_.push_back(std::make_unique<kit::Form>(zayav));
    groups_.back()->entry("ДатаЗаявМарк:", kit::field(buffer.GZAYAVMARKI, "LDATAZAYAVMARK"),
                          "@d10-");
    groups_.back()
        ->entry("НомЗаявМарк:", kit::field(buffer.GZAYAVMARKI, "SZNOMZAYAVMARK"))
        ->setMaxLength(50);
    finish(mode);
}

void ListRecordWindow::finish(int mode) {
    // The search goes through all descendants, so the fields inside the group boxes are disabled
    // as well.
    if (mode == 3)
        for (QWidget* w : findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
                w->setEnabled(false);
    button("Да", [this] {
        if (!storeAll())
            return;
        // A form that cannot store its entries keeps the window open; what was stored before it
        // stays in the buffer.
        for (auto& g : groups_)
            if (!g->storeAll())
                return;
        closeWith(1);
    });
    button("Отмена", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

} // namespace tq::modules::guarantees
