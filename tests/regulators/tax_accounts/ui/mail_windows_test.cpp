// The mail files beside the journal and the module's windows, offscreen: the journal opens and
// closes the mail files and its export window exports them with the password masked, the main
// window's close stops the mail agent, the account list imports the legacy INI file into an
// empty file and never shows a password, the mail queue shows a day and deletes only through its
// record window, and the tax-office windows show and choose an office.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/journal_records.h"
#include "platform/codepage.h"
#include "platform/picture.h"
#include "regulators/tax_accounts/accounts_form.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"
#include "regulators/tax_accounts/tax_accounts_windows.h"
#include "regulators/tax_accounts/ui/f311_form_window.h"
#include "regulators/tax_accounts/ui/mail_account_edit_window.h"
#include "regulators/tax_accounts/ui/mail_accounts_window.h"
#include "regulators/tax_accounts/ui/mail_queue_window.h"
#include "regulators/tax_accounts/ui/mail_record_window.h"
#include "regulators/tax_accounts/ui/tax_office_list_window.h"
#include "regulators/tax_accounts/ui/tax_office_window.h"
#include "support/scripted_ui.h"
#include "support/when_modal.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tq::modules::tax_accounts {
void setupWindows();
}

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::tax_accounts;
using test::FormTabsTest;

const std::string kPassword = "Pw_5e1d0c42";

QPushButton* buttonOf(QWidget* w, const char* text) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text))
            return b;
    return nullptr;
}

using test::whenModal;

// Keeps a picture of the window for a look by eye.
void shoot(QWidget* w, const char* name) {
    QPixmap p = w->grab();
    EXPECT_FALSE(p.isNull());
    p.save(QString::fromStdString((sfs::temp_directory_path() / name).string()));
}

struct MailWindows : FormTabsTest {
    void SetUp() override {
        FormTabsTest::SetUp();
        setupWindows();
        h = exd->modules().handler<cExdTaxAccountsHandler>();
        ASSERT_NE(h, nullptr);
    }
    void legacyIni() {
        sfs::create_directories(sfs::path(exd->INIFILE.str()).parent_path() / "data");
        test::writeFile(sfs::path(exd->INIFILE.str()).parent_path() / "data/TQ_eMail_365p.ini",
                        "[365P]\r\nFrom=tq@bank.example\r\nSMTPServer=127.0.0.1\r\nSMTPPort=2525\r\n"
                        "Auth=1\r\nUser=ops\r\nPass=" +
                            kPassword + "\r\n");
    }
    tqEMail queued(const char* key, int32_t date) {
        tqEMail r;
        r.D.SZKEY = key;
        r.D.ID_EMAILLIST = 1;
        r.D.LSTATUS = 1;
        r.D.SZTO = "ops@example.org";
        r.D.SZSUBJECT = std::string("subject ") + key;
        r.SZBODY = "<HTML>body</HTML>";
        EXPECT_GT(h->mail().mAddOnce(r), 0);
        // The creation day as the composers would have stamped it on that day.
        std::vector<tqEMail> all;
        h->mail().mLoad_eMailData(all, 0);
        tqEMail last = all.back();
        last.D.LDATECREATE = date;
        last.D.LTIMECREATE = (13 * 3600 + 45 * 60 + 1) * 100 + 1; // 13:45:01
        EXPECT_NE(h->mail().mUpdate_eMailData(last, 2), 0);
        return last;
    }
    cExdTaxAccountsHandler* h = nullptr;
};

TEST_F(MailWindows, JournalCarriesTheMailFilesAndItsExportMasksThePassword) {
    const std::string folder = journalDir().string() + "/";
    exd->journal().mCloseFiles();
    sfs::remove(folder + "px_EXD_eMailList.sqlite");
    exd->journal().mOpenFiles();
    EXPECT_TRUE(sfs::exists(folder + "px_EXD_eMailList.sqlite"));
    EXPECT_TRUE(sfs::exists(folder + "px_EXD_eMailData.sqlite"));

    ZN_EXD_eMailList acc;
    acc.SZDESC = "main";
    acc.SZFROM = "tq@bank.example";
    acc.SZPASS = kPassword;
    ASSERT_EQ(h->mail().mUpdate_eMailList(acc, 1), 1);
    queued("k1", today());

    test::ScriptedUi ui;
    ui.on("", "Записей: 1", BtnOk);
    EXPECT_EQ(exd->mTps2Txt_Export("EXD_eMailList"), 0);
    EXPECT_EQ(exd->mTps2Txt_Export("EXD_eMailData"), 0);
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    const std::string list = test::readFile(folder + "px_EXD_eMailList.sqlite.txt");
    EXPECT_NE(list.find("\ttq@bank.example\t"), std::string::npos) << list;
    EXPECT_NE(list.find("\t********\t"), std::string::npos) << list;
    EXPECT_EQ(list.find(kPassword), std::string::npos);
    EXPECT_NE(test::readFile(folder + "px_EXD_eMailData.sqlite.txt").find("\tk1\t"),
              std::string::npos);

    // Closed with the journal, the files are reopened by the next operation that needs them.
    exd->journal().mCloseFiles();
    std::vector<ZN_EXD_eMailList> l;
    h->mail().mLoad_eMailList(l);
    EXPECT_EQ(l.size(), 1u);
}

// "Отправитель" of the form editor offers the mail servers of the account list, each by its ID.
TEST_F(MailWindows, TheFormEditorsSendersAreTheMailServers) {
    ZN_EXD_eMailList acc;
    acc.SZDESC = "Отдел";
    acc.SZFROM = "tq@bank.example";
    ASSERT_GT(h->mail().mUpdate_eMailList(acc, 1), 0);
    acc = ZN_EXD_eMailList{};
    acc.SZDESC = "Филиал";
    acc.SZFROM = "br@bank.example";
    ASSERT_GT(h->mail().mUpdate_eMailList(acc, 1), 0);
    std::vector<ZN_EXD_eMailList> servers;
    h->mail().mLoad_eMailList(servers);
    ASSERT_EQ(servers.size(), 2u);
    std::string rows;
    ExdActionContext c{*exd};
    c.answer = &rows;
    ASSERT_EQ(exd->modules().runAction(ExdWindow::FormEditor, "Отправители", c), 0);
    EXPECT_EQ(rows, std::to_string(servers[0].ID) + "\tОтдел  |  tq@bank.example\n" +
                        std::to_string(servers[1].ID) + "\tФилиал  |  br@bank.example\n");
}

TEST_F(MailWindows, MainWindowCloseStopsTheAgent) {
    ExdAction stop = exd->modules().action(ExdWindow::Main, "Выход");
    ASSERT_TRUE(bool(stop));
    h->agent().mStartMailAgent();
    EXPECT_TRUE(h->agent().running());
    stop(ExdActionContext{*exd});
    EXPECT_FALSE(h->agent().running());
    EXPECT_EQ(exd->EMAILTHREAD.load(), 0);
    // A later open starts a new agent.
    h->agent().mStartMailAgent();
    EXPECT_TRUE(h->agent().running());
    stop(ExdActionContext{*exd});
}

TEST_F(MailWindows, AccountListImportsTheIniIntoAnEmptyFileAndHidesThePassword) {
    {
        // No INI file: the list stays empty and the entries that need an account are off.
        MailAccountsWindow w(h->mail());
        w.show();
        EXPECT_EQ(w.accounts().records(), 0u);
        EXPECT_FALSE(buttonOf(&w, "Изменить")->isEnabled());
        EXPECT_FALSE(buttonOf(&w, "Удалить")->isEnabled());
        test::ScriptedUi ui;
        ui.on("", "Запись не выбрана", BtnOk);
        buttonOf(&w, "Изменить")->setEnabled(true);
        buttonOf(&w, "Изменить")->click();
        EXPECT_EQ(ui.boxes().size(), 1u);
    }
    legacyIni();
    MailAccountsWindow w(h->mail());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_EQ(w.accounts().records(), 1u);
    EXPECT_EQ(w.accounts()[1].SZDESC.str(), "tq_exd");
    EXPECT_TRUE(w.accounts()[1].SZPASS.empty());
    {
        // The columns stand under their groups: sender, SMTP, user check and POP3.
        QAbstractItemModel* m = w.list().model();
        const QString heads[] = {u"ID"_qs,          u"Отправитель\nОписание"_qs,
                                 u"Отправитель\neMail"_qs,     u"SMTP\nСервер"_qs,
                                 u"SMTP\nпорт"_qs, u"Проверка пользователя\nвключена"_qs,
                                 u"Проверка пользователя\nимя"_qs, u"POP3\nсервер"_qs,
                                 u"POP3\nпорт"_qs};
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), heads[c]) << c;
    }
    EXPECT_TRUE(buttonOf(&w, "Изменить")->isEnabled());
    shoot(&w, "tq_mail_accounts.png");

    // The edit window shows no password; a typed one is stored sealed, an empty one keeps it.
    w.list().select(1);
    whenModal<MailAccountEditWindow>([](MailAccountEditWindow* e) {
        auto* pass = e->findChild<QLineEdit*>(u"Password"_qs);
        ASSERT_NE(pass, nullptr);
        EXPECT_TRUE(pass->text().isEmpty());
        EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(e->windowTitle().endsWith(u"ZN_EXD_eMailList"_qs));
        shoot(e, "tq_mail_account_edit.png");
        pass->setText(u"New'Pw_77"_qs);
        for (QLineEdit* l : e->findChildren<QLineEdit*>())
            if (l->text() == u"tq_exd"_qs)
                l->setText(u"bank's"_qs);
        buttonOf(e, "OK")->click();
    });
    buttonOf(&w, "Изменить")->click();
    ASSERT_EQ(w.accounts().records(), 1u);
    EXPECT_EQ(w.accounts()[1].SZDESC.str(), "bank\"s");
    ZN_EXD_eMailList stored;
    h->mail().mCheckLoad_eMailList(1);
    ASSERT_TRUE(h->mail().mFindAccount(1, stored));
    EXPECT_TRUE(cEXD_eMail::isSealed(stored.SZPASS.view()));
    EXPECT_EQ(h->mail().openPassword(stored.SZPASS.view()), "New'Pw_77");

    // A copy of the current account keeps its password and gets the next ID.
    whenModal<MailAccountEditWindow>([](MailAccountEditWindow* e) {
        EXPECT_TRUE(e->windowTitle().startsWith(u"Новая Запись"_qs));
        buttonOf(e, "OK")->click();
    });
    w.list().select(1);
    w.list().setFocus();
    QTest::keyClick(&w.list(), Qt::Key_Insert); // an empty record
    ASSERT_EQ(w.accounts().records(), 2u);
    EXPECT_EQ(w.accounts()[2].ID, 2);
    EXPECT_TRUE(w.accounts()[2].SZFROM.empty());

    // Delete asks in its own window, every field off.
    w.list().select(2);
    whenModal<MailAccountEditWindow>([](MailAccountEditWindow* e) {
        EXPECT_TRUE(e->windowTitle().startsWith(u"Удаление Записи"_qs));
        for (QLineEdit* l : e->findChildren<QLineEdit*>())
            EXPECT_FALSE(l->isEnabled());
        buttonOf(e, "OK")->click();
    });
    buttonOf(&w, "Удалить")->click();
    EXPECT_EQ(w.accounts().records(), 1u);
    EXPECT_EQ(test::readFile(exd->INIFILE.str()).find(kPassword), std::string::npos);
}

TEST_F(MailWindows, MailQueueShowsADayAndDeletesThroughItsRecordWindow) {
    queued("today", today());
    queued("earlier", today() - 3);
    MailQueueWindow w(h->mail(), today());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_EQ(w.mails().records(), 1u);
    EXPECT_EQ(w.mails()[1].SZKEY.str(), "today");
    shoot(&w, "tq_mail_queue.png");
    {
        // The days and times of creation and sending stand under their groups, the times as
        // hh.mm.ss.
        QAbstractItemModel* m = w.list().model();
        EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), u"Создано\nДата"_qs);
        EXPECT_EQ(m->headerData(6, Qt::Horizontal).toString(), u"Создано\nВремя"_qs);
        EXPECT_EQ(m->headerData(8, Qt::Horizontal).toString(), u"Отправлено\nВремя"_qs);
        EXPECT_EQ(m->index(0, 6).data().toString(), u"13.45.01"_qs);
    }

    // Another day shows nothing; no day shows every mail, after "Обновить".
    w.dayEntry().setText(qs(dateText(today() - 10)));
    buttonOf(&w, "Обновить")->click();
    EXPECT_EQ(w.mails().records(), 0u);
    EXPECT_FALSE(buttonOf(&w, "Удалить")->isEnabled());
    w.dayEntry().setText(QString());
    buttonOf(&w, "Обновить")->click();
    ASSERT_EQ(w.mails().records(), 2u);

    // Inserting does nothing; a mail opened for a change is only shown.
    w.list().setFocus();
    QTest::keyClick(&w.list(), Qt::Key_Insert);
    EXPECT_EQ(w.mails().records(), 2u);
    {
        // Delete on the list asks in the record window; "Отказ" keeps the mail.
        w.list().select(2);
        whenModal<MailRecordWindow>([](MailRecordWindow* r) {
            EXPECT_TRUE(r->windowTitle().startsWith(u"Удаление Записи"_qs));
            buttonOf(r, "Отказ")->click();
        });
        QTest::keyClick(&w.list(), Qt::Key_Delete);
        EXPECT_EQ(w.mails().records(), 2u);
    }
    w.list().select(1);
    whenModal<MailRecordWindow>([](MailRecordWindow* r) {
        EXPECT_FALSE(buttonOf(r, "OK")->isVisible());
        EXPECT_EQ(r->findChild<QPlainTextEdit*>(u"Body"_qs)->toPlainText(),
                  u"<HTML>body</HTML>"_qs);
        shoot(r, "tq_mail_record.png");
    });
    buttonOf(&w, "Изменить")->click();
    EXPECT_EQ(w.mails().records(), 2u);

    whenModal<MailRecordWindow>([](MailRecordWindow* r) {
        EXPECT_TRUE(buttonOf(r, "OK")->isVisible());
        buttonOf(r, "OK")->click();
    });
    buttonOf(&w, "Удалить")->click();
    ASSERT_EQ(w.mails().records(), 1u);
    std::vector<tqEMail> left;
    h->mail().mLoad_eMailData(left, 0);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].D.SZKEY.str(), w.mails()[1].SZKEY.str());
}

TEST_F(MailWindows, TaxOfficeWindowsShowAndChooseAnOffice) {
    auto office = [](const char* kod, const char* name, const char* address) {
        tqNO n;
        n.KOD = kod;
        n.VID = "22";
        n.NAIMK = name;
        n.NAIM = name;
        n.ADRES = address;
        return n;
    };
    cTaxOffices& offices = h->taxOffices();
    offices.QNO.add(office("7701", "ИФНС 1", "Москва, ул. Первая, 1"));
    offices.QNO.add(office("7702", "ИФНС 2", "Москва, ул. Вторая, 2"));

    test::ScriptedUi ui;
    ui.on("Налоговая не найдена", "Налоговая не найдена. КОД = \"7709\"", BtnOk);
    EXPECT_EQ(h->mViewTaxOffice("7709"), -1);
    EXPECT_EQ(h->mViewTaxOffice("  "), -2);
    whenModal<TaxOfficeWindow>([](TaxOfficeWindow* t) {
        bool shown = false;
        for (QLineEdit* l : t->findChildren<QLineEdit*>())
            shown = shown || l->text() == qs("Москва, ул. Вторая, 2");
        EXPECT_TRUE(shown);
        shoot(t, "tq_tax_office.png");
    });
    EXPECT_EQ(h->mViewTaxOffice("7702"), 0);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    TaxOfficeListWindow l(offices.list());
    l.show();
    QApplication::setActiveWindow(&l);
    l.list().select(2);
    QTest::keyClick(&l, Qt::Key_F5);
    EXPECT_EQ(ui.clipboard(), "Москва, ул. Вторая, 2");
    shoot(&l, "tq_tax_office_list.png");
    QTest::keyClick(&l.list(), Qt::Key_Return);
    EXPECT_EQ(l.chosen(), 2u);

    whenModal<TaxOfficeListWindow>([](TaxOfficeListWindow* t) {
        t->list().select(1);
        QTest::keyClick(&t->list(), Qt::Key_Return);
    });
    tqNO chosen;
    ASSERT_TRUE(h->mTaxOfficeList(chosen));
    EXPECT_EQ(chosen.KOD.str(), "7701");
}

TEST_F(MailWindows, AccountFormWindowShowsGroupsAndFilesInATree) {
    const int32_t form = test::addAccountsForm(*this, "Счета");
    for (int n = 1; n <= 3; ++n)
        test::writeFile(dir / "req" / ("SBC01234567_123420240301_02540012000" + std::to_string(n) +
                                       "_277.xml"),
                        "<?xml version=\"1.0\"?><Файл><Документ/></Файл>");
    cF311FormModel model(*exd, *h, form, dateFromYmd(2024, 3, 1));
    ASSERT_TRUE(model.load());
    F311FormWindow w(*exd, model);
    w.show();
    ASSERT_EQ(w.rows().records(), 4u);
    EXPECT_EQ(w.rows()[1].LLEVEL, 1);
    EXPECT_EQ(w.rows()[1].SZACC.str(), "3");
    EXPECT_EQ(w.rows()[2].M.str(), "*");
    shoot(&w, "tq_f311_form.png");
    // The view of a message shows its text.
    whenModal<kit::Window>([](kit::Window* v) {
        auto* box = v->findChild<QPlainTextEdit*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->toPlainText().contains(u"<Документ/>"_qs));
    });
    w.viewText(2);
    // A file that appears is listed after "Обновить".
    test::writeFile(dir / "req/SBC01234567_123420240301_025400120009_277.xml", "<Файл/>");
    buttonOf(&w, "Обновить")->click();
    EXPECT_EQ(w.rows().records(), 5u);
}

// A port the mail would not read as one (it reads digits as a number: "25x" was port 0) is
// refused in the window, which stays open on what was typed and names the field; a right
// one is stored.
TEST_F(MailWindows, AccountEditRefusesAPortTheMailCannotUse) {
    ZN_EXD_eMailList rec;
    rec.SZDESC = "tq_exd";
    rec.SZSMTPPORT = "25";
    rec.SZPOP3PORT = "110";
    MailAccountEditWindow e(h->mail(), rec, MailBrowseWindow::Add);
    e.show();
    auto holding = [&e](const char* text) -> QLineEdit* {
        for (QLineEdit* l : e.findChildren<QLineEdit*>())
            if (l->text() == QString::fromUtf8(text))
                return l;
        return nullptr;
    };
    QLineEdit* smtp = holding("25");
    QLineEdit* pop3 = holding("110");
    ASSERT_TRUE(smtp && pop3);
    const struct {
        QLineEdit* line;
        const char* typed;
        const char* said;
    } wrong[] = {
        {smtp, "25x", "SMTPPort: порт - целое число от 1 до 65535"},
        {smtp, "0", "SMTPPort: порт"},
        {pop3, "70000", "POP3Port: порт - целое число от 1 до 65535"},
        {pop3, "-1", "POP3Port: порт"},
    };
    test::ScriptedUi ui;
    ui.allowAll();
    for (const auto& c : wrong) {
        const QString was = c.line->text();
        c.line->setText(QString::fromUtf8(c.typed));
        const std::size_t boxes = ui.boxes().size();
        e.ok();
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << c.typed;
        EXPECT_NE(ui.boxes().back().text.find(c.said), std::string::npos)
            << ui.boxes().back().text;
        EXPECT_TRUE(e.isVisible()) << c.typed;
        EXPECT_EQ(c.line->text(), QString::fromUtf8(c.typed));
        c.line->setText(was);
    }
    shoot(&e, "tq_mail_account_refused.png");
    smtp->setText(u"2525"_qs);
    const std::size_t boxes = ui.boxes().size();
    e.ok();
    EXPECT_EQ(ui.boxes().size(), boxes) << ui.transcript();
    EXPECT_EQ(e.result(), 1);
    EXPECT_EQ(e.record().SZSMTPPORT.str(), "2525");
}

} // namespace
} // namespace tq
