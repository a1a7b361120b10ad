/*
 * Builds the window for a pledge notification or its registration certificate over a document the
 * caller owns, and carries out the operator's actions on it. The constructor lays out header
 * fields and two tabs, then shows at most the one that fits the notification's kind. Row edits
 * work on a copy that reaches the document's queue only when the row editor returns 1. Fields and
 * lists stay bound to the document, so it must outlive the window, and code that changes it
 * directly has to call loadAll() or refresh() afterwards. Saving goes through storeAll() first and
 * stops if that fails.
 */
#include "notary/ui/notification_window.h"
#include "notary/ui/abs_pledge_choice_window.h"
#include "notary/ui/notary_fields.h"
#include "notary/ui/party_window.h"
#include "notary/ui/property_window.h"

#include "platform/field_checks.h"
#include "platform/ui/qt_text.h"

#include <QLabel>
#include <QShortcut>
#include <QTabWidget>

namespace tq {

using kit::field;

namespace {

// The notification data's FormUZ1 part, or that of FormUI1 (the same lists and contract).
gFormUZ1* formLists(gNotificationData* d) {
    if (!d)
        return nullptr;
    if (d->LTYPE == 1)
        return &d->GFORMUZ1;
    // Returning this as a gFormUZ1 works because gFormUI1 derives from it: a change made through
    // the pointer lands in the document's own GFORMUI1.
    if (d->LTYPE == 3)
        return &d->GFORMUI1;
    // Kind 2, the end of a pledge, is laid out without these lists, so callers have to test for
    // null.
    return nullptr;
}

} // namespace

NotificationWindow::NotificationWindow(cNotarius& n, gNotary& doc, Kind kind, int mode,
                                       QWidget* parent)
    : kit::Window(kind == Kind::Certificate ? "Свидетельство о регистрации уведомления"
                                            : "Уведомление, подаваемое нотариусу ",
                  parent),
      n_(n), doc_(doc), kind_(kind) {
    propertyEditor = [this](tqPersonalProperty& r, int m) { return PropertyWindow::edit(r, m, this); };
    contractChooser = [this](Queue<tqABSContract>& open) {
        return AbsPledgeChoiceWindow::choose(open, this);
    };
    pledgorEditor = [this](tqParty& r, int m) { return PartyWindow::edit(r, m, this); };
    // Only a new notification is prefilled. One opened for correction, mode 2, keeps what it
    // already holds.
    if (kind == Kind::Edit && mode == 1) {
        cNotarius::mXML_DefHeader(doc_);
        doc_.LTYPE = 1;
        n_.mLoadCommonFields(doc_.GPLEDGENOTIFICATIONTONOTARY, 1);
    }
    // Taken after the prefill above, so the tabs are chosen by the kind the document has by then.
    // It can be null, hence the tests of d further down.
    gNotificationData* d = doc_.data();
    gPledgeNotificationToNotary& pn = doc_.GPLEDGENOTIFICATIONTONOTARY;
    auto& notary = pn.GNOTIFICATIONNOTARYADDRESS;
    if (kind == Kind::Edit) {
        entry("Наименование нотариального округа (Какого)", field(notary, "SZDISTRICTNAME"))
            ->setToolTip(qs("Наименование нотариального округа получателя уведомления (в падеже, Какого)"));
        entry("ФИО нотариуса (Кому)", field(notary, "SZNOTARYNAME"))
            ->setToolTip(qs("ФИО нотариуса - получателя уведомления (в падеже, Кому)"));
        entry("ID нотариуса (если известно):", field(notary, "SZNOTARYID"));
    } else if (kind == Kind::View) {
        entry("Наименование нотариального округа получателя уведомления (в падеже, Какого)",
              field(notary, "SZDISTRICTNAME"));
        entry("ФИО нотариуса - получателя уведомления (в падеже, Кому", field(notary, "SZNOTARYNAME"));
        entry("ID нотариуса", field(notary, "SZNOTARYID"));
        entry("NotificationId", field(pn, "SZNOTIFICATIONID"));
        // A change notification, kind 3, also shows the number of the notification it refers to,
        // with its contract and client.
        if (d && d->LTYPE == 3) {
            entry("Регистрационный номер уведомления о возникновении залога",
                  field(d->GFORMUI1, "SZCREATIONREFERENCENUMBER"));
            entry("Кредит:", field(d->GFORMUI1, "SZCONTRACT"));
            entry("Клиент:", field(d->GFORMUI1, "SZCLIENT"));
        }
    } else {
        auto& c = doc_.GREGISTRATIONCERTIFICATE;
        auto& cd = c.GREGISTRATIONCERTIFICATEDATA;
        auto& nd = c.GREGISTRATIONCERTIFICATENOTARYDATA;
        entry("Номер уведомления", field(cd, "SZNOTIFICATIONREFERENCENUMBER"));
        entry("Время уведомления", field(cd, "SZREGISTRATIONTIME"));
        entry("Место выдачи свидетельства", field(nd, "SZISSUEPLACE"));
        entry("Дата выдачи свидетельства", field(nd, "SZISSUEDATE"));
        entry("ID нотариуса", field(nd, "SZNOTARYID"));
        entry("ID подписавшего документ", field(nd, "SZSIGNERID"))
            ->setToolTip(qs("ID подписавшего документ - (нотариуса или врио)"));
        entry("ФИО выдавшего свидетельство (нотариуса или врио)", field(nd, "SZNOTARYNAME"));
        entry("Должность выдавшего свидетельство, включая округ (нотариуса или врио)",
              field(nd, "SZNOTARYJOBTITLE"));
        entry("Должность выдавшего свидетельство (нотариуса или врио)",
              field(nd, "SZNOTARYJOBTITLESHORT"));
        entry("Реестровый номер свидетельства", field(nd, "SZREGISTRYNUMBER"));
        entry("Взыскано госпошлины (по тарифу)", field(nd, "SZTARIFF"));
    }

    sheet_ = tabs();
    kit::Form& uz = tab(d && d->LTYPE == 3 ? "об изменении залога" : "о возникновении залога");
    // The first tab serves kinds 1 and 3, but only kind 1 can be edited. f is set only when d is,
    // so d->LTYPE can be read here. When this is skipped, property_, pledgors_ and pledgees_ stay
    // null.
    if (gFormUZ1* f = formLists(d); f && (kind != Kind::Edit || d->LTYPE == 1))
        formTab(uz, *f);
    kit::Form& up = tab("о прекращении залога");
    if (d && d->LTYPE == 2 && kind != Kind::Edit) {
        if (kind == Kind::Certificate) {
            up.entry("RegistrationCertificateId",
                     field(doc_.GREGISTRATIONCERTIFICATE, "SZREGISTRATIONCERTIFICATEID"));
            up.entry("NotificationId", field(doc_.GREGISTRATIONCERTIFICATE, "SZNOTIFICATIONID"));
        }
        up.entry("Регистрационный номер уведомления о возникновении залога",
                 field(d->GFORMUP1, "SZCREATIONREFERENCENUMBER"));
        up.entry("Кредит:", field(d->GFORMUP1, "SZCONTRACT"));
        up.entry("Клиент:", field(d->GFORMUP1, "SZCLIENT"));
        applicant(up, d->GFORMUP1.GNOTIFICATIONAPPLICANT);
    }
    // Both tabs are created whatever the kind, so their positions are fixed: 0 for a pledge
    // arising or changed, 1 for its end. This must follow the order of the tab() calls above.
    const int shown = d && d->LTYPE == 2 ? 1 : 0;
    // Viewing kind 2 gives shown = 1 and any = true, so only the second tab appears. Editing kind
    // 3 gives shown = 0 and any = false, so both tabs are hidden.
    const bool any = d && (d->LTYPE == 1 || (kind != Kind::Edit && (d->LTYPE == 2 || d->LTYPE == 3)));
    for (int i = 0; i < sheet_->count(); ++i) {
        sheet_->setTabVisible(i, any && i == shown);
        sheet_->setTabEnabled(i, any && i == shown);
    }
    sheet_->setCurrentIndex(shown);

    if (kind == Kind::Edit) {
        button("Сохранить", [this] { save(); });
        button("Выход", [this] { closeWith(0); });
        button("Загрузить", [this] { loadCommonFields(); }, "Загрузить  общие поля");
        button(
            "АБС", [this] { chooseFromABS(); }, "Выбрать в АБС");
    } else {
        if (kind == Kind::View)
            button("Образец", [this] { saveCommonFields(); }, "Сохранить общие поля как образец");
        button("Выход", [this] { closeWith(0); });
    }
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

// Lays out the lists, contract and applicant for kinds 1 and 3. The lists are bound here to the
// queues the form holds at this moment, so later code has to change those queues in place;
// pointing the form at another queue would leave the list on the old one.
void NotificationWindow::formTab(kit::Form& f, gFormUZ1& form) {
    property_ = &f.list(form.PQPERSONALPROPERTY ? *form.PQPERSONALPROPERTY : noProperty_)
                     .column("LTYPE", "lType", "", 0)
                     .column("SZTYPE", "Тип имущества", "", 60)
                     .column("SZID", "Идентификатор (при наличии)/ VIN авто", "", 80)
                     .column("SZDESCRIPTION", "Описание", "", 160);
    property_->setColumnHidden(0, true); // the kind is held for the summary, not shown
    pledgors_ = &f.list(form.PQPLEDGOR ? *form.PQPLEDGOR : noParties_)
                     .column("SZDESCRIPTION", "Залогодатель", "", 80)
                     .column("SZNAME", "Описание", "", 200);
    pledgees_ = &f.list(form.PQPLEDGEE ? *form.PQPLEDGEE : noParties_)
                     .column("SZDESCRIPTION", "Залогодержатель", "", 80)
                     .column("SZNAME", "Описание", "", 200);
    if (kind_ == Kind::Edit) {
        property_->onChoose([this](std::size_t pos) { editProperty(pos); });
        pledgors_->onChoose([this](std::size_t pos) { editPledgor(pos); });
        // A new row: Enter or Insert on the list with no row chosen.
        for (auto [list, fn] : {std::pair{property_, &NotificationWindow::editProperty},
                                std::pair{pledgors_, &NotificationWindow::editPledgor}}) {
            // The shortcut works only while its own list has the focus. With a window-wide context
            // the two Insert keys would be ambiguous and Qt would activate neither.
            auto* ins = new QShortcut(QKeySequence(Qt::Key_Insert), list, nullptr, nullptr,
                                      Qt::WidgetShortcut);
            // Position 0 matches no row, which the editing methods take as a request for a new
            // one.
            QObject::connect(ins, &QShortcut::activated, this, [this, fn] { (this->*fn)(0); });
        }
    } else {
        pledgors_->onChoose([this](std::size_t pos) { viewParty(true, pos); });
    }
    // Pledgees can only be looked at, even while the notification is being edited.
    pledgees_->onChoose([this](std::size_t pos) { viewParty(false, pos); });
    gPledgeContract& c = form.GPLEDGECONTRACT;
    f.entry("Сведения о договоре залога", field(c, "SZNAME"))
        ->setToolTip(qs("Сведения о договоре залога, иной сделке, на основании которой возникает залог в силу закона"));
    kit::Entry* date = f.entry("Дата договора", field(c, "SZDATE"));
    if (kind_ == Kind::Edit) // written as the contract's Date: yyyy-mm-dd
        date->setCheck([](std::string_view v) { return checks::isoDate("Дата договора", v); });
    f.entry("Номер договора (при наличии)", field(c, "SZNUMBER"));
    f.entry("Срок исполнения основного обязательства", field(c, "SZTERMOFCONTRACT"));
    applicant(f, form.GNOTIFICATIONAPPLICANT);
}

// Shared by both tabs, so a field added here appears for each kind of notification. The block
// shrinks with the data: organisation fields need LTYPE 1, and FSKIPATTORNEY ends it before the
// representative.
void NotificationWindow::applicant(kit::Form& f, gNotificationApplicant& a) {
    f.text("Заявитель");
    // "1" the pledgor files, "2" the pledgee (the bank).
    f.entry("Какой стороной подается уведомление", field(a, "SZROLE"), "@s1", 12)
        ->setCheck([](std::string_view v) {
            return checks::code("Какой стороной подается уведомление", v, {"1", "2"});
        });
    f.entry("", field(a, "SZROLEDESC"));
    if (a.LTYPE == 1) {
        f.text("gNA_Org");
        f.entry("Полное наименование организации", field(a.GORGANIZATION, "SZNAMEFULL"));
        f.entry("ОГРН", field(a.GORGANIZATION, "SZURN"))
            ->setToolTip(qs("ОГРН/регистрационный номер юридического лица в стране его регистрации"));
        kit::Entry* inn = f.entry("ИНН", field(a.GORGANIZATION, "SZUINN"));
        inn->setToolTip(qs("Идентификационный номер налогоплательщика"));
        inn->setCheck([](std::string_view v) { return checks::inn("ИНН", v); });
        f.entry("EMail", field(a.GORGANIZATION, "SZEMAIL"));
    }
    if (a.FSKIPATTORNEY)
        return;
    gAttorney& t = a.GATTORNEY;
    f.text("Представитель заявителя");
    // Both name records use the same labels, so one helper serves them. The choice is made once,
    // while the window is built; changing t.LTYPE later does not rebind the fields.
    auto nameField = [&t](const char* label) {
        return t.LTYPE == 2 ? field(t.GNAMEFOREIGN, label) : field(t.GNAME, label);
    };
    f.entry("ФИО", nameField("SZLAST"));
    f.entry("", nameField("SZFIRST"));
    f.entry("", nameField("SZMIDDLE"));
    kit::Entry* birth = f.entry("Дата рождения", field(t, "SZBIRTHDATE"));
    if (kind_ == Kind::Edit) // written as the representative's BirthDate: yyyy-mm-dd
        birth->setCheck([](std::string_view v) { return checks::isoDate("Дата рождения", v); });
    f.entry("Основание полномочий представителя:", field(t, "SZAUTHORITY"));
    notary_fields::document(f, t.GPERSONDOCUMENT);
    gNotaryAddressRF& ad = t.GPERSONADDRESS.GADDRESSRF;
    // Outside editing the address is composed into one line of text, a snapshot that does not
    // follow later changes of the record.
    if (kind_ != Kind::Edit) {
        f.text("Адрес " + notary_fields::addressLine(ad));
        return;
    }
    // Separate address fields exist only for an address in Russia, kind 1; for another kind the
    // form ends here.
    if (t.GPERSONADDRESS.LTYPE != 1)
        return;
    f.entry("код региона:", field(ad, "SZREGIONCODE"))->setCheck([](std::string_view v) {
        return checks::digits("код региона", v, 2);
    });
    f.entry("регион:", field(ad, "SZREGION"));
    f.entry("Район:", field(ad, "SZDISTRICT"));
    f.entry("Город:", field(ad, "SZCITY"));
    f.entry("н\\п:", field(ad, "SZLOCALITY"))->setToolTip(qs("Населенный пункт (село, поселок и т.д.)"));
    f.entry("Ул.", field(ad, "SZSTREET"))->setToolTip(qs("Улица (проспект, переулок и т.д"));
    f.entry("Дом", field(ad, "SZHOUSE"));
    f.entry("Корпус", field(ad, "SZBUILDING"));
    f.entry("Квартира", field(ad, "SZAPARTMENT"));
}

// Looked up afresh for each action and not kept, because the document's kind decides which form is
// meant.
gFormUZ1* NotificationWindow::lists() {
    return formLists(doc_.data());
}

void NotificationWindow::editProperty(std::size_t row) {
    gFormUZ1* f = lists();
    if (!f || !f->PQPERSONALPROPERTY) {
        message("", "В уведомлении нет списка имущества: откройте уведомление заново."
                    "||Подробности: pqPersonalProperty = null");
        return;
    }
    Queue<tqPersonalProperty>& q = *f->PQPERSONALPROPERTY;
    // The editor gets a copy, so leaving it without saving does not touch the queue. Row 0 finds
    // nothing and gives a blank record in mode 1, later added; an existing row 3 is copied, edited
    // in mode 2 and put back at 3.
    tqPersonalProperty r = q.get(row) ? q[row] : tqPersonalProperty{};
    if (propertyEditor(r, q.get(row) ? 2 : 1) != 1)
        return;
    // The summary is made on the copy before it is stored, so the queue and the refreshed list
    // receive the finished row.
    cNotarius::mPropertySummary(r);
    q.get(row) ? (void)q.put(row, r) : (void)q.add(r);
    property_->refresh();
}

// Follows the same copy, edit and store steps as editProperty(), with the pledgor's own summary,
// but returns silently when the list is missing.
void NotificationWindow::editPledgor(std::size_t row) {
    gFormUZ1* f = lists();
    if (!f || !f->PQPLEDGOR)
        return;
    Queue<tqParty>& q = *f->PQPLEDGOR;
    tqParty r = q.get(row) ? q[row] : tqParty{};
    if (pledgorEditor(r, q.get(row) ? 2 : 1) != 1)
        return;
    cNotarius::mPledgorSummary(r);
    q.get(row) ? (void)q.put(row, r) : (void)q.add(r);
    pledgors_->refresh();
}

void NotificationWindow::viewParty(bool pledgor, std::size_t row) {
    gFormUZ1* f = lists();
    if (!f)
        return;
    // One path serves both lists; a missing list or a position without a row opens nothing.
    const auto& q = pledgor ? f->PQPLEDGOR : f->PQPLEDGEE;
    if (!q || !q->get(row))
        return;
    PartyWindow::view((*q)[row], pledgor ? PartyWindow::Kind::ViewPledgor
                                         : PartyWindow::Kind::ViewPledgee, this);
}

// A refused field or a failed write leaves the window open with the entered data. Only a result of
// 1 from the writer closes it with 1, which editNotification() passes to its caller.
void NotificationWindow::save() {
    if (!storeAll())
        return;
    if (n_.mNotary2XML(doc_) == 1) {
        message("", "Сохранено в " + n_.SZPATHSAVE.str());
        closeWith(1);
    }
}

void NotificationWindow::loadCommonFields() {
    if (!askYesNo("Внимание!", "Загрузить данные?"))
        return;
    // The document is changed first and the screen after it: loadAll() brings the new values into
    // the fields, and the pledgee list is refreshed separately. That list is null if formTab() has
    // not run.
    cNotarius::mXML_DefHeader(doc_);
    n_.mLoadCommonFields(doc_.GPLEDGENOTIFICATIONTONOTARY, 1);
    loadAll();
    if (pledgees_)
        pledgees_->refresh();
}

// Replaces the property, pledgors and contract with those of a chosen contract. Both target queues
// are tested before anything is loaded, so a missing one stops the action while the document is
// still unchanged.
void NotificationWindow::chooseFromABS() {
    gFormUZ1* f = lists();
    if (!f || !f->PQPERSONALPROPERTY) {
        message("", "В уведомлении нет списка имущества: откройте уведомление заново."
                    "||Подробности: pqPersonalProperty = null");
        return;
    }
    if (!f->PQPLEDGOR) {
        message("", "В уведомлении нет списка залогодателей: откройте уведомление заново."
                    "||Подробности: pqPledgor = null");
        return;
    }
    // chosen and built below are references into this local queue, so everything needed from them
    // has to be copied before the method returns.
    Queue<tqABSContract> open;
    if (n_.mLoadOpenContracts(open) == 0) {
        message("", "В АБС нет открытых договоров залога.");
        return;
    }
    const std::size_t pos = contractChooser(open);
    // Position 0, the answer for no choice, finds no row and leaves the notification as it was.
    if (!open.get(pos))
        return;
    tqABSContract& chosen = open[pos];
    n_.mBuildOpenNotary(chosen);
    // The message does not end the action: whatever was built is still copied below.
    if (!chosen.SZERR.empty())
        message("", chosen.SZERR.str());
    gFormUZ1& built = chosen.GNOTARY.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
    // The queues are emptied in place and refilled row by row, which keeps the lists on screen
    // bound to them. Earlier rows are replaced, not merged: two typed rows and three built ones
    // leave three. If nothing was built for a list, it ends up empty.
    f->PQPERSONALPROPERTY->free();
    f->PQPLEDGOR->free();
    if (built.PQPERSONALPROPERTY)
        for (const tqPersonalProperty& r : *built.PQPERSONALPROPERTY)
            f->PQPERSONALPROPERTY->add(r);
    if (built.PQPLEDGOR)
        for (const tqParty& r : *built.PQPLEDGOR)
            f->PQPLEDGOR->add(r);
    // Only the contract is taken over besides the rows; the notary and the applicant stay as
    // entered.
    f->GPLEDGECONTRACT = built.GPLEDGECONTRACT;
    loadAll();
    property_->refresh();
    pledgors_->refresh();
}

void NotificationWindow::saveCommonFields() {
    if (!askYesNo("Внимание!", "Сохранить текущие данные?"))
        return;
    // The fields have to be stored first, so that the sample is made from what the screen shows.
    if (storeAll())
        n_.mSaveCommonFields(doc_.GPLEDGENOTIFICATIONTONOTARY);
}

// Kind 1 opens as a notification and kind 2 as a certificate. The result is 0 in each case, so it
// does not tell whether a window was opened.
int NotificationWindow::viewNotary(cNotarius& n, gNotary& doc, QWidget* parent) {
    if (doc.LTYPE == 1)
        NotificationWindow(n, doc, Kind::View, 2, parent).run();
    else if (doc.LTYPE == 2)
        NotificationWindow(n, doc, Kind::Certificate, 2, parent).run();
    else
        message("", "Документ этого вида не открывается: открываются уведомление о залоге и "
                    "свидетельство о регистрации уведомления.||Подробности: "
                    "неизвестный pgNotary.lType " + std::to_string(doc.LTYPE));
    return 0;
}

int NotificationWindow::editNotification(cNotarius& n, gNotary& doc, int mode, QWidget* parent) {
    // run() is modal, so the temporary window lives until it is closed. Any result other than 1 is
    // reported as 0.
    return NotificationWindow(n, doc, Kind::Edit, mode, parent).run() == 1 ? 1 : 0;
}

} // namespace tq
