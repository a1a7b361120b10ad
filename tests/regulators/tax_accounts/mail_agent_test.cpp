// The mail agent in the program's own process: mails queued during a batch go out after it,
// in the order they were queued, and a mail whose account is gone stays queued.
#include "net/peer_process.h"
#include "regulators/form_tabs_fixture.h"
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

} // namespace
} // namespace tq
