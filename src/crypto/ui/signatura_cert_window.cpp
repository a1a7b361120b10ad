/*
 * Shows a certificate record of the Signatura manager on tabs. The constructor has viewLists()
 * fill the extension, key usage and policy lists, then builds the tabs, copying single values into
 * read-only entries and binding the lists to their queues. The DER tree is bound too but is filled
 * only on request, by fillDer(). Saving is left to the manager, and the window stays open
 * afterwards.
 */
#include "crypto/ui/signatura_cert_window.h"

#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/ui/fit_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdio>

namespace tq {

namespace {

// Without a date the result is empty, whatever the time. With one, the time follows after a space,
// as in " 09:05:00", which with its terminator fits the buffer.
std::string dateTime(int32_t d, int32_t t) {
    if (!d)
        return "";
    Hms h = hmsFromClock(t);
    char b[16];
    std::snprintf(b, sizeof b, " %02d:%02d:%02d", h.hour, h.minute, h.second);
    return formatPicture("@d6.", std::to_string(d)) + b;
}

void showField(kit::Form& f, std::string_view prompt, std::string_view value) {
    f.text(prompt);
    auto* e = new QLineEdit(qs(value));
    e->setReadOnly(true);
    // Setting the text leaves the cursor at its end, so a long value would be shown from the tail;
    // this brings its beginning into view.
    e->setCursorPosition(0);
    kit::fitEntryTo(e, e->text()); // a fingerprint, a serial number, a date shows whole
    f.add(e, true);
}

// Serves both the owner and the issuer, whose names share one structure. Empty fields are shown as
// well, so the two tabs have the same layout.
void altName(kit::Form& f, const GSPKI_ALTNAME& a) {
    showField(f, "RFC 822 email", a.SZEMAILADDRESS.view());
    showField(f, "DNS адрес", a.SZDNS.view());
    showField(f, "URI адрес", a.SZURI.view());
    showField(f, "IP адрес", a.SZIP.view());
    showField(f, "Наименование организации", a.SZORGANIZATIONNAME.view());
    showField(f, "Зарегистрированный Адрес", a.SZREGISTREDADDRESS.view());
    showField(f, "Ф.И.О владельца сертификата", a.SZSURNAME.view());
    showField(f, "Должность", a.SZBUSINESSCATEGORY.view());
    showField(f, "Номер Телефона", a.SZTELEPHONENUMBER.view());
    showField(f, "Описание", a.SZDESCRIPTION.view());
    showField(f, "Номер Расчетного Счета", a.SZACCOUNT_NUMBER.view());
    showField(f, "БИК", a.SZBANK_ID.view());
    showField(f, "Почтовый Адрес", a.SZPHYSICALDELIVERY.view());
    showField(f, "Exchange Адрес", a.SZEXCHANGE_ADDRESS.view());
}

} // namespace

SignaturaCertWindow::SignaturaCertWindow(cSignatura& s, const QSPKI_CERTLIST& rec, QWidget* parent)
    : kit::Window("Просмотр сертификата", parent), s_(s), rec_(rec) {
    // Fills the three lists before the tabs below are bound to them.
    s_.viewLists(rec_, ext_, eku_, pol_);
    kit::Form& general = tab("Общее");
    char fields[16];
    // The mask is shown in hexadecimal, so 255 appears as FF. Going through unsigned keeps a
    // negative value to at most eight digits.
    std::snprintf(fields, sizeof fields, "%X", static_cast<unsigned>(rec_.LFIELDS));
    showField(general, "заполненные поля (FIELD_XXX):", fields);
    showField(general, "Издатель", rec_.SZISSUER.view());
    showField(general, "Серийный номер сертификата", rec_.SZSERIALNUMBER.view());
    showField(general, "Владелец", rec_.SZSUBJECT.view());
    showField(general, "Алгоритм сертификата (OID)", rec_.SZALGORITHM.view());
    showField(general, "Начало действия сертификата", dateTime(rec_.NOTBEFORE, rec_.NOTBEFORE_T));
    showField(general, "Окончание действия сертификата", dateTime(rec_.NOTAFTER, rec_.NOTAFTER_T));
    showField(general, "Хэш сертификата:", cSignatura::hashText(rec_));
    general.text("Использование Ключа");
    // The order matters: the position of a name is the number of its bit in KEYUSAGE.
    const char* usages[] = {
        "Выполнение ЭЦП",    "Неотречение",          "Шифрование сессионного ключа",
        "Шифрование данных", "Подпись сертификатов", "Подпись СОС",
        "Только шифрование", "Только расшифрование"};
    for (int bit = 0; bit < 8; ++bit) {
        auto* c = new QCheckBox(qs(usages[bit]));
        // A KEYUSAGE of 5 has bits 0 and 2 set, which ticks the first and the third box.
        c->setChecked(rec_.KEYUSAGE & (1u << bit));
        // Disabled because the boxes only display the record; nothing reads them back.
        c->setEnabled(false);
        general.add(c);
    }
    showField(general, "Начало действия секр. ключа",
              dateTime(rec_.NOTBEFOREPRIVATE, rec_.NOTBEFOREPRIVATE_T));
    showField(general, "Окончание действия секр. ключа",
              dateTime(rec_.NOTAFTERPRIVATE, rec_.NOTAFTERPRIVATE_T));
    showField(general, "Идентификатор ключа, соответствующий сертификату", rec_.KEYID.view());
    altName(tab("Владелец"), rec_.GSUBJECTALTNAME);
    altName(tab("Издатель"), rec_.GISSUERALTNAME);
    kit::Form& policies = tab("Политики");
    kit::ListView& pl = policies.list(pol_)
                            .column("SZOID", "OID", "@s64", 80)
                            .column("SZOID_DESCR", "Описание", "@s128", 100)
                            .column("SZORG_NAME", "Название организации", "@s255", 80)
                            .column("LNOT_NUM", "Not_Num", "@n6", 24)
                            .column("SZTEXT", "Текст", "@s255", 120);
    policies.text("Текст:");
    policyText_ = new QPlainTextEdit;
    policyText_->setReadOnly(true);
    policies.add(policyText_);
    // Positions count from 1, and 0 means no row is selected, which clears the text. Without that
    // check the queue would be read at position 0.
    pl.onSelect([this](std::size_t pos) {
        policyText_->setPlainText(pos ? qs(pol_[pos].SZTEXT.view()) : QString());
    });
    tab("Расширения")
        .list(eku_)
        .column("SZOID", "OID", "@s64", 100)
        .column("SZOID_DESCR", "Описание", "@s128", 160);
    tab("Дополнения")
        .list(ext_)
        .column("SZOID", "OID", "@s64", 80)
        .column("SZOID_DESCR", "Описание", "@s128", 100)
        .column("TYPE", "Тип", "@n4", 20)
        .column("CRITICAL", "Критично", "@n2", 24)
        .column("LEN", "Длина", "@n6", 24)
        .column("SZDATA", "Дата", "@s255", 120)
        .column("SZDATA", "Дата (строка)", "@s255", 120);
    kit::Form& der = tab("Der");
    // The tree takes its nesting from LLEVEL. At this point der_ has not been filled, so the rows
    // appear after the button below is pressed.
    tree_ = &der.tree(der_, "LLEVEL")
                 .column("STR", "Название", "@s64", 120)
                 .column("LPOS", "Поз.", "@n7", 28)
                 .column("LSIZE", "Разм.", "@n7", 28)
                 .column("SZDATA", "Описание", "@s255", 160);
    der.button("Заполнить", [this] { fillDer(); });
    button(
        "Сохранить", [this] { save(); }, "Сохранить сертификат в файл");
    button("Да", [this] { closeWith(1); });
    setListStyle(this, 10);
    enter2Tab(this);
}

// The tree does not learn of changes in der_ by itself, so it is refreshed once the manager has
// filled the queue.
void SignaturaCertWindow::fillDer() {
    s_.fillDerTree(rec_, der_);
    tree_->refresh();
}

// Works from the record, not from the screen, so it does not depend on the DER tree having been
// filled.
void SignaturaCertWindow::save() {
    s_.saveCert(rec_);
}

} // namespace tq
