/*
 * Edits a serial number on one tab and manages its status periods on another. The record waits in
 * rec_ until save(), but changes to periods go through the database object at once and are
 * followed by a reload of qStatus_. A delete first loads the periods, and if there are any it
 * blocks the confirmation.
 */
#include "crypto/ui/skzi_sn_window.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace tq {

kit::ListView& skziStatusColumns(kit::ListView& l);

SkziSNWindow::SkziSNWindow(cSKZI_DB& db, int32_t id, int32_t action, int32_t idProduct,
                           int32_t idAct, QWidget* parent)
    : SkziRecordWindow(action, "  SN", parent), db_(db) {
    if (id != 0) {
        Queue<ZN_SKZISN> q;
        db_.mGetSN(q, id);
        if (!q.empty())
            rec_ = q[1];
    }
    spreadFlag(rec_.lFlag);
    if (action == cSKZI_DB::kInsert) {
        // If a row was loaded, its texts remain as starting values for the new record, while the
        // identifiers are replaced so that it does not pass for the old one.
        rec_.ID = 0;
        rec_.ID_Act = idAct;
        rec_.ID_Product = idProduct;
        checks_.BIT0 = 1;
    }
    kit::Form& p = tab("Серийный номер лицензии");
    field(p, "ID", kit::field(rec_, "ID"), "@n_10", 50)->setReadOnly(true);
    field(p, "ID_Product", kit::field(rec_, "ID_Product"), "@n_10", 50);
    field(p, "Сер. номер", kit::field(rec_, "szSN"), "@s63", 200);
    field(p, "ID_Act", kit::field(rec_, "ID_Act"), "@n_10", 50);
    field(p, "Для печати:", kit::field(rec_, "szPrintStr"), "@s63", 200);
    field(p, "Пояснения", kit::field(rec_, "szComment"), "@s254", 250);
    // Only one box is shown and bits_ keeps its default of 1, so packFlag leaves bit 1 of lFlag as
    // loaded.
    fields_.push_back(p.check("Активен", kit::field(checks_, "BIT0")));

    kit::Form& s = tab("Статусы");
    QPushButton* refresh = s.button("Обновить", [this] { reloadStatus(); });
    list_ = &skziStatusColumns(s.list(qStatus_));
    count_ = s.text("0");
    QPushButton* ins = s.button("Вставить", [this] { updateStatus(1); });
    QPushButton* chg = s.button("Изменить", [this] { updateStatus(2); });
    QPushButton* del = s.button("Удалить", [this] { updateStatus(3); });
    list_->onChoose([this](std::size_t) { updateStatus(2); });
    for (auto [k, a] :
         {std::pair{QKeySequence(Qt::Key_Delete), 3}, std::pair{QKeySequence(Qt::Key_Insert), 1},
          std::pair{QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), 1}}) {
        auto* sc = new QShortcut(k, list_, nullptr, nullptr, Qt::WidgetShortcut);
        // The init-capture copies the value, because before C++20 a structured binding cannot be
        // captured by name.
        connect(sc, &QShortcut::activated, this, [this, a = a] { updateStatus(a); });
    }
    finish();
    // Comes after finish(), which creates "Да" and sets the delete title; refuseDelete() then
    // overrides both. Tab index 1 is the second page, "Статусы".
    if (action == cSKZI_DB::kDelete) {
        QWidget* page = tabs_->widget(1);
        page->setEnabled(false);
        reloadStatus();
        if (!qStatus_.empty()) {
            refuseDelete();
            // The page is opened again so that the periods in the way can be seen; "Вставить" and
            // "Изменить" are switched off while "Удалить" stays available.
            page->setEnabled(true);
            ins->setEnabled(false);
            chg->setEnabled(false);
            (void)refresh;
            (void)del;
            list_->setFocus();
        }
    } else if (action == cSKZI_DB::kChange && rec_.ID != 0) {
        reloadStatus();
    }
}

// A record with ID 0 has no periods to look up, so the queue is emptied instead of queried. The
// counter is set from the queue after each load.
void SkziSNWindow::reloadStatus() {
    if (rec_.ID != 0)
        db_.mListStatusBySN(qStatus_, rec_.ID);
    else
        qStatus_.free();
    list_->refresh();
    count_->setText(QString::number(qStatus_.records()));
    list_->setFocus();
}

void SkziSNWindow::updateStatus(int32_t action) {
    // The reload callback refills qStatus_ before childUpdate counts rows and picks the next
    // highlight. A new period receives this record's ID as its serial number and 0 as its act.
    childUpdate(
        *list_, action, [this] { reloadStatus(); }, [this] { return qStatus_.records(); },
        [this](std::size_t p) { return qStatus_[p].ID; },
        [this, action](int32_t id) { return db_.mEditStatus(id, action, 0, rec_.ID); });
}

int32_t SkziSNWindow::save() {
    rec_.lFlag = packFlag(rec_.lFlag);
    return db_.mSaveSN(rec_, action());
}

} // namespace tq
