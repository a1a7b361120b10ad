// The notification windows: a new notification written by hand from the template's common
// fields, its property and pledgor rows, the view of notifications and certificates, and the
// template saved back from a shown notification.
#include "notary/ui/abs_pledge_choice_window.h"
#include "notary/ui/import_abs_window.h"
#include "notary/ui/notification_window.h"
#include "notary/ui/order_window.h"
#include "notary/ui/party_window.h"
#include "notary/ui/property_window.h"
#include "notary/ui/notary_fields.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui/entry.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/report_render.h"
#include "support/button_of.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

// Types into the entry bound to the field, as the operator does.
template <class T> void type(QWidget& w, T& rec, const char* label, const char* text) {
    const kit::FieldRef want = kit::field(rec, label);
    for (kit::Entry* e : w.findChildren<kit::Entry*>())
        if (e->ref().rec == want.rec && e->ref().index == want.index) {
            e->setText(qs(text));
            return;
        }
    ADD_FAILURE() << "no entry for " << label;
}

std::vector<std::string> visibleTabs(QTabWidget* t) {
    std::vector<std::string> r;
    for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i))
            r.push_back(fromQs(t->tabText(i)));
    return r;
}

// The text of a PDF (of one page when given), as the program's texts are held.
std::string pdfText(const std::string& pdf, int page = 0) {
    std::vector<std::string> argv{"pdftotext"};
    if (page)
        argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    argv.insert(argv.end(), {pdf, "-"});
    return utf8ToCp1251(test::run(argv).out);
}

struct Fixture {
    test::ScriptedUi ui;
    test::TempDir dir;
    cNotarius n;
    Fixture() {
        n.INIFILE = dir.str() + "/ZN_Notarius.ini";
        test::writeFile(n.INIFILE.str(),
                        "[Notarius]\r\nPledgee_RO_NameFull=АО Банк\r\nPledgee_RO_OGRN=1027700000008\r\n"
                        "NARO_NameFull=АО Банк\r\nNAA_RFIO_Last=Сидоров\r\nNAA_FIO_PA_RegionCode=77\r\n"
                        "Version=1.0\r\n");
        n.mInit();
        std::filesystem::create_directories(dir / "in");
        n.SZPATHSAVE = dir.str() + "/in/";
    }
};

// A new notification starts from the template; rows written in the row windows get their
// summaries, what is typed lands in the file "Сохранить" writes, and the file reads back whole.
TEST(NotaryNotificationWindow, ANewNotificationIsWrittenFromTheTemplateAndTheRows) {
    Fixture f;
    gNotary doc;
    NotificationWindow w(f.n, doc, NotificationWindow::Kind::Edit, 1);
    w.resize(900, 800);
    ASSERT_EQ(doc.LTYPE, 1);
    gFormUZ1& uz = doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
    ASSERT_TRUE(uz.PQPLEDGEE && uz.PQPLEDGEE->records() == 1);
    EXPECT_EQ((*uz.PQPLEDGEE)[1].SZNAME.str(), "АО Банк");
    EXPECT_EQ(uz.GNOTIFICATIONAPPLICANT.GATTORNEY.GNAME.SZLAST.str(), "Сидоров");
    EXPECT_EQ(visibleTabs(w.sheet()), std::vector<std::string>{"о возникновении залога"});

    int propertyMode = 0, pledgorMode = 0;
    w.propertyEditor = [&](tqPersonalProperty& r, int mode) {
        propertyMode = mode;
        r.LTYPE = 2;
        r.GVEHICLEPROPERTY.SZVIN = "XTA21099043456789";
        r.GVEHICLEPROPERTY.SZDESCRIPTION = "ВАЗ 21099";
        return 1;
    };
    w.pledgorEditor = [&](tqParty& r, int mode) {
        pledgorMode = mode;
        r.LTYPE = 2;
        r.GPRIVATEPERSON.LTYPE = 1;
        r.GPRIVATEPERSON.GNAME.SZLAST = "Петров";
        r.GPRIVATEPERSON.GPERSONADDRESS.LTYPE = 1;
        r.GPRIVATEPERSON.GPERSONADDRESS.GADDRESSRF.SZREGIONCODE = "71";
        return 1;
    };
    w.editProperty(0);
    w.editPledgor(0);
    EXPECT_EQ(propertyMode, 1);
    EXPECT_EQ(pledgorMode, 1);
    ASSERT_EQ(uz.PQPERSONALPROPERTY->records(), 1u);
    EXPECT_EQ((*uz.PQPERSONALPROPERTY)[1].SZTYPE.str(), "Транспортное средство");
    EXPECT_EQ((*uz.PQPLEDGOR)[1].SZDESCRIPTION.str(), "Физическое лицо");
    // Editing the chosen row replaces it (mode 2); a declined edit changes nothing.
    w.editProperty(1);
    EXPECT_EQ(propertyMode, 2);
    EXPECT_EQ(uz.PQPERSONALPROPERTY->records(), 1u);
    w.pledgorEditor = [](tqParty& r, int) {
        r.GPRIVATEPERSON.GNAME.SZLAST = "Другой";
        return 0;
    };
    w.editPledgor(1);
    EXPECT_EQ((*uz.PQPLEDGOR)[1].GPRIVATEPERSON.GNAME.SZLAST.str(), "Петров");

    type(w, doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONNOTARYADDRESS, "SZNOTARYNAME",
         "Иванову И.И.");
    type(w, doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONNOTARYADDRESS, "SZNOTARYID", "12345");
    type(w, uz.GPLEDGECONTRACT, "SZNUMBER", "К-15");
    type(w, uz.GPLEDGECONTRACT, "SZNAME", "Договор залога");
    type(w, uz.GPLEDGECONTRACT, "SZDATE", "2026-12-01");
    w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_edit.png"));
    // The property list holds the kind of each row without showing it.
    kit::ListView* properties = w.findChildren<kit::ListView*>().value(0);
    ASSERT_TRUE(properties);
    EXPECT_EQ(fromQs(properties->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString()), "lType");
    EXPECT_TRUE(properties->isColumnHidden(0));
    EXPECT_FALSE(properties->isColumnHidden(1));
    // The applicant's role is one of its two codes: another is refused and nothing is written.
    gNotificationApplicant& applicant = uz.GNOTIFICATIONAPPLICANT;
    const std::string role = applicant.SZROLE.str();
    type(w, applicant, "SZROLE", "3");
    f.ui.on("Какой стороной подается уведомление",
            "Какой стороной подается уведомление: допустимы коды: 1, 2. Введено \"3\"", BtnOk, 1);
    w.save();
    EXPECT_NE(w.result(), 1);
    EXPECT_EQ(applicant.SZROLE.str(), role);
    EXPECT_TRUE(std::filesystem::is_empty(f.dir / "in"));
    type(w, applicant, "SZROLE", role.c_str());
    // The dates written as the XML's dates are entered yyyy-mm-dd: another form is refused
    // (the file would not read back).
    auto refused = [&](auto& rec, const char* name, cstring<13>& value, const char* prompt) {
        const std::string kept = value.str();
        type(w, rec, name, "01.12.2026");
        f.ui.on(prompt, "Введено \"01.12.2026\"", BtnOk, 1);
        w.save();
        EXPECT_NE(w.result(), 1) << prompt;
        EXPECT_EQ(value.str(), kept) << prompt;
        type(w, rec, name, kept.c_str());
    };
    refused(uz.GPLEDGECONTRACT, "SZDATE", uz.GPLEDGECONTRACT.SZDATE, "Дата договора");
    refused(applicant.GATTORNEY, "SZBIRTHDATE", applicant.GATTORNEY.SZBIRTHDATE, "Дата рождения");
    f.ui.on("", "Сохранено в", BtnOk);
    w.save();
    EXPECT_EQ(w.result(), 1) << f.ui.transcript();

    EXPECT_EQ(cNotarius::mMakeFileName(doc), "Петров_К-15_aUZ1");
    gNotary back;
    f.n.mFile2gNotary(f.n.SZPATHSAVE.str() + cNotarius::mMakeFileName(doc) + ".xml", back);
    ASSERT_EQ(back.LTYPE, 1) << f.ui.transcript();
    const gFormUZ1& b = back.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
    EXPECT_EQ(back.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONNOTARYADDRESS.SZNOTARYNAME.str(),
              "Иванову И.И.");
    EXPECT_EQ(b.GPLEDGECONTRACT.SZNUMBER.str(), "К-15");
    ASSERT_TRUE(b.PQPERSONALPROPERTY && b.PQPERSONALPROPERTY->records() == 1);
    EXPECT_EQ((*b.PQPERSONALPROPERTY)[1].GVEHICLEPROPERTY.SZVIN.str(), "XTA21099043456789");
    ASSERT_TRUE(b.PQPLEDGOR && b.PQPLEDGOR->records() == 1);
    EXPECT_EQ((*b.PQPLEDGOR)[1].GPRIVATEPERSON.GNAME.SZLAST.str(), "Петров");

    // "Загрузить  общие поля" puts the bank back as the only pledgee.
    uz.PQPLEDGEE->free();
    f.ui.on("Внимание!", "Загрузить данные?", BtnYes);
    w.loadCommonFields();
    ASSERT_EQ(uz.PQPLEDGEE->records(), 1u);
    EXPECT_EQ((*uz.PQPLEDGEE)[1].SZNAME.str(), "АО Банк");
}

// The row windows: a new row of no kind becomes a vehicle or a Russian private person with an
// address in Russia; the check boxes change the kinds and show the matching tabs only.
TEST(NotaryNotificationWindow, TheRowWindowsSetTheKindsTheirCheckBoxesShow) {
    test::ScriptedUi ui;
    tqPersonalProperty p;
    p.SZID = "stale";
    PropertyWindow pw(p, 1);
    EXPECT_EQ(p.LTYPE, 2);
    EXPECT_EQ(p.SZID.str(), "");
    EXPECT_EQ(visibleTabs(pw.sheet()), std::vector<std::string>{"Транспортное средство"});
    pw.setVehicle(false);
    EXPECT_EQ(p.LTYPE, 1);
    EXPECT_EQ(visibleTabs(pw.sheet()), std::vector<std::string>{"Иное имущество"});
    pw.grab().save(QString::fromStdString(test::binaryDir() + "/notary_property.png"));

    tqParty r;
    PartyWindow w(r, PartyWindow::Kind::EditPledgor, 1);
    w.resize(700, 700);
    EXPECT_EQ(r.LTYPE, 2);
    EXPECT_EQ(r.GPRIVATEPERSON.LTYPE, 1);
    EXPECT_EQ(r.GPRIVATEPERSON.GPERSONADDRESS.LTYPE, 1);
    EXPECT_EQ(r.GORGANIZATION.LTYPE, 1);
    EXPECT_EQ(visibleTabs(w.sheet()), std::vector<std::string>{"Физическое лицо"});
    EXPECT_EQ(fromQs(w.nameTitle()->text()), "ФИО");
    w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_pledgor.png"));
    // The birth date is entered yyyy-mm-dd (the notification's BirthDate) or left blank.
    for (const char* wrong : {"15.01.1980", "1980-02-30"}) {
        type(w, r.GPRIVATEPERSON, "SZBIRTHDATE", wrong);
        ui.on("Дата рождения", std::string("Введено \"") + wrong + "\"", BtnOk, 1);
        w.save();
        EXPECT_NE(w.result(), 1) << wrong;
        EXPECT_EQ(r.GPRIVATEPERSON.SZBIRTHDATE.str(), "") << wrong;
    }
    type(w, r.GPRIVATEPERSON, "SZBIRTHDATE", "1980-01-15");
    w.setForeignPerson(true);
    EXPECT_EQ(fromQs(w.nameTitle()->text()), "ФИО иностранного гражданина");
    w.setAddressRF(false);
    EXPECT_EQ(r.GPRIVATEPERSON.GPERSONADDRESS.LTYPE, 2);
    EXPECT_EQ(visibleTabs(w.addressSheet()), std::vector<std::string>{"Иностранный адрес"});
    w.setPerson(false);
    w.setForeignOrganization(true);
    EXPECT_EQ(r.LTYPE, 1);
    EXPECT_EQ(r.GORGANIZATION.LTYPE, 2);
    EXPECT_EQ(visibleTabs(w.organizationSheet()),
              std::vector<std::string>{"Иностранное юридическое лицо"});
    type(w, r.GORGANIZATION.GFOREIGNORGANIZATION, "SZNAMEFULL", "Foreign Ltd");
    w.save();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(r.GORGANIZATION.GFOREIGNORGANIZATION.SZNAMEFULL.str(), "Foreign Ltd");
    w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_pledgor_org.png"));

    // A typed row keeps its values in mode 1; the view has no "Сохранить".
    tqParty typed;
    typed.LTYPE = 1;
    typed.GORGANIZATION.GRUSSIANORGANIZATION.SZINN = "7700000000";
    PartyWindow v(typed, PartyWindow::Kind::ViewPledgee, 1);
    EXPECT_EQ(typed.GORGANIZATION.GRUSSIANORGANIZATION.SZINN.str(), "7700000000");
    EXPECT_EQ(fromQs(v.windowTitle()), "Залогодержатель");
    EXPECT_EQ(test::buttonOf(v, "Сохранить"), nullptr);
}

// A Russian organisation's INN keeps its control digits and its region code two digits: a
// wrong one is refused with the rule and the row keeps what it had; a right one is saved.
TEST(NotaryNotificationWindow, APledgorsInnIsRefusedUnlessItsControlDigitsAgree) {
    test::ScriptedUi ui;
    tqParty r;
    r.LTYPE = 1;
    r.GORGANIZATION.LTYPE = 1;
    gRussianOrganization& ro = r.GORGANIZATION.GRUSSIANORGANIZATION;
    PartyWindow w(r, PartyWindow::Kind::EditPledgor, 1);
    type(w, ro, "SZNAMEFULL", "АО Ромашка");
    for (const char* wrong : {"7707083890", "770708389", "77070838Z3"}) {
        type(w, ro, "SZINN", wrong);
        ui.on("ИНН", std::string("Введено \"") + wrong + "\"", BtnOk, 1);
        w.save();
        EXPECT_NE(w.result(), 1) << wrong;
        EXPECT_EQ(ro.SZINN.str(), "") << wrong;
    }
    // The region of its address is a two-digit code.
    type(w, ro, "SZINN", "7707083893");
    type(w, ro.GADDRESSRF, "SZREGIONCODE", "7");
    ui.on("Код субъекта РФ", "Код субъекта РФ: код - 2 цифры. Введено \"7\"", BtnOk, 1);
    w.save();
    EXPECT_NE(w.result(), 1);
    EXPECT_EQ(ro.GADDRESSRF.SZREGIONCODE.str(), "");
    EXPECT_EQ(ui.boxes().size(), 4u) << ui.transcript();
    type(w, ro.GADDRESSRF, "SZREGIONCODE", "77");
    w.save();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(ro.SZINN.str(), "7707083893");
    EXPECT_EQ(ro.GADDRESSRF.SZREGIONCODE.str(), "77");
}

// The views show only the tab of the document's form; an unknown kind is only named; the
// common fields of a shown notification become the template the next new one starts from.
TEST(NotaryNotificationWindow, TheViewsShowTheFormAndSaveTheTemplate) {
    Fixture f;
    gNotary unknown;
    unknown.LTYPE = 7;
    f.ui.on("",
            "Документ этого вида не открывается: открываются уведомление о залоге и "
            "свидетельство о регистрации уведомления.||Подробности: неизвестный pgNotary.lType 7",
            BtnOk);
    EXPECT_EQ(NotificationWindow::viewNotary(f.n, unknown), 0);

    gNotary cert;
    cert.LTYPE = 2;
    auto& cd = cert.GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATEDATA;
    cd.SZNOTIFICATIONREFERENCENUMBER = "2026-001-000123-456";
    cd.GNOTIFICATIONDATA.LTYPE = 2;
    cd.GNOTIFICATIONDATA.GFORMUP1.SZCREATIONREFERENCENUMBER = "77";
    NotificationWindow c(f.n, cert, NotificationWindow::Kind::Certificate);
    c.resize(900, 700);
    EXPECT_EQ(fromQs(c.windowTitle()), "Свидетельство о регистрации уведомления");
    EXPECT_EQ(visibleTabs(c.sheet()), std::vector<std::string>{"о прекращении залога"});
    c.grab().save(QString::fromStdString(test::binaryDir() + "/notary_certificate.png"));

    gNotary ui1 = f.n.mNewNotary(3);
    ui1.LTYPE = 1;
    auto& pn = ui1.GPLEDGENOTIFICATIONTONOTARY;
    f.n.mLoadCommonFields(pn, 3);
    NotificationWindow v(f.n, ui1, NotificationWindow::Kind::View);
    v.resize(900, 800);
    EXPECT_EQ(visibleTabs(v.sheet()), std::vector<std::string>{"об изменении залога"});
    v.grab().save(QString::fromStdString(test::binaryDir() + "/notary_view.png"));

    type(v, pn.GNOTIFICATIONNOTARYADDRESS, "SZNOTARYNAME", "Нотариусу Н.Н.");
    type(v, pn.GNOTIFICATIONDATA.GFORMUI1.GNOTIFICATIONAPPLICANT.GORGANIZATION, "SZNAMEFULL",
         "ПАО Новый Банк");
    type(v, pn.GNOTIFICATIONDATA.GFORMUI1.GNOTIFICATIONAPPLICANT.GATTORNEY.GNAME, "SZLAST",
         "Кузнецов");
    // The template is written only once the operator agrees.
    f.ui.on("Внимание!", "Сохранить текущие данные?", BtnNo, 1);
    test::buttonOf(v, "Образец")->click();
    EXPECT_NE(f.n.mGetINI("NotaryName"), "Нотариусу Н.Н.");
    f.ui.on("Внимание!", "Сохранить текущие данные?", BtnYes, 1);
    test::buttonOf(v, "Образец")->click();
    EXPECT_EQ(f.n.mGetINI("NotaryName"), "Нотариусу Н.Н.");
    gNotary next;
    NotificationWindow e(f.n, next, NotificationWindow::Kind::Edit, 1);
    const auto& a = next.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.GNOTIFICATIONAPPLICANT;
    EXPECT_EQ(a.GORGANIZATION.SZNAMEFULL.str(), "ПАО Новый Банк");
    EXPECT_EQ(a.GATTORNEY.GNAME.SZLAST.str(), "Кузнецов");
    EXPECT_EQ(a.GATTORNEY.GPERSONADDRESS.GADDRESSRF.SZREGIONCODE.str(), "77");
}

// "Выбрать в АБС" puts the chosen open contract's property, pledgor and contract in place of what
// the notification held; a declined choice changes nothing, and a form without its lists says
// which one is missing.
TEST(NotaryNotificationWindow, ThePledgeChosenInTheCoreSystemFillsTheNotification) {
    Fixture f;
    test::writeFile(f.n.INIFILE.str(), test::readFile(f.n.INIFILE.str()) + "NotariusSample=1\r\n");
    gNotary doc;
    NotificationWindow w(f.n, doc, NotificationWindow::Kind::Edit, 1);
    gFormUZ1& uz = doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
    tqPersonalProperty old;
    old.LTYPE = 1;
    old.SZDESCRIPTION = "прежнее имущество";
    uz.PQPERSONALPROPERTY->add(old);
    uz.PQPLEDGOR->add(tqParty{});
    uz.GPLEDGECONTRACT.SZNUMBER = "прежний";

    std::size_t offered = 0;
    w.contractChooser = [&](Queue<tqABSContract>& open) {
        offered = open.records();
        return std::size_t{0};
    };
    w.chooseFromABS();
    EXPECT_EQ(offered, 1u);
    EXPECT_EQ(uz.PQPERSONALPROPERTY->records(), 1u);
    EXPECT_EQ(uz.GPLEDGECONTRACT.SZNUMBER.str(), "прежний");

    w.contractChooser = [](Queue<tqABSContract>& open) {
        AbsPledgeChoiceWindow choice(open);
        choice.resize(700, 240);
        choice.grab().save(QString::fromStdString(test::binaryDir() + "/notary_abs_choice.png"));
        EXPECT_EQ(choice.contracts()->current(), 1u);
        return choice.contracts()->current();
    };
    w.chooseFromABS();
    ASSERT_EQ(uz.PQPERSONALPROPERTY->records(), 1u) << f.ui.transcript();
    EXPECT_EQ((*uz.PQPERSONALPROPERTY)[1].SZID.str(), "XTA219070L0000001");
    ASSERT_EQ(uz.PQPLEDGOR->records(), 1u);
    EXPECT_EQ((*uz.PQPLEDGOR)[1].GPRIVATEPERSON.GNAME.SZLAST.str(), "Иванов");
    EXPECT_EQ(uz.GPLEDGECONTRACT.SZNUMBER.str(), "ЗЛ-0001");
    EXPECT_EQ(uz.GPLEDGECONTRACT.SZDATE.str(), "2026-01-15");
    // The pledgee and the applicant stay the bank's own.
    EXPECT_EQ((*uz.PQPLEDGEE)[1].SZNAME.str(), "АО Банк");

    gNotary bare;
    bare.LTYPE = 1;
    bare.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.LTYPE = 1;
    bare.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.PQPERSONALPROPERTY.emplace();
    NotificationWindow without(f.n, bare, NotificationWindow::Kind::Edit, 2);
    without.contractChooser = [](Queue<tqABSContract>&) -> std::size_t {
        ADD_FAILURE() << "no choice is offered without a pledgor list";
        return 0;
    };
    const std::string noPledgors =
        "В уведомлении нет списка залогодателей: откройте уведомление заново.||Подробности: "
        "pqPledgor = null";
    f.ui.on("", noPledgors, BtnOk);
    without.chooseFromABS();
    EXPECT_EQ(f.ui.boxes().back().text, noPledgors);
}

// The import window refuses to open without the folder to sign; opened, it marks and counts
// the contracts, F5 writes the current one into that folder, and an empty tab's "Импорт" says
// there is nothing marked.
TEST(NotaryImportAbsWindow, TheMarkedContractsAreWrittenIntoTheFolderToSign) {
    {
        test::ScriptedUi ui;
        test::TempDir dir;
        cNotarius n;
        n.INIFILE = dir.str() + "/ZN_Notarius.ini";
        // A folder cleared in the settings (a fresh one takes the default the window shows):
        // the box names the field as the window shows it.
        test::writeFile(n.INIFILE.str(), "[Notarius]\r\nNotariusSample=1\r\nNotariusPathIn=\r\n");
        ui.on("Импорт из АБС",
              "Не задана папка \"Искать файлы (*.xml) для подписи здесь:\" (окно нотариата, "
              "вкладка \"Настройки\")",
              BtnOk);
        EXPECT_FALSE(ImportAbsWindow::run(n));
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    }
    Fixture f;
    test::writeFile(f.n.INIFILE.str(), test::readFile(f.n.INIFILE.str()) + "NotariusSample=1\r\n"
                                       "NotariusPathIn=" + f.n.SZPATHSAVE.str() + "\r\n");
    f.n.SZPATHSAVE = f.dir.str() + "/in/";
    ImportAbsWindow w(f.n);
    w.resize(900, 400);
    w.refillOpen();
    ASSERT_EQ(w.openRows().records(), 1u) << f.ui.transcript();
    EXPECT_EQ(w.openCount(), 1);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_import_abs.png"));
    f.ui.on("", "Сохранено в", BtnOk);
    w.importOpenRow(1);
    EXPECT_TRUE(fs::exists(f.n.SZPATHSAVE.str() + w.openRows()[1].SZFN.str() + ".xml"))
        << f.ui.transcript();
    // Refilled, the contract is left out: its notification waits in the folder to sign.
    w.refillOpen();
    EXPECT_EQ(w.openRows().records(), 0u);
    ASSERT_EQ(w.log().records(), 1u);
    EXPECT_NE(w.log()[1].SZSTR.str().find(" уже есть: "), std::string::npos);
    f.ui.on("", "Нет отмеченных записей", BtnOk);
    w.refillClosed();
    w.importClosed();
    EXPECT_EQ(f.ui.boxes().back().text, "Нет отмеченных записей");
    // The closed contracts name the notifications the two numbers are of.
    const QList<kit::ListView*> lists = w.findChildren<kit::ListView*>();
    ASSERT_GE(lists.size(), 2);
    QStringList heads;
    for (int c = 0; c < lists[1]->model()->columnCount(); ++c)
        heads << lists[1]->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_TRUE(heads.contains(qs("Уведомление о залоге\nвозникновение"))) << heads.join(u'|').toStdString();
    EXPECT_TRUE(heads.contains(qs("Уведомление о залоге\nпрекращение")));
    w.findChild<QTabWidget*>()->setCurrentIndex(1);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_import_abs_closed.png"));
}

// The printout of a list of two notifications, each with its signature row: a page each, the
// parts of the document in Russian, the vehicle band of a single vehicle, the property table of
// several, and the signature check at the end of each page (read back from the PDF).
TEST(NotaryPrintout, EachDocumentPrintsOnItsPageWithItsSignatureCheck) {
    Fixture f;
    Queue<tqNotaryRow> list;
    for (int cars : {1, 3}) {
        auto doc = std::make_shared<gNotary>(f.n.mNewNotary(1));
        cNotarius::mFillSampleNotary(*doc);
        auto& uz = doc->GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
        for (int i = 1; i < cars; ++i)
            uz.PQPERSONALPROPERTY->add((*uz.PQPERSONALPROPERTY)[1]);
        (*uz.PQPLEDGOR)[1].LTYPE = 2;
        (*uz.PQPLEDGOR)[1].GPRIVATEPERSON.GNAME.SZLAST = "Петров";
        (*uz.PQPLEDGOR)[1].GPRIVATEPERSON.GPERSONADDRESS.LTYPE = 1;
        (*uz.PQPLEDGOR)[1].GPRIVATEPERSON.GPERSONADDRESS.GADDRESSRF.SZREGISTRATION = "true";
        tqNotaryRow d;
        d.SZFN = "doc" + std::to_string(cars) + ".xml";
        d.LICON = 1;
        d.LLEVEL = 1;
        d.GNOTARY = doc;
        list.add(d);
        tqNotaryRow s;
        s.LICON = 3;
        s.LLEVEL = 2;
        s.SZDESC = cars == 1 ? "Подпись верна" : "Подпись НЕ верна!";
        s.SZDESC2 = "Банк";
        list.add(s);
    }
    report::Report r;
    const int pages = f.n.mNotaryReport(r, list, 0);
    ASSERT_GE(pages, 2);
    const std::string pdf = f.dir.str() + "/print.pdf";
    ASSERT_TRUE(kit::savePdf(r, pdf));
    const std::string all = pdfText(pdf);
    const std::size_t second = all.find("doc3.xml");
    ASSERT_NE(second, std::string::npos) << all;
    EXPECT_EQ(all.find("Файл:"), std::string::npos) << all; // the file name stands alone
    const std::string first = all.substr(0, second), rest = all.substr(second);
    EXPECT_NE(first.find("Уведомление о возникновении залога"), std::string::npos) << first;
    EXPECT_NE(first.find("VIN: XTA21099043456789"), std::string::npos) << first;
    EXPECT_NE(first.find("Адрес адрес регистрации"), std::string::npos) << first;
    EXPECT_NE(first.find("Проверка подписи: Подпись верна"), std::string::npos) << first;
    EXPECT_EQ(first.find("Подпись НЕ верна!"), std::string::npos);
    EXPECT_EQ(rest.find("VIN:"), std::string::npos);
    EXPECT_NE(rest.find("Тр.средство"), std::string::npos) << rest;
    EXPECT_NE(rest.find("Проверка подписи: Подпись НЕ верна!"), std::string::npos) << rest;
    // The second document starts a page of its own.
    bool atTop = false;
    for (int page = 2; page <= pages; ++page) {
        const std::string text = pdfText(pdf, page);
        atTop = atTop || text.rfind("doc3.xml", 0) == 0;
    }
    EXPECT_TRUE(atTop);

    // One row: that document and its signature only.
    report::Report one;
    f.n.mNotaryReport(one, list, 3);
    ASSERT_TRUE(kit::savePdf(one, pdf));
    const std::string only = pdfText(pdf);
    EXPECT_EQ(only.find("doc1.xml"), std::string::npos);
    EXPECT_NE(only.find("Подпись НЕ верна!"), std::string::npos);
}

// The fee order: the head's post and name from "post|name", the sum in words, the payee's
// details and the purpose of a payment order; an expense order prints no payment details; a
// registration certificate gets no order.
TEST(NotaryPrintout, TheFeeOrderPrintsThePaymentOrTheExpense) {
    Fixture f;
    test::writeFile(f.n.INIFILE.str(), test::readFile(f.n.INIFILE.str()) +
                                           "PD_Boss_1=Председатель Правления|Петров П.П.\r\n"
                                           "PD_Boss_2=Без черты\r\nPD_User_1=Бухгалтер|Смирнова А.А.\r\n"
                                           "PD_BIC=044525225\r\nPD_BankName=АО Банк\r\n");
    gPDSettings s;
    f.n.mPDSettings(s, 0);
    EXPECT_EQ(s.SZSUM.str(), "600");
    EXPECT_EQ(s.SZRECEIVER.str(), "Федеральная нотариальная палата (ФНП)");
    {
        OrderWindow w(s);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_order.png"));
        // The order's date is a day of the calendar, written dd.mm.yyyy.
        kit::Entry* date = nullptr;
        for (kit::Entry* e : w.findChildren<kit::Entry*>())
            if (fromQs(e->text()) == notary_fields::dayText(today()))
                date = e;
        ASSERT_TRUE(date);
        date->setText(qs("31.02.2026"));
        f.ui.on("Дата", "Введено \"31.02.2026\"", BtnOk, 1);
        test::buttonOf(w, "Печать")->click();
        EXPECT_NE(w.result(), 1);
        date->setText(qs("17.12.2026"));
        test::buttonOf(w, "Печать")->click();
        EXPECT_EQ(w.result(), 1);
    }
    gNotary doc = f.n.mNewNotary(1);
    cNotarius::mFillSampleNotary(doc);
    tqOrderChoice c;
    c.head = s.SZABOSS[0].str();
    c.executor = s.SZAUSER[0].str();
    c.date = dateFromYmd(2026, 12, 17);
    c.uip = "UIP-1";
    report::Report r;
    ASSERT_EQ(f.n.mOrderReport(r, doc, s, c), 0);
    const std::string pdf = f.dir.str() + "/order.pdf";
    ASSERT_TRUE(kit::savePdf(r, pdf));
    const std::string t = pdfText(pdf);
    for (const char* want : {"АО Банк", "Председатель Правления", "_______________Петров П.П.",
                             "РАСПОРЯЖЕНИЕ", "№ договора 12/3", "Сумма 600 (", "БИК банка получателя 044525225",
                             "УИП UIP-1", "Регистрация уведомления о залоге (", "Бухгалтер Смирнова А.А."})
        EXPECT_NE(t.find(want), std::string::npos) << want << "\n" << t;

    c.expense = true;
    c.head = s.SZABOSS[1].str();
    report::Report e;
    ASSERT_EQ(f.n.mOrderReport(e, doc, s, c), 0);
    ASSERT_TRUE(kit::savePdf(e, pdf));
    const std::string x = pdfText(pdf);
    EXPECT_EQ(x.find("Без черты"), std::string::npos);
    EXPECT_EQ(x.find("БИК"), std::string::npos);
    EXPECT_NE(x.find("списать в расход Банка"), std::string::npos) << x;

    gNotary cert;
    cert.LTYPE = 2;
    f.ui.on("Распоряжение не напечатано", "В распоряжении печатается только сообщения от Банка", BtnOk);
    report::Report none;
    EXPECT_EQ(f.n.mOrderReport(none, cert, s, c), -1);

    // The head's name line holds 63 characters, its fifteen underscores included.
    c.expense = false;
    c.head = "Председатель|" + std::string(60, 'N');
    report::Report longName;
    ASSERT_EQ(f.n.mOrderReport(longName, doc, s, c), 0);
    ASSERT_TRUE(kit::savePdf(longName, pdf));
    const std::string l = pdfText(pdf);
    EXPECT_NE(l.find("_______________" + std::string(48, 'N')), std::string::npos) << l;
    EXPECT_EQ(l.find("_______________" + std::string(49, 'N')), std::string::npos) << l;

    // A form that is none of the three is named in a readable box: no order, no document.
    gNotary odd = doc;
    odd.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.LTYPE = 9;
    f.ui.on("", "Форма уведомления 9 не известна: распоряжение не печатается.||Подробности: 9",
            BtnOk, 1);
    report::Report oddOrder;
    EXPECT_EQ(f.n.mOrderReport(oddOrder, odd, s, c), -1);
    f.ui.on("", "Форма уведомления 9 не известна: документ в АБС не создается.||Подробности: 9",
            BtnOk, 1);
    tqFeeEntry entry;
    EXPECT_EQ(f.n.mExport2ABS(odd, c.date, false, entry), -1);
    // The printout says so too, and prints the document without its form part.
    Queue<tqNotaryRow> rows;
    tqNotaryRow row;
    row.SZFN = "odd.xml";
    row.GNOTARY = std::make_shared<gNotary>(odd);
    rows.add(row);
    f.ui.on("", "Форма уведомления 9 не известна: его сведения не печатаются.||Подробности: 9",
            BtnOk, 1);
    report::Report printout;
    EXPECT_EQ(f.n.mNotaryReport(printout, rows, 0), 1);
}

} // namespace
} // namespace tq
