/*
 * Edits the seven address values of the message centre. The constructor reads them from the client
 * into a_ and binds an entry to each field, and save() writes the set back. storeAll() has to
 * succeed before that, because it brings the typed text into a_. "Выход" closes the window without
 * reaching mSetCOS().
 */
#include "ufebs/workplace/ui/cos_settings_window.h"

#include "platform/field_checks.h"
#include "ufebs/core/ufebs.h"

namespace tq {

CosSettingsWindow::CosSettingsWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Настройка СПФС", parent), u_(u) {
    moveOnWithEnter();
    u_.mInit();
    AddressSets::mGetCOS(u_, a_);
    using kit::field;
    // The receiver's code and BIC go into the messages as they are: held to their formats.
    entry("УИС получателя:", field(a_, "SZCOS_UIS"))->setCheck([](std::string_view v) {
        return checks::uis("УИС получателя", v);
    });
    entry("БИК SWIFT", field(a_, "SZCOS_SWIFT"))->setCheck([](std::string_view v) {
        return checks::swiftBic("БИК SWIFT", v);
    });
    text("Номер АРМ отправителя:");
    entry("боевой стенд", field(a_, "SZCOS_NAFROM"));
    entry("тестовый стенд", field(a_, "SZCOS_NAFROM_TEST"));
    text("Номер АРМ получателя:");
    entry("боевой стенд ", field(a_, "SZCOS_NATO"));
    entry("тестовый стенд ", field(a_, "SZCOS_NATO_TEST"));
    entry("OID ключа:", field(a_, "SZCOS_OID"));
    endRows();
    button("Сохранить", [this] { save(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
}

void CosSettingsWindow::save() {
    // A refused entry stops here: the client keeps its old set and the window stays open.
    if (!storeAll())
        return;
    AddressSets::mSetCOS(u_, a_);
    closeWith(1);
}

} // namespace tq
