/*
 * Shows one pledgor or pledgee and, for a pledgor, lets the operator edit it. Check boxes choose
 * between person and organisation, Russian and foreign; each setter brings its box, the record's
 * LTYPE and the visible tab or title into line. The fields write to the caller's row, which may be
 * changed even if the window is left without saving, so a caller who needs to cancel must pass a
 * copy.
 */
#include "notary/ui/party_window.h"
#include "notary/ui/notary_fields.h"

#include "platform/field_checks.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

namespace tq {

using kit::field;

PartyWindow::PartyWindow(tqParty& row, Kind kind, int mode, QWidget* parent)
    : kit::Window(kind == Kind::ViewPledgee ? "Залогодержатель" : "Залогодатель", parent), r_(row) {
    // A new row that already has kind 1 or 2 keeps its data. A blank one, with LTYPE 0, is cleared
    // and gets a kind at each level, so that the boxes and tabs below start from a definite state.
    if (kind == Kind::EditPledgor && mode == 1 && r_.LTYPE != 1 && r_.LTYPE != 2) {
        r_ = tqParty{};
        r_.LTYPE = 2;
        r_.GPRIVATEPERSON.LTYPE = 1;
        r_.GPRIVATEPERSON.GPERSONADDRESS.LTYPE = 1;
        r_.GORGANIZATION.LTYPE = 1;
    }
    gPartyPrivatePerson& p = r_.GPRIVATEPERSON;
    gPartyOrganization& o = r_.GORGANIZATION;
    person_ = notary_fields::toggle(*this, "Физическое лицо", r_.LTYPE == 2, [this](bool on) { setPerson(on); });
    outer_ = tabs();

    kit::Form& person = tab("Физическое лицо");
    foreignPerson_ = notary_fields::toggle(person, "Иностранный гражданин", p.LTYPE == 2,
                          [this](bool on) { setForeignPerson(on); });
    nameTitle_ = person.text("Резидент");
    notary_fields::name(person, p.GNAME);
    if (kind == Kind::EditPledgor)
        // Written as the notification's BirthDate: yyyy-mm-dd, or nothing.
        person.entry("Дата рождения", field(p, "SZBIRTHDATE"), "@s10")
            ->setCheck([](std::string_view v) { return checks::isoDate("Дата рождения", v); });
    else
        person.text("Дата рождения " + p.SZBIRTHDATE.str());
    notary_fields::document(person, p.GPERSONDOCUMENT);
    person.entry("EMail:", field(p, "SZEMAIL"));
    addressRF_ = notary_fields::toggle(person, "Адрес РФ", p.GPERSONADDRESS.LTYPE == 1,
                          [this](bool on) { setAddressRF(on); });
    address_ = person.tabs();
    kit::Form& rf = person.tab("Адрес РФ");
    gNotaryAddressRF& a = p.GPERSONADDRESS.GADDRESSRF;
    // The flag is held as text: any value but "true", an empty one included, shows the box off.
    notary_fields::toggle(rf, "Адрес регистрации", a.SZREGISTRATION == "true",
                          [&a](bool on) { a.SZREGISTRATION = on ? "true" : "false"; });
    notary_fields::addressRF(rf, a);
    kit::Form& foreign = person.tab("Иностранный адрес");
    notary_fields::addressForeign(foreign, p.GPERSONADDRESS.GADDRESSFOREIGN);

    kit::Form& org = tab("Юридическое лицо");
    foreignOrg_ = notary_fields::toggle(org, "Иностранное юридическое лицо", o.LTYPE == 2,
                          [this](bool on) { setForeignOrganization(on); });
    org_ = org.tabs();
    kit::Form& ru = org.tab("Российское юридическое лицо");
    gRussianOrganization& ro = o.GRUSSIANORGANIZATION;
    ru.entry("Полное наименование организации:", field(ro, "SZNAMEFULL"));
    // A legal entity's ОГРН has 13 digits; the 15-digit form belongs to sole traders.
    ru.entry("ОГРН", field(ro, "SZOGRN"))->setCheck([](std::string_view v) {
        return checks::ogrnOf("ОГРН", v, 13);
    });
    ru.entry("ИНН", field(ro, "SZINN"))->setCheck([](std::string_view v) {
        return checks::inn("ИНН", v);
    });
    ru.entry("EMail:", field(ro, "SZEMAIL"));
    ru.text("Адрес юридического лица");
    notary_fields::addressRF(ru, ro.GADDRESSRF);
    kit::Form& fo = org.tab("Иностранное юридическое лицо");
    // The foreign organisation's fields carry no checks, since its numbers follow the rules of its
    // own country.
    gForeignOrganization& f = o.GFOREIGNORGANIZATION;
    fo.entry("Полное наименование организации:", field(f, "SZNAMEFULL"));
    fo.entry("Полное наименование организации буквами латинского алфавита:",
             field(f, "SZNAMEFULLLAT"));
    fo.entry("Наименование реестра для регистрации юридических лиц:",
             field(f, "SZFOREIGNREGISTERNAME"));
    fo.entry("Регистрационный номер организации", field(f, "SZRN"));
    fo.entry("ИНН организации", field(f, "SZINN"));
    fo.entry("email организации", field(f, "SZEMAIL"));
    fo.text("Адрес иностранного юридического лица");
    fo.entry("Код страны", field(f.GADDRESS, "SZCOUNTRYCODE"));
    fo.entry("Наименование страны", field(f.GADDRESS, "SZCOUNTRY"));
    fo.entry("Адрес буквами русского алфавита", field(f.GADDRESS, "SZADDRESSRUS"));
    fo.entry("Адрес буквами латинского алфавита", field(f.GADDRESS, "SZADDRESSLAT"));

    if (kind == Kind::EditPledgor)
        button("Сохранить", [this] { save(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    // These calls come last because the setters use the tabs and the title created above. They
    // also settle unknown kinds: an address with LTYPE 0 is passed as false and becomes 2,
    // foreign, while an organisation with 0 becomes 1, Russian.
    setPerson(r_.LTYPE == 2);
    setForeignPerson(p.LTYPE == 2);
    setAddressRF(p.GPERSONADDRESS.LTYPE == 1);
    setForeignOrganization(o.LTYPE == 2);
}

int PartyWindow::edit(tqParty& row, int mode, QWidget* parent) {
    return PartyWindow(row, Kind::EditPledgor, mode, parent).run();
}

void PartyWindow::view(const tqParty& row, Kind kind, QWidget* parent) {
    // The constructor needs a row it can write to, and its setters may change the kinds, so
    // viewing works on a copy.
    tqParty copy = row;
    PartyWindow(copy, kind, 2, parent).run();
}

// Hides and disables the other tabs instead of removing them, so positions stay fixed and the
// setters can use plain numbers.
void PartyWindow::showOne(QTabWidget* t, int shown) {
    for (int i = 0; i < t->count(); ++i) {
        t->setTabVisible(i, i == shown);
        t->setTabEnabled(i, i == shown);
    }
    t->setCurrentIndex(shown);
}

void PartyWindow::mirror(QCheckBox* box, bool on) {
    // setChecked() would otherwise signal the change and call the setter again; the signals come
    // back when the method ends.
    QSignalBlocker quiet(box);
    box->setChecked(on);
}

void PartyWindow::setPerson(bool on) {
    mirror(person_, on);
    // Only the kind changes. The data of the other side stays in the row, so switching back brings
    // it up again.
    r_.LTYPE = on ? 2 : 1;
    showOne(outer_, on ? 0 : 1);
}

void PartyWindow::setForeignPerson(bool on) {
    mirror(foreignPerson_, on);
    r_.GPRIVATEPERSON.LTYPE = on ? 2 : 1;
    // Russian and foreign persons share the same name fields, so only the title changes and no tab
    // is switched.
    nameTitle_->setText(qs(on ? "ФИО иностранного гражданина" : "ФИО"));
}

void PartyWindow::setAddressRF(bool on) {
    mirror(addressRF_, on);
    // The numbering runs opposite to the other setters: on means 1 here, because the box stands
    // for the Russian address.
    r_.GPRIVATEPERSON.GPERSONADDRESS.LTYPE = on ? 1 : 2;
    showOne(address_, on ? 0 : 1);
}

void PartyWindow::setForeignOrganization(bool on) {
    mirror(foreignOrg_, on);
    r_.GORGANIZATION.LTYPE = on ? 2 : 1;
    // The Russian form was added first, so the foreign one is at position 1.
    showOne(org_, on ? 1 : 0);
}

void PartyWindow::save() {
    // There is nothing to copy back, as the fields are bound to the row itself. A failed store
    // keeps the window open.
    if (storeAll())
        closeWith(1);
}

} // namespace tq
