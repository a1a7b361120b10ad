/*
 * Edits one product record in memory and writes it out only on confirmation. The constructor loads
 * the row, spreads its flag over two check boxes and binds the fields to rec_; save() then checks
 * the dates, packs the flag and passes the record on with the action.
 */
#include "crypto/ui/skzi_product_window.h"

#include "platform/clock.h"
#include "platform/field_checks.h"

namespace tq {

SkziProductWindow::SkziProductWindow(cSKZI_DB& db, int32_t id, int32_t action, QWidget* parent)
    : SkziRecordWindow(action, "  Product", parent), db_(db) {
    // Two boxes are shown, so packFlag must write two bits; with the default of 1 a change to the
    // second box would be lost.
    bits_ = 2;
    if (id != 0) {
        Queue<ZN_SKZIProduct> q;
        db_.mGetProduct(q, id);
        if (!q.empty())
            rec_ = q[1];
    }
    // Runs before the insert defaults, otherwise it would overwrite the preset "Активен" tick.
    spreadFlag(rec_.lFlag);
    if (action == cSKZI_DB::kInsert) {
        rec_.lDate1 = today();
        checks_.BIT0 = 1;
    }
    kit::Form& p = tab("Продукт");
    field(p, "ID", kit::field(rec_, "ID"), "@n_10", 50)->setReadOnly(true);
    field(p, "lSort", kit::field(rec_, "lSort"), "@n_10", 50);
    field(p, "Название", kit::field(rec_, "szName"), "@s63", 200);
    field(p, "Для печати", kit::field(rec_, "szPrintStr"), "@s63", 200);
    field(p, "Пояснения", kit::field(rec_, "szComment"), "@s254", 250);
    field(p, "Действует с", kit::field(rec_, "lDate1"), "@d06.", 60);
    until_ = field(p, "по", kit::field(rec_, "lDate2"), "@d06.", 60);
    fields_.push_back(p.check("Активен", kit::field(checks_, "BIT0")));
    fields_.push_back(
        p.check("Лицензия на каждое устройство (напр. Token)", kit::field(checks_, "BIT1")));
    finish();
}

int32_t SkziProductWindow::save() {
    // A product is valid from its first date to its last: an end before the start is refused.
    if (std::string wrong = checks::dateOrder("Действует с", rec_.lDate1, "по", rec_.lDate2);
        !wrong.empty()) {
        // Returning 0 makes confirm() leave the window open with the typed values.
        until_->refuseWith(wrong);
        return 0;
    }
    rec_.lFlag = packFlag(rec_.lFlag);
    return db_.mSaveProduct(rec_, action());
}

} // namespace tq
