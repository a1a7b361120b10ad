// The notification mails of the tax-accounts module: accounts and queue as the account window
// shows them, the per-form setting, a queued receipt notice, the agent's wake, the test mail
// and the export.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_queues.h"
#include "net/mail/mail_windows.h"
#include "platform/codepage.h"
#include "program_exchange.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"
#include "tool.h"

#include <cstdlib>
#include <functional>
#include <iostream>

namespace tqtool {
namespace {

using tq::modules::tax_accounts::cExdTaxAccountsHandler;

using MailCall = std::function<int(tq::cEXD&, cExdTaxAccountsHandler&, const Args&)>;

// Runs a mail subcommand: takes "--ini F" out of the arguments, makes the exchange object of
// that settings file and hands the module's handler and the other arguments to `call`.
Handler mailCommand(const std::string& name, MailCall call) {
    return [name, call](const Args& args) {
        Args a = args;
        std::string ini;
        for (std::size_t i = 0; i + 1 < a.size(); ++i)
            if (a[i] == "--ini") {
                ini = a[i + 1];
                a.erase(a.begin() + static_cast<long>(i), a.begin() + static_cast<long>(i) + 2);
                break;
            }
        if (ini.empty())
            return usageError(name);
        auto exd = programExchange(name, ini);
        if (!exd)
            return 2;
        exd->mInit();
        exd->mLoadSettings();
        auto* h = exd->modules().handler<cExdTaxAccountsHandler>();
        if (!h) {
            std::fprintf(stderr, "the tax-accounts module is not registered\n");
            return 1;
        }
        return call(*exd, *h, a);
    };
}

// mail-queue --ini F: the INI import when no account exists, then accounts and mails.
int mailQueue(tq::cEXD& exd, cExdTaxAccountsHandler& h, const Args& a) {
    auto& m = h.mail();
    std::vector<tq::modules::tax_accounts::ZN_EXD_eMailList> accounts;
    m.mLoad_eMailList(accounts);
    if (accounts.empty()) {
        m.mImportMailListFromIni();
        m.mLoad_eMailList(accounts);
    }
    m.mCheckLoad_eMailList(1);
    std::string out;
    for (const auto& x : accounts)
        out += "account\t" + std::to_string(x.ID) + "\t" + x.SZDESC.str() + "\t" + x.SZFROM.str() +
               "\t" + x.SZSMTPSERVER.str() + "\t" + x.SZSMTPPORT.str() + "\t" +
               std::to_string(x.FAUTH) + "\t" + x.SZLOGIN.str() + "\t" +
               (x.SZPASS.empty() ? "" : "********") + "\t" + x.SZPOP3SERVER.str() + "\t" +
               x.SZPOP3PORT.str() + "\n";
    std::vector<tq::modules::tax_accounts::tqEMail> mails;
    m.mLoad_eMailData(mails, 0);
    for (const auto& x : mails)
        out += "mail\t" + std::to_string(x.D.ID) + "\t" + x.D.SZKEY.str() + "\t" +
               std::to_string(x.D.LSTATUS) + "\t" + x.D.SZTO.str() + "\t" + x.D.SZSUBJECT.str() +
               "\t" + x.D.SZRESULT.str() + "\n";
    writeOut(out);
    return 0;
}

// mail-setting --ini F FORM FLAG ACCOUNT TO: the form's mail setting.
int mailSetting(tq::cEXD& exd, cExdTaxAccountsHandler& h, const Args& a) {
    if (a.size() != 4)
        return usageError("mail-setting");
    tq::modules::tax_accounts::gExt_eMail s;
    s.FLAG = std::atoi(a[1].c_str());
    s.ID_EMAILLIST = std::atoi(a[2].c_str());
    s.SZMAILTO = a[3];
    std::string text = tq::modules::tax_accounts::cEXD_eMail::mPut_eMailSetting(s);
    if (exd.journal().mPutAF(1, std::atoi(a[0].c_str()), text, "Ext_gEMail") != 0) {
        std::fprintf(stderr, "the setting was not stored\n");
        return 1;
    }
    return 0;
}

// mail-311p --ini F FORM SENT RECIPIENT ACCOUNT NAME FILE CODE DESCR < TEXT: the receipt
// notice the receipt run queues; prints the number of mails then queued.
int mail311p(tq::cEXD& exd, cExdTaxAccountsHandler& h, const Args& a) {
    if (a.size() != 8)
        return usageError("mail-311p");
    auto e = std::make_unique<tq::QKVT>();
    e->ID_LIST = std::atoi(a[0].c_str());
    e->ID_SENT = std::atoi(a[1].c_str());
    e->LSUBTYPE = std::atoi(a[2].c_str());
    e->SZACC = a[3];
    e->SZACCNAME = a[4];
    e->SZFILE2 = a[5];
    e->SZOKUD = a[6];
    e->SZDESCR = a[7];
    e->SZBUFF2 = readAll(stdin);
    if (h.mIntakeStep(tq::IntakeStep::Mail311P, e.get(), 0) != 0)
        return 1;
    std::vector<tq::modules::tax_accounts::tqEMail> mails;
    h.mail().mLoad_eMailData(mails, 0);
    std::cout << mails.size() << "\n";
    return 0;
}

// mail-agent --ini F [--test ID TO]: one wake of the agent (every queued mail sent), or the
// test mail of an account.
int mailAgent(tq::cEXD& exd, cExdTaxAccountsHandler& h, const Args& a) {
    if (!a.empty() && a[0] == "--test") {
        if (a.size() != 3)
            return usageError("mail-agent");
        // The answer on the output; the mail client's errors, which it shows the operator
        // itself, on standard error. Exit 1 when either says the mail did not go.
        struct Errors : tq::MailWindows {
            int count = 0;
            void mailErrorWindow(const tq::Queue<tq::ErrorReportRow>& rows) override {
                for (const auto& r : rows) {
                    ++count;
                    std::fprintf(stderr, "error: step %d code %d: %s\n", r.LINE, r.CODE,
                                 tq::cp1251ToUtf8(r.CODESTR.view()).c_str());
                }
            }
        } errors;
        tq::MailWindows* previous = tq::MailWindows::bind(&errors);
        int rc = h.mail().mSendTestMail(std::atoi(a[1].c_str()), a[2]);
        tq::MailWindows::bind(previous);
        std::cout << rc << "\n";
        if (rc != 0)
            std::fprintf(stderr, "the test mail was not sent: %d\n", rc);
        return rc == 0 && errors.count == 0 ? 0 : 1;
    }
    if (!a.empty())
        return usageError("mail-agent");
    if (const char* ms = std::getenv("TQ_MAIL_AGENT_INTERVAL_MS"))
        h.agent().interval = std::chrono::milliseconds(std::atoi(ms));
    h.agent().mStartMailAgent();
    h.agent().mStopWhenIdle();
    return 0;
}

// mail-export --ini F WHICH OUT: the account file (1) or the mail queue (2) as text.
int mailExport(tq::cEXD& exd, cExdTaxAccountsHandler& h, const Args& a) {
    if (a.size() != 2)
        return usageError("mail-export");
    return h.mail().mExportFile(std::atoi(a[0].c_str()), programPath(a[1])) == 0 ? 0 : 1;
}

Register mailQueueReg{"mail-queue", "mail-queue --ini F", mailCommand("mail-queue", mailQueue)};
Register mailSettingReg{"mail-setting", "mail-setting --ini F FORM FLAG ACCOUNT TO", mailCommand("mail-setting", mailSetting)};
Register mail311pReg{"mail-311p",
                     "mail-311p --ini F FORM SENT RECIPIENT ACCOUNT NAME FILE CODE DESCR < TEXT",
                     mailCommand("mail-311p", mail311p)};
Register mailAgentReg{"mail-agent", "mail-agent --ini F [--test ID TO]", mailCommand("mail-agent", mailAgent)};
Register mailExportReg{"mail-export", "mail-export --ini F WHICH OUT", mailCommand("mail-export", mailExport)};

} // namespace
} // namespace tqtool
