/*
 * Shows the loaded AntiDrop base and its two indexes from copies the window owns. fill() takes the
 * copies under the owner lock, and the three list views are bound to these queues, so after a
 * reload the queues are filled again first and the views refreshed after that.
 */
#include "ufebs/workplace/ui/antidrop_base_window.h"

#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/antidrop.h"

#include <mutex>

namespace tq {

AntiDropBaseWindow::AntiDropBaseWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Список ", parent), u_(u) {
    moveOnWithEnter();
    // Filled before the views are made, so they open with the rows already there.
    fill();
    kit::Form& b = tab("АнтиДроп");
    base_ = &b.list(rows_);
    base_->column("ID", "ID", "", 24)
        .column("LDATE", "Дата", "@d05.", 40)
        .column("SZACC", "Счет", "", 96)
        .column("SZBIC", "БИК", "", 44)
        .column("SZBANK", "Банк", "", 80)
        .column("SZBENE", "Получатель", "", 100)
        .column("SZINN", "ИНН", "", 56)
        .column("SZDEST", "Назначение", "", 100)
        .column("SZPASSPORT", "паспорт", "", 80)
        .column("SZBIRTHDAY", "День Р", "", 44)
        .column("SZOWNER", "Владелец", "", 50)
        .column("SZFILE", "Файл", "", 100)
        .column("SZSHEET", "Лист", "", 40);
    kit::Form& i = tab("индексы");
    byAcc_ = &i.list(acc_);
    byAcc_->column("SZBIC", "БИК", "", 44).column("SZACC", "Счет", "", 96).column("ID", "ID", "",
                                                                                    24);
    byInn_ = &i.list(inn_);
    byInn_->column("SZINN", "ИНН", "", 56).column("ID", "ID", "", 24);
    endRows();
    button("Выход", [this] { closeWith(0); });
    button("Обновить", [this] {
        // The load runs before fill() takes the owner lock. Its result is not looked at: the
        // window shows whatever the base holds afterwards.
        AntiDrop::mAntiDropLoad(u_);
        fill();
        for (kit::ListView* l : {base_, byAcc_, byInn_})
            l->refresh();
    });
    kit::setListStyle(this, 10);
    resize(1000, 500);
}

void AntiDropBaseWindow::fill() {
    rows_.free();
    acc_.free();
    inn_.free();
    // Held until the end of the method, so that the base and both indexes are copied under one
    // lock and belong to the same state.
    std::lock_guard lock(u_.ownerLock());
    const WorkplaceLists& w = workplaceLists(u_);
    // The queue counts from 1, hence the loop up to and including records().
    for (std::size_t n = 1; n <= w.PQANTIDROP.records(); ++n)
        rows_.add(*w.PQANTIDROP.get(n));
    // The key is the pair of BIC and account, in that order; the value is the ID shown in the base
    // list.
    for (const auto& [key, id] : w.PQANTIDROP_I1) {
        tqAntiDropAccRow r;
        r.SZBIC = key.first;
        r.SZACC = key.second;
        r.ID = id;
        acc_.add(r);
    }
    for (const auto& [key, id] : w.PQANTIDROP_I2) {
        tqAntiDropInnRow r;
        r.SZINN = key;
        r.ID = id;
        inn_.add(r);
    }
}

} // namespace tq
