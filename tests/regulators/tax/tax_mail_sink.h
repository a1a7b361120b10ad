// The tax module's notification mails as a mail reader receives them: an SMTP sink on
// 127.0.0.1, a mail account pointing at it, the modules assembled (the mail queue and its agent
// are the account messages module's), and the mails the agent sent read back by Python's email
// parser.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "net/peer_process.h"
#include "platform/codepage.h"
#include "regulators/modules.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"
#include "support/test_env.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tq::test {

class TaxMailSink {
public:
    TaxMailSink(cEXD& exd, const std::filesystem::path& dir) : exd_(exd), dir_(dir / "mail") {
        std::filesystem::create_directories(dir_);
        sink_ = std::make_unique<PeerProcess>(std::vector<std::string>{
            "/usr/bin/python3", sourceDir() + "/tests/net/peers/smtp_sink.py", "--dir",
            dir_.string(), "--limit", "120"});
        assembleModules(exd);
        handler_ = exd.modules().handler<modules::tax_accounts::cExdTaxAccountsHandler>();
        if (!handler_ || sink_->port() <= 0)
            return;
        modules::tax_accounts::ZN_EXD_eMailList acc;
        acc.SZFROM = "tq@bank.example";
        acc.SZSMTPSERVER = "127.0.0.1";
        acc.SZSMTPPORT = std::to_string(sink_->port());
        account_ = handler_->mail().mUpdate_eMailList(acc, 1);
        handler_->mail().mCheckLoad_eMailList(1);
    }
    bool ok() const { return handler_ && account_ > 0; }
    // The form mails its notices to ops@example.org through the sink's account.
    bool mailsFrom(int32_t formId) {
        char setting[32];
        std::snprintf(setting, sizeof setting, "%010d%05d", 1, int(account_));
        return exd_.journal().mPutAF(1, formId, std::string(setting) + "ops@example.org",
                                     "Ext_gEMail") == 0;
    }
    // Sends what is queued and reads what arrived: per mail its subject, a tab and its body
    // as HTML, one mail a line, in the program's code page.
    std::string delivered() {
        auto& agent = handler_->agent();
        agent.interval = std::chrono::milliseconds(200);
        agent.mStartMailAgent();
        agent.mStopWhenIdle();
        return utf8ToCp1251(python(utf8(u8R"(
import email, email.policy, os, sys
n = 1
while os.path.exists(os.path.join(sys.argv[1], '%d.eml' % n)):
    m = email.message_from_binary_file(open(os.path.join(sys.argv[1], '%d.eml' % n), 'rb'),
                                       policy=email.policy.default)
    part = m if not m.is_multipart() else next(m.iter_parts())
    body = part.get_content().replace('\r', '').replace('\n', '')
    print(m['subject'] + '\t' + body)
    n += 1
)"),
                                   {dir_.string()}));
    }

private:
    cEXD& exd_;
    std::filesystem::path dir_;
    std::unique_ptr<PeerProcess> sink_;
    modules::tax_accounts::cExdTaxAccountsHandler* handler_ = nullptr;
    int32_t account_ = 0;
};

} // namespace tq::test
