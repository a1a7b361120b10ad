// The mail agent in the program's own process: mails queued during a batch go out after it,
// in the order they were queued, and a mail whose account is gone stays queued.
#include "net/peer_process.h"
#include "regulators/form_tabs_fixture.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_queues.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using modules::tax_accounts::cExdTaxAccountsHandler;
using modules::tax_accounts::tqEMail;
using modules::tax_accounts::ZN_EXD_eMailList;
using test::FormTabsTest;

TEST_F(FormTabsTest, MailAgentSendsWhatAWakeDuringABatchQueued) {
    sfs::create_directories(dir / "mail");
    test::PeerProcess sink({"/usr/bin/python3", test::sourceDir() + "/tests/net/peers/smtp_sink.py",
                            "--dir", (dir / "mail").string(), "--limit", "120"});
    ASSERT_GT(sink.port(), 0);
    auto* h = exd->modules().handler<cExdTaxAccountsHandler>();
    ASSERT_NE(h, nullptr);
    auto& mail = h->mail();
    ZN_EXD_eMailList acc;
    acc.SZFROM = "tq@bank.example";
    acc.SZSMTPSERVER = "127.0.0.1";
    acc.SZSMTPPORT = std::to_string(sink.port());
    ASSERT_EQ(mail.mUpdate_eMailList(acc, 1), 1);
    mail.mCheckLoad_eMailList(1);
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
    agent.mStopWhenIdle();
    EXPECT_FALSE(agent.running());
    EXPECT_EQ(exd->EMAILTHREAD, 0);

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
    k->FTEST = 0;
    k->ID_LIST = 6;
    EXPECT_EQ(h->mIntakeStep(IntakeStep::MailCB, k.get(), 0), 0);
    std::vector<tqEMail> all;
    mail.mLoad_eMailData(all, 0);
    EXPECT_TRUE(all.empty());

    k->ID_LIST = 5;
    EXPECT_EQ(h->mIntakeStep(IntakeStep::MailCB, k.get(), 0), 0);
    EXPECT_EQ(h->mIntakeStep(IntakeStep::MailCB, k.get(), 0), 0); // the same event: no second
    mail.mLoad_eMailData(all, 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].D.SZKEY.str(), "a:00000000011");
    EXPECT_EQ(all[0].D.SZSUBJECT.str(), "Отчет ЦБ: Ф0409101 2019.05.01 принят");
    EXPECT_NE(all[0].SZBODY.find("<tr><td>РНКО:</td><td><b>0254</b></td></tr>"), std::string::npos);
    EXPECT_NE(all[0].SZBODY.find("<b>2019.05.02 10:30.15</b>"), std::string::npos);
    EXPECT_EQ(all[0].SZBODY.find("Контрольная сумма:"), std::string::npos);
    k->ID_SENT = 12;
    k->LCTRLSUM = 4711;
    EXPECT_EQ(h->mIntakeStep(IntakeStep::MailCB, k.get(), 0), 0);
    mail.mLoad_eMailData(all, 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[1].SZBODY.find("<tr><td>Контрольная сумма:</td><td><b>4711</b></td></tr>"),
              std::string::npos);
}

} // namespace
} // namespace tq
