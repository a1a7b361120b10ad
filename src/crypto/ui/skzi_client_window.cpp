/*
 * Edits one supplier or client record: the constructor reads it into rec_ and binds a field to
 * each value, and save() passes it on to the database. The flag takes a detour, spread into
 * checks_ for the box and packed again on saving.
 */
#include "crypto/ui/skzi_client_window.h"

#include "platform/field_checks.h"

namespace tq {

SkziClientWindow::SkziClientWindow(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action,
                                   QWidget* parent)
    : SkziRecordWindow(action, "  Client", parent), db_(db) {
    // An id of 0 or one that is not found leaves rec_ at its defaults. The first row of a queue is
    // q[1].
    if (id != 0) {
        Queue<ZN_SKZIClient> q;
        db_.mGetClient(q, id);
        if (!q.empty())
            rec_ = q[1];
    }
    spreadFlag(rec_.lFlag);
    // Follows spreadFlag, so the tick for a new record is not overwritten. kind matters only here;
    // an existing record keeps its own fInOut.
    if (action == cSKZI_DB::kInsert) {
        rec_.fInOut = kind;
        checks_.BIT0 = 1;
    }
    field(*this, "ID", kit::field(rec_, "ID"), "@n_10", 50)->setReadOnly(true);
    field(*this, "fInOut", kit::field(rec_, "fInOut"), "@n_3", 20);
    field(*this, "Код", kit::field(rec_, "szCode"), "@s63", 160);
    field(*this, "Кратко", kit::field(rec_, "szShortName"), "@s127", 200);
    field(*this, "Полно", kit::field(rec_, "szLongName"), "@s254", 250);
    // The entry carries its own check, which tests the typed number with checks::inn.
    field(*this, "ИНН", kit::field(rec_, "szINN"), "@s14", 70)->setCheck([](std::string_view v) {
        return checks::inn("ИНН", v);
    });
    field(*this, "Адрес", kit::field(rec_, "szAddress"), "@s254", 250);
    field(*this, "Телефон", kit::field(rec_, "szTel"), "@s63", 120);
    field(*this, "ФИО", kit::field(rec_, "szFIO"), "@s63", 160);
    field(*this, "Для печати", kit::field(rec_, "szPrintStr"), "@s127", 200);
    field(*this, "Пояснения", kit::field(rec_, "szComment"), "@s254", 250);
    field(*this, "ABS_Ref", kit::field(rec_, "szABS_Ref"), "@s20", 90);
    fields_.push_back(check("Активен", kit::field(checks_, "BIT0")));
    finish();
}

int32_t SkziClientWindow::save() {
    rec_.lFlag = packFlag(rec_.lFlag);
    return db_.mSaveClient(rec_, action());
}

} // namespace tq
