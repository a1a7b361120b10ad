// The mail agent in the program's own process: mails queued during a batch go out after it,
// in the order they were queued, and a mail whose account is gone stays queued.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_queues.h"
#include "net/peer_process.h"
#include "platform/codepage.h"
#include "regulators/form_tabs_fixture.h"
#include "regulators/tax/tax_intake_save.h"
#include "regulators/tax/tax_setting_keys.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

#include <atomic>
#include <thread>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using modules::tax_accounts::cExdTaxAccountsHandler;
using modules::tax_accounts::tqEMail;
using modules::tax_accounts::ZN_EXD_eMailList;
using test::FormTabsTest;

// The SMTP sink on 127.0.0.1 writing what it receives into `folder` (1.eml, 2.eml ...).
test::PeerProcess smtpSink(const sfs::path& folder) {
    return test::PeerProcess({"/usr/bin/python3",
                              test::sourceDir() + "/tests/net/peers/smtp_sink.py", "--dir",
                              folder.string(), "--limit", "120"});
}

// An account sending through the sink, loaded; its ID.
int32_t sinkAccount(modules::tax_accounts::cEXD_eMail& mail, int port) {
    ZN_EXD_eMailList acc;
    acc.SZFROM = "tq@bank.example";
    acc.SZSMTPSERVER = "127.0.0.1";
    acc.SZSMTPPORT = std::to_string(port);
    const int32_t id = mail.mUpdate_eMailList(acc, 1);
    mail.mCheckLoad_eMailList(1);
    return id;
}

TEST_F(FormTabsTest, MailAgentSendsWhatAWakeDuringABatchQueued) {
    sfs::create_directories(dir / "mail");
    test::PeerProcess sink = smtpSink(dir / "mail");
    ASSERT_GT(sink.port(), 0);
    auto* h = exd->modules().handler<cExdTaxAccountsHandler>();
    ASSERT_NE(h, nullptr);
    auto& mail = h->mail();
    ASSERT_EQ(sinkAccount(mail, sink.port()), 1);
    auto queue = [&](int n, int32_t account) {
        tqEMail r;
        r.D.SZKEY = "t:" + std::to_string(n);
        r.D.ID_EMAILLIST = account;
        r.D.LSTATUS = 1;
        r.D.SZTO = "ops@example.org";
        r.D.SZSUBJECT = "mail " + std::to_string(n);
        r.SZBODY = n % 2 ? "<HTML>html</HTML>" : "plain";
        ASSERT_GT(mail.mAddOnce(r), 0);
    };
    queue(1, 1);
    queue(2, 7); // no such account
    queue(3, 1);
    auto& agent = h->agent();
    agent.interval = std::chrono::milliseconds(300);
    agent.mStartMailAgent();
    queue(4, 1);
    queue(5, 1);
    agent.mStartMailAgent(); // a wake while the batch runs
    // The agent logs from its thread while this one reads the log, as the main window does.
    std::atomic<bool> stop{false};
    std::size_t blank = 0, reads = 0;
    std::thread reader([&] {
        while (!stop) {
            for (const tqLog& l : exd->logLines())
                blank += l.SZSTR.empty();
            ++reads;
        }
    });
    agent.mStopWhenIdle();
    stop = true;
    reader.join();
    EXPECT_EQ(blank, 0u);
    EXPECT_GT(reads, 0u);
    bool told = false;
    for (const tqLog& l : exd->logLines())
        told |= l.SZSTR.view().starts_with("Почтовый агент записей ");
    EXPECT_TRUE(told);
    EXPECT_FALSE(agent.running());
    EXPECT_EQ(exd->EMAILTHREAD.load(), 0);

    // The subjects and content types as a mail reader sees them, in the order they arrived.
    std::string subjects = test::python(test::utf8(u8R"(
import email, email.policy, os, sys
n = 1
while os.path.exists(os.path.join(sys.argv[1], '%d.eml' % n)):
    m = email.message_from_binary_file(open(os.path.join(sys.argv[1], '%d.eml' % n), 'rb'),
                                       policy=email.policy.default)
    part = m if not m.is_multipart() else next(m.iter_parts())
    print(m['subject'], part.get_content_type(), end=';')
    n += 1
)"),
                                        {(dir / "mail").string()});
    EXPECT_EQ(subjects, "mail 1 text/html;mail 3 text/html;mail 4 text/plain;mail 5 text/html;");
    std::vector<tqEMail> all;
    mail.mLoad_eMailData(all, 0);
    ASSERT_EQ(all.size(), 5u);
    for (const tqEMail& r : all)
        EXPECT_EQ(r.D.LSTATUS, r.D.ID_EMAILLIST == 7 ? 1 : 2) << r.D.SZSUBJECT.str();
}

// The Bank of Russia receipt notice: only for report receipts of a form that mails, never for
// a test receipt; the control sum row only when there is one; the bank's own number when the
// receipt names none; an account without a sender gets nothing queued.
TEST_F(FormTabsTest, ReportReceiptNoticeFollowsTheFormSetting) {
    auto* h = exd->modules().handler<cExdTaxAccountsHandler>();
    ASSERT_NE(h, nullptr);
    auto& mail = h->mail();
    exd->SZBANKREGN = "0254";
    ZN_EXD_eMailList acc;
    acc.SZFROM = "tq@bank.example";
    ASSERT_EQ(mail.mUpdate_eMailList(acc, 1), 1);
    ZN_EXD_eMailList silent; // no sender
    ASSERT_EQ(mail.mUpdate_eMailList(silent, 1), 2);
    mail.mCheckLoad_eMailList(1);
    ASSERT_EQ(exd->journal().mPutAF(1, 5, "000000000100001ops@example.org", "Ext_gEMail"), 0);
    ASSERT_EQ(exd->journal().mPutAF(1, 6, "000000000100002ops@example.org", "Ext_gEMail"), 0);

    auto k = std::make_unique<QKVT>();
    k->LTYPE = 1;
    k->ID_LIST = 5;
    k->ID_SENT = 11;
    k->SZDESCR = "Ф0409101";
    k->SZOKUD = "0409101";
    k->SZDTMO = "20190501";
    k->SZSTATUS = "принят";
    k->SZDTMR = "20190502103015";
    k->FTEST = 1;
    EXPECT_EQ(h->mIntakeStep(IntakeStep::MailCB, k.get(), 0), 0);
    std::vector<tqEMail> all;
    mail.mLoad_eMailData(all, 0);
    EXPECT_TRUE(all.empty());
    // The account names no sender: the notice is queued all the same (the agent sends it with
    // the mail file's default sender, or refuses it).
    k->FTEST = 0;
    k->ID_LIST = 6;
    k->ID_SENT = 10;
    EXPECT_EQ(h->mIntakeStep(IntakeStep::MailCB, k.get(), 0), 0);
    mail.mLoad_eMailData(all, 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].D.ID_EMAILLIST, 2);

    k->ID_LIST = 5;
    k->ID_SENT = 11;
    EXPECT_EQ(h->mIntakeStep(IntakeStep::MailCB, k.get(), 0), 0);
    EXPECT_EQ(h->mIntakeStep(IntakeStep::MailCB, k.get(), 0), 0); // the same event: no second
    mail.mLoad_eMailData(all, 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].D.SZKEY.str(), "a:00000000011");
    EXPECT_EQ(all[1].D.SZSUBJECT.str(), "Отчет ЦБ: Ф0409101 2019.05.01 принят");
    EXPECT_NE(all[1].SZBODY.find("<tr><td>РНКО:</td><td><b>0254</b></td></tr>"), std::string::npos);
    EXPECT_NE(all[1].SZBODY.find("<b>2019.05.02 10:30.15</b>"), std::string::npos);
    EXPECT_EQ(all[1].SZBODY.find("Контрольная сумма:"), std::string::npos);
    k->ID_SENT = 12;
    k->LCTRLSUM = 4711;
    EXPECT_EQ(h->mIntakeStep(IntakeStep::MailCB, k.get(), 0), 0);
    mail.mLoad_eMailData(all, 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(all[2].SZBODY.find("<tr><td>Контрольная сумма:</td><td><b>4711</b></td></tr>"),
              std::string::npos);
}

// A 365-P message saved by the receipt run is mailed once, through the SMTP sink: the subject
// names its kind, office and client, the body its rows and the text as the tax service wrote it
// (CP866, read back); a name of another kind or in lower case is not mailed.
TEST_F(FormTabsTest, SavedTaxMessageIsMailedOnce) {
    sfs::create_directories(dir / "mail");
    test::PeerProcess sink = smtpSink(dir / "mail");
    ASSERT_GT(sink.port(), 0);
    auto* h = exd->modules().handler<cExdTaxAccountsHandler>();
    ASSERT_NE(h, nullptr);
    auto& mail = h->mail();
    ASSERT_EQ(sinkAccount(mail, sink.port()), 1);
    const int32_t form = addForm(15, "365", "", {});
    ASSERT_EQ(exd->journal().mPutAF(1, form, "000000000100001ops@example.org", "Ext_gEMail"), 0);
    exd->moduleSettings.set(tax_keys::szFNS_365p_SavePath, win(dir / "arch") + "\\");
    auto dos = test::run({"iconv", "-f", "UTF-8", "-t", "CP866"},
                         test::utf8(u8"ТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nКодНО:7701\r\n"
                                    u8"НаимНП:ООО \"Ромашка\"\r\nСумВзыск:0\r\n"
                                    u8"Обстоят:<b>недоимка</b>\r\n"));
    ASSERT_EQ(dos.exitCode, 0);
    ExdReceiptLists lists;
    ExdIntake run(*exd, lists);
    auto save = [&](const char* name, int32_t day) {
        auto e = std::make_unique<QKVT>();
        e->LTYPE = 15;
        e->LSUBTYPE = 1;
        e->ID_LIST = form;
        e->SZFILE1 = name;
        e->SZBUFF1 = cp866ToCp1251(dos.out);
        e->SZOKUD = std::string("__P1770100000") + char('0' + day);
        e->SZDTMO = "2024013" + std::string(1, char('0' + day));
        e->SZRNKO = "1234";
        e->SZDESCR = "365-П";
        return modules::tax::RunOver_365p_First(run, *e);
    };
    EXPECT_EQ(save("RPO11234567_770120240131_000001", 1), 0);
    EXPECT_EQ(save("RPO11234567_770120240131_000001", 1), 0); // the same message: no second mail
    EXPECT_EQ(save("rpo11234567_770120240130_000002", 0), 0);
    std::vector<tqEMail> all;
    mail.mLoad_eMailData(all, 0);
    ASSERT_EQ(all.size(), 1u);
    auto& agent = h->agent();
    agent.mStartMailAgent();
    agent.mStopWhenIdle();
    const std::string read = test::python(test::utf8(u8R"(
import email, email.policy, os, sys
m = email.message_from_binary_file(open(os.path.join(sys.argv[1], '1.eml'), 'rb'),
                                   policy=email.policy.default)
part = m if not m.is_multipart() else next(m.iter_parts())
print(m['subject'], part.get_content(), sep='|', end='')
print('|', os.path.exists(os.path.join(sys.argv[1], '2.eml')), end='')
)"),
                                          {(dir / "mail").string()});
    EXPECT_NE(read.find(test::utf8(u8"440П Приостановление НО (7701) Ромашка|")), std::string::npos)
        << read;
    EXPECT_NE(read.find(test::utf8(u8"<tr><td>Сумма:</td><td><b>на всю</b></td></tr>")),
              std::string::npos);
    EXPECT_NE(read.find("&lt;b&gt;"), std::string::npos) << "received values are escaped";
    EXPECT_NE(read.find(test::utf8(u8"ТипИнф:РЕШЕНПРИОСТ<br>")), std::string::npos);
    EXPECT_TRUE(read.size() > 5 && read.substr(read.size() - 5) == "False");
}

// F5 of a 440-P form's sent list mails the 365-P message kept for the chosen record at once,
// through the section "365P" of the legacy mail file: plain text with its rows and the message,
// or the rows with the message attached; without a sender the file is named and nothing goes
// out, and a message of another kind is not mailed.
TEST_F(FormTabsTest, SentListMailsTheKeptTaxMessageThroughTheLegacyMailFile) {
    sfs::create_directories(dir / "mail");
    test::PeerProcess sink = smtpSink(dir / "mail");
    ASSERT_GT(sink.port(), 0);
    const int32_t form = addForm(15, "440", "", {});
    ZN_EXDSent s;
    s.ID_List = form;
    s.OKUD = "__R1770100001";
    const int32_t sent = exd->journal().mAdd_EXDSent_Rec(s);
    ASSERT_GT(sent, 0);
    ASSERT_GT(exd->journal().mSaveKVTFileInDB_Short(
                  sent, 6,
                  "ТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nКодНО:7701\r\nНаимНП:ООО \"Ромашка\"\r\n"
                  "КодОснов:1\r\nСумВзыск:1500.5\r\nОбстоят:недоимка\r\n",
                  "RPO11234567_770120240131_000001"),
              0);
    const sfs::path ini = dir / "data" / "TQ_eMail_365p.ini";
    sfs::create_directories(ini.parent_path());
    auto press = [&](int32_t id) {
        ExdActionContext c{*exd};
        c.formId = form;
        c.formType = 15;
        c.id = id;
        return exd->modules().runAction(ExdWindow::SentList, "EMail", c);
    };
    // No sender in the file: the file is named, nothing is sent.
    test::writeFile(ini, "[365P]\r\nSMTPServer=127.0.0.1\r\nSMTPPort=" +
                             std::to_string(sink.port()) + "\r\nRecipients=ops@example.org\r\n");
    ui.on("", "365P", BtnOk, 1);
    EXPECT_EQ(press(sent), 0);
    EXPECT_NE(ui.boxes().back().text.find("TQ_eMail_365p.ini|365P"), std::string::npos)
        << ui.transcript();
    ui.on("Отправка по почте", "Запись не выбрана", BtnOk, 1);
    EXPECT_EQ(press(0), 0);
    auto* h = exd->modules().handler<cExdTaxAccountsHandler>();
    ASSERT_NE(h, nullptr);
    const std::string head = "[365P]\r\nFrom=tq@bank.example\r\nAuth=0\r\nSMTPServer=127.0.0.1\r\n"
                             "SMTPPort=" + std::to_string(sink.port()) +
                             "\r\nRecipients=ops@example.org\r\n";
    test::writeFile(ini, head);
    EXPECT_EQ(press(sent), 0);
    test::writeFile(ini, head + "XMLasAttach=1\r\n");
    EXPECT_EQ(h->mail().mSendMail_365P(sent), 0);
    const std::string read = test::python(test::utf8(u8R"(
import email, email.policy, os, sys
for n in (1, 2):
    m = email.message_from_binary_file(open(os.path.join(sys.argv[1], '%d.eml' % n), 'rb'),
                                       policy=email.policy.default)
    body = m.get_body(preferencelist=('plain',)).get_content().replace('\r', '').replace('\n', '/')
    names = [p.get_filename() for p in m.iter_attachments()]
    print(m['subject'], m['to'], body, names, sep='|')
)"),
                                          {(dir / "mail").string()});
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> l;
        std::size_t at = 0;
        for (std::size_t nl; (nl = read.find('\n', at)) != std::string::npos; at = nl + 1)
            l.push_back(read.substr(at, nl - at));
        return l;
    }();
    ASSERT_EQ(lines.size(), 2u) << read;
    EXPECT_EQ(lines[0].substr(0, lines[0].find("|ID: ")),
              test::utf8(u8"Решение о приостановлении/7701/Ромашка|ops@example.org"))
        << lines[0];
    EXPECT_NE(lines[0].find("|ID: " + std::to_string(sent) +
                            test::utf8(u8"/Решение о приостановлении/Код налоговой:7701/"
                                       u8"Клиент:ООО \"Ромашка\"//Причина: ")),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(test::utf8(u8"Сумма: 1,500.50///Файл:RPO11234567_770120240131_000001"
                                       u8".txt/ТипИнф:РЕШЕНПРИОСТ/")),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("|[]"), std::string::npos) << "no attachment";
    EXPECT_NE(lines[1].find(test::utf8(u8"Клиент:ООО \"Ромашка\"//Причина: ")),
              std::string::npos)
        << lines[1];
    EXPECT_EQ(lines[1].find(test::utf8(u8"Файл:")), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("['RPO11234567_770120240131_000001.txt']"), std::string::npos)
        << lines[1];
    // A message of another kind is not mailed.
    const int32_t other = exd->journal().mAdd_EXDSent_Rec(s);
    ASSERT_GT(exd->journal().mSaveKVTFileInDB_Short(other, 6, "ТипИнф:ПНО\r\n", "PNO1_1"), 0);
    EXPECT_EQ(h->mail().mSendMail_365P(other), -2);
    EXPECT_FALSE(sfs::exists(dir / "mail" / "3.eml"));

    // Ctrl+E on a receipt of the main window queues its Bank of Russia notice and wakes the
    // agent, which sends it.
    ASSERT_EQ(sinkAccount(h->mail(), sink.port()), 1);
    const int32_t report = addForm(1, "ЦБ", "", {});
    ASSERT_EQ(exd->journal().mPutAF(1, report, "000000000100001ops@example.org", "Ext_gEMail"), 0);
    auto k = std::make_unique<QKVT>();
    k->LTYPE = 1;
    k->ID_LIST = report;
    k->ID_SENT = sent;
    k->SZDESCR = "Ф0409101";
    k->SZDTMO = "20190501";
    k->SZSTATUS = "принят";
    ExdActionContext c{*exd};
    c.receipt = k.get();
    h->agent().interval = std::chrono::milliseconds(200);
    EXPECT_EQ(exd->modules().runAction(ExdWindow::Main, "Уведомление", c), 0);
    h->agent().mStopWhenIdle();
    const std::string third = test::python(test::utf8(u8R"(
import email, email.policy, os, sys
m = email.message_from_binary_file(open(os.path.join(sys.argv[1], '3.eml'), 'rb'),
                                   policy=email.policy.default)
print(m['subject'], end='')
)"),
                                           {(dir / "mail").string()});
    EXPECT_EQ(third, test::utf8(u8"Отчет ЦБ: Ф0409101 2019.05.01 принят"));
}

// A Bank of Russia notice of an account that names no sender goes out with the mail file's
// default sender; with none there it is refused (status 3), never sent with an empty sender,
// and a notice that needs a sender is not queued.
TEST_F(FormTabsTest, AnAccountWithoutASenderUsesTheDefaultOrIsRefused) {
    sfs::create_directories(dir / "mail");
    test::PeerProcess sink = smtpSink(dir / "mail");
    ASSERT_GT(sink.port(), 0);
    auto* h = exd->modules().handler<cExdTaxAccountsHandler>();
    ASSERT_NE(h, nullptr);
    auto& mail = h->mail();
    ZN_EXD_eMailList acc;
    acc.SZDESC = "Без адреса";
    acc.SZSMTPSERVER = "127.0.0.1";
    acc.SZSMTPPORT = std::to_string(sink.port());
    ASSERT_EQ(mail.mUpdate_eMailList(acc, 1), 1);
    mail.mCheckLoad_eMailList(1);
    const int32_t form = addForm(1, "ЦБ", "", {});
    ASSERT_EQ(exd->journal().mPutAF(1, form, "000000000100001ops@example.org", "Ext_gEMail"), 0);
    auto k = std::make_unique<QKVT>();
    k->LTYPE = 1;
    k->ID_LIST = form;
    k->SZDESCR = "Ф0409101";
    k->SZDTMO = "20190501";
    k->SZSTATUS = "принят";
    auto& agent = h->agent();
    agent.interval = std::chrono::milliseconds(200);
    auto send = [&](int32_t sent) {
        k->ID_SENT = sent;
        EXPECT_EQ(mail.mAdd_CB(*k), 0);
        agent.mStartMailAgent();
        agent.mStopWhenIdle();
        std::vector<tqEMail> all;
        mail.mLoad_eMailData(all, 0);
        return all.empty() ? tqEMail{} : all.back();
    };
    // No sender anywhere: refused.
    tqEMail refused = send(1);
    EXPECT_EQ(refused.D.LSTATUS, 3);
    EXPECT_EQ(refused.D.SZRESULT.str(), "Не отправлено");
    EXPECT_FALSE(sfs::exists(dir / "mail" / "1.eml"));
    // A 550-P mail of the form needs a sender: nothing is queued.
    EXPECT_EQ(mail.mAdd_FSFM550P(form, "AFN_1.arj", "x"), 0);
    std::vector<tqEMail> all;
    mail.mLoad_eMailData(all, 0);
    EXPECT_EQ(all.size(), 1u);
    // The mail file's default sender.
    test::writeFile(dir / "data" / "TQ_eMail_365p.ini", "[365P]\r\nFrom=desk@bank.example\r\n");
    tqEMail sentMail = send(2);
    EXPECT_EQ(sentMail.D.LSTATUS, 2);
    const std::string from = test::python(test::utf8(u8R"(
import email, email.policy, os, sys
m = email.message_from_binary_file(open(os.path.join(sys.argv[1], '1.eml'), 'rb'),
                                   policy=email.policy.default)
print(m['from'], end='')
)"),
                                          {(dir / "mail").string()});
    EXPECT_EQ(from, "desk@bank.example");
}

} // namespace
} // namespace tq
