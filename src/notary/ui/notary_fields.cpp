/*
 * Adds groups of entries to a form, each bound directly to a field of the record passed in, and
 * converts addresses and days to text. The record must outlive the form, because the entries refer
 * to it rather than to a copy.
 */
#include "notary/ui/notary_fields.h"

#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/text_trim.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>

#include <cstdio>

namespace tq::notary_fields {

using kit::field;

void addressRF(kit::Form& f, gNotaryAddressRF& a) {
    // The only entry here with a check of its own: checks::digits gets the text together with the
    // number 2.
    f.entry("Код субъекта РФ", field(a, "SZREGIONCODE"))->setCheck([](std::string_view v) {
        return checks::digits("Код субъекта РФ", v, 2);
    });
    f.entry("Наименование субъекта РФ", field(a, "SZREGION"));
    f.entry("Район", field(a, "SZDISTRICT"));
    f.entry("Город", field(a, "SZCITY"));
    f.entry("Населенный пункт", field(a, "SZLOCALITY"))
        ->setToolTip(qs("Locality - Населенный пункт (село, поселок и т.д.)"));
    f.entry("Улица", field(a, "SZSTREET"))
        ->setToolTip(qs("Street - Улица (проспект, переулок и т.д.)"));
    f.entry("Номер дома", field(a, "SZHOUSE"))->setToolTip(qs("House - Номер дома (владения)"));
    f.entry("Номер корпуса", field(a, "SZBUILDING"))
        ->setToolTip(qs("Building - Номер корпуса (строения)"));
    f.entry("Номер квартиры", field(a, "SZAPARTMENT"))
        ->setToolTip(qs("szApartment - Номер квартиры (офиса)"));
}

void addressForeign(kit::Form& f, gNotaryAddressForeign& a) {
    f.entry("Код страны", field(a, "SZCOUNTRYCODE"));
    f.entry("Наименование страны", field(a, "SZCOUNTRY"));
    f.entry("Адрес", field(a, "SZADDRESS"));
}

void document(kit::Form& f, gPersonDocument& d) {
    f.entry("Документ:", field(d, "SZPRIVATEPERSONDOCUMENTCODE"));
    f.entry("", field(d, "SZNAME"));
    f.entry("Серия и номер:", field(d, "SZSERIESNUMBER"))
        ->setToolTip(qs("Серия и номер \r\nXX XX XXXX"));
}

void name(kit::Form& f, gNotaryName& n) {
    f.entry("Фамилия", field(n, "SZLAST"));
    f.entry("Имя", field(n, "SZFIRST"));
    f.entry("Отчетсво", field(n, "SZMIDDLE"));
}

std::string addressLine(const gNotaryAddressRF& a) {
    std::string line;
    // A flag is needed because an empty first part must still be followed by a comma; testing
    // line.empty() would drop it.
    bool first = true;
    for (std::string_view part : {a.SZREGIONCODE.view(), a.SZREGION.view(), a.SZDISTRICT.view(),
                                  a.SZCITY.view(), a.SZLOCALITY.view(), a.SZSTREET.view(),
                                  a.SZHOUSE.view(), a.SZBUILDING.view(), a.SZAPARTMENT.view()}) {
        // Empty parts keep their place, so nine parts give eight commas: region code 77 and region
        // "Москва" alone give "77,Москва,,,,,,,".
        if (!first)
            line += ',';
        line += trimRight(part);
        first = false;
    }
    return line;
}

std::string dayText(int32_t day) {
    const Ymd d = ymdFromDate(day);
    // Ten characters and the closing zero fit a four-digit year; snprintf cuts anything longer.
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

int32_t dayOf(std::string_view ddmmyyyy) {
    int day = 0, month = 0, year = 0;
    // Three numbers are required but leading zeros are not: "5.3.2024" is read as day 5, month 3,
    // year 2024, and "05.03" gives 0.
    if (std::sscanf(std::string(ddmmyyyy).c_str(), "%d.%d.%d", &day, &month, &year) != 3)
        return 0;
    return dateFromYmd(year, month, day);
}

QCheckBox* toggle(kit::Form& f, const char* text, bool on, std::function<void(bool)> fn) {
    auto* box = new QCheckBox(qs(text));
    // The state is set before the signal is connected, so `fn` is not called for the initial
    // value, when the caller's other controls may not exist yet.
    box->setChecked(on);
    f.add(box);
    QObject::connect(box, &QCheckBox::toggled, box, [fn](bool state) { fn(state); });
    return box;
}

} // namespace tq::notary_fields
