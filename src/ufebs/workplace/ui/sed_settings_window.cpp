/*
 * Edits two kinds of settings of one cUFEBC object, and they are stored at different moments. The
 * address set is loaded into a_ and goes back through AddressSets::mSEDSetSave only in save(). The
 * numbers and dates of the two agreements are edited in a tqSedAgreements copy and written to the
 * object as soon as one of their entries is finished, so "Выход" does not undo them.
 */
#include "ufebs/workplace/ui/sed_settings_window.h"

#include "platform/field_checks.h"
#include "platform/record.h"
#include "ufebs/core/ufebs.h"

#include <QLineEdit>

namespace tq {

namespace {

// The agreements as the window edits them; every change goes into the object at once.
struct tqSedAgreements {
    cstring<64> SZSED_DEP_NUM;
    int32_t LSED_DEP_DATE = 0;
    cstring<64> SZSED_CR_NUM;
    int32_t LSED_CR_DATE = 0;
};
TQ_RECORD(tqSedAgreements, TQ_FIELD(SZSED_DEP_NUM), TQ_FIELD(LSED_DEP_DATE).asKind(Kind::Date),
          TQ_FIELD(SZSED_CR_NUM), TQ_FIELD(LSED_CR_DATE).asKind(Kind::Date))

} // namespace

SedSettingsWindow::SedSettingsWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Настройка СЭД", parent), u_(u) {
    moveOnWithEnter();
    u_.mInit();
    AddressSets::mSEDSetLoad(u_, a_);
    // Kept on the heap because the entries and the handler below use it after the constructor has
    // returned; the window's destroyed signal frees it.
    auto* ag = new tqSedAgreements;
    ag->SZSED_DEP_NUM = u_.SZSED_DEP_NUM.view();
    ag->LSED_DEP_DATE = u_.LSED_DEP_DATE;
    ag->SZSED_CR_NUM = u_.SZSED_CR_NUM.view();
    ag->LSED_CR_DATE = u_.LSED_CR_DATE;
    connect(this, &QObject::destroyed, [ag] { delete ag; });

    using kit::field;
    entry("УИС получателя:", field(a_, "UIS"))->setCheck([](std::string_view v) {
        return checks::uis("УИС получателя", v);
    });
    text("Номер АРМ получателя:");
    entry("боевой стенд", field(a_, "NA"));
    entry("тестовый стенд", field(a_, "NA_TEST"));
    entry("OID ключа:", field(a_, "OID"));
    text("Генеральное депозитное соглашение:");
    kit::Entry* dn = entry("Номер:", field(*ag, "SZSED_DEP_NUM"));
    kit::Entry* dd = entry("Дата:", field(*ag, "LSED_DEP_DATE"), "@d06.");
    text("Генеральное кредитное соглашение:");
    kit::Entry* cn = entry("Номер: ", field(*ag, "SZSED_CR_NUM"));
    kit::Entry* cd = entry("Дата: ", field(*ag, "LSED_CR_DATE"), "@d06.");
    for (kit::Entry* e : {dn, dd, cn, cd})
        connect(e, &QLineEdit::editingFinished, this, [this, ag] {
            // When storeAll() fails, none of the four agreement values reaches the object. When it
            // succeeds all four are copied, whichever entry was left.
            if (!storeAll())
                return;
            u_.SZSED_DEP_NUM = ag->SZSED_DEP_NUM.view();
            u_.LSED_DEP_DATE = ag->LSED_DEP_DATE;
            u_.SZSED_CR_NUM = ag->SZSED_CR_NUM.view();
            u_.LSED_CR_DATE = ag->LSED_CR_DATE;
        });
    endRows();
    button("Сохранить", [this] { save(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
}

void SedSettingsWindow::save() {
    // A failed storeAll() keeps the window open and the address set unsaved.
    if (!storeAll())
        return;
    AddressSets::mSEDSetSave(u_, a_);
    closeWith(1);
}

} // namespace tq
