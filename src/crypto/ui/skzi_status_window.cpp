/*
 * Edits a single status period: the constructor fills rec_ from the database or from the given
 * parents, and save() sends it back with the window's action once confirm() has stored the
 * entries.
 */
#include "crypto/ui/skzi_status_window.h"

namespace tq {

SkziStatusWindow::SkziStatusWindow(cSKZI_DB& db, int32_t id, int32_t action, int32_t idAct,
                                   int32_t idSN, QWidget* parent)
    : SkziRecordWindow(action, "  Status", parent), db_(db) {
    if (id != 0) {
        Queue<ZN_SKZIStatus> q;
        db_.mGetStatus(q, id);
        if (!q.empty())
            rec_ = q[1];
    }
    spreadFlag(rec_.lFlag);
    if (action == cSKZI_DB::kInsert) {
        // Identifiers from a loaded row are replaced, but its status and dates stay as starting
        // values.
        rec_.ID = 0;
        rec_.ID_SN = idSN;
        rec_.ID_Act = idAct;
        checks_.BIT0 = 1;
    }
    // There are no tabs here, so the window itself serves as the form.
    field(*this, "ID", kit::field(rec_, "ID"), "@n_10", 50)->setReadOnly(true);
    field(*this, "ID_SN", kit::field(rec_, "ID_SN"), "@n_10", 50);
    field(*this, "ID_Act", kit::field(rec_, "ID_Act"), "@n_10", 50);
    field(*this, "lStatus:", kit::field(rec_, "lStatus"), "@n_3", 20);
    field(*this, "DatePrev", kit::field(rec_, "lDate_Prev"), "@d06.", 60);
    field(*this, "DateNext", kit::field(rec_, "lDate_Next"), "@d06.", 60);
    fields_.push_back(check("Активен", kit::field(checks_, "BIT0")));
    finish();
}

int32_t SkziStatusWindow::save() {
    // Only bit 0 comes from the box; a flag of 6 with "Активен" ticked becomes 7.
    rec_.lFlag = packFlag(rec_.lFlag);
    return db_.mSaveStatus(rec_, action());
}

} // namespace tq
