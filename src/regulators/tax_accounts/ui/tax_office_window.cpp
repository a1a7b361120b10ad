/*
 * Shows one tax office in read-only entries bound to the window's own copy of the record.
 */
#include "regulators/tax_accounts/ui/tax_office_window.h"

#include <QLineEdit>

namespace tq::modules::tax_accounts {

TaxOfficeWindow::TaxOfficeWindow(const tqNO& office, QWidget* parent)
    : kit::Window("Налоговая", parent), office_(office) {
    setObjectName(u"TaxOfficeWindow"_qs);
    // Prompts and field names, in the order shown. kit::field() is given the name as a string, so
    // each must match a field of tqNO.
    static const std::pair<const char*, const char*> rows[] = {
        {"Код налоговой:", "KOD"}, {"Вид налоговой:", "VID"}, {"Кратко:", "NAIMK"},
        {"Полно:", "NAIM"},        {"ИНН:", "INN"},           {"КПП:", "KPP"},
        {"Адрес:", "ADRES"},       {"Телефон:", "TEL"},       {"EMail:", "EMAIL"},
        {"Примечания:", "COMENT"}};
    for (const auto& [prompt, name] : rows)
        entry(prompt, kit::field(office_, name), {}, 240)->setReadOnly(true);
    button("Выход", [this] { closeWith(0); });
    kit::enter2Tab(this);
}

} // namespace tq::modules::tax_accounts
