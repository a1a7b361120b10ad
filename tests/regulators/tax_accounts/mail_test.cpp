// The notification mails: accounts imported from the legacy INI file with a sealed password,
// a 311-P receipt notice queued once and sent by the agent to a real SMTP server, the failed
// sending, the export, and the keys and settings the composers rely on.
#include "exchange/core/journal_fixture.h"
#include "net/peer_process.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "regulators/tax_accounts/exd_email.h"
#include "support/test_env.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using modules::tax_accounts::cEXD_eMail;
using modules::tax_accounts::gExt_eMail;
using modules::tax_accounts::mF311_GetKindText;
using test::PeerProcess;
using test::TempDir;

const std::string kPython = "/usr/bin/python3";
const std::string kPassword = "Pw_9f3e1c77";

class MailNotices : public ::testing::Test {
protected:
    void SetUp() override {
        sfs::create_directories(dir / "data");
        sfs::create_directories(dir / "mail");
        test::writeFile(dir / "TQ_EXD.ini", "[Global]\r\nOnlyUFEBS=0\r\n");
        sink = std::make_unique<PeerProcess>(std::vector<std::string>{
            kPython, test::sourceDir() + "/tests/net/peers/smtp_sink.py", "--dir",
            (dir / "mail").string(), "--limit", "120"});
        port = sink->port();
        ASSERT_GT(port, 0);
    }
    void legacyIni(int smtpPort) {
        test::writeFile(dir / "data/TQ_eMail_365p.ini",
                        "[365P]\r\nFrom=tq@bank.example\r\nSMTPServer=127.0.0.1\r\nSMTPPort=" +
                            std::to_string(smtpPort) + "\r\nAuth=0\r\nPass=" + kPassword +
                            "\r\n");
    }
    test::RunResult tool(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin() + 1, {"--ini", (dir / "TQ_EXD.ini").string()});
        return test::tqtool(args, input);
    }
    // Every file under the folder that holds the bytes.
    std::vector<std::string> filesHolding(const std::string& bytes) {
        std::vector<std::string> found;
        for (auto& e : sfs::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file() &&
                test::readFile(e.path()).find(bytes) != std::string::npos)
                found.push_back(e.path().string());
        return found;
    }
    TempDir dir;
    std::unique_ptr<PeerProcess> sink;
    int port = 0;
};

TEST_F(MailNotices, ReceiptNoticeGoesOutOnceAsHtmlWithoutInjectedHeaders) {
    legacyIni(port);
    auto r = tool({"mail-queue"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "account\t1\ttq_exd\ttq@bank.example\t127.0.0.1\t" + std::to_string(port) +
                         "\t0\t\t********\t\t110\n");
    ASSERT_EQ(tool({"mail-setting", "5", "1", "1", "ops@example.org"}).exitCode, 0);

    const std::string name = test::utf8(u8"ООО <Ромашка>\r\nBcc: evil@example.org");
    const std::string xml = "<?xml version=\"1.0\"?><Файл><Документ Счет=\"1\"/></Файл>";
    for (int i = 0; i < 2; ++i) { // the same event twice: one mail
        r = tool({"mail-311p", "5", "7", "1", "40702810000000000001", name,
                  "SBC01234567890123456.xml", "1234", test::utf8(u8"Сообщение")},
                 xml);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "1\n");
    }
    r = test::tqtool({"mail-agent", "--ini", (dir / "TQ_EXD.ini").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(sfs::exists(dir / "mail/1.eml"));
    EXPECT_EQ(test::readFile(dir / "mail/1.env").substr(0, 32),
              "tq@bank.example\nops@example.org\n");

    std::string py = test::python(test::utf8(u8R"(
import email, email.policy, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
part = m if not m.is_multipart() else next(m.iter_parts())
body = part.get_payload(decode=True).decode(part.get_content_charset())
print(m['subject'])
print(part.get_content_type(), part.get_content_charset())
print('bcc' if m['bcc'] is not None else 'no bcc')
print('escaped' if '&lt;Ромашка&gt;' in body and '<Ромашка>' not in body else 'raw')
print('kind' if 'Открытие (первичное сообщение)' in body else 'no kind')
)"),
                                  {(dir / "mail/1.eml").string()});
    EXPECT_EQ(py, test::utf8(u8"311П ФНС 1234 40702810000000000001 ООО <Ромашка>Bcc: "
                             u8"evil@example.org\ntext/html windows-1251\nno bcc\nescaped\nkind\n"));

    r = tool({"mail-queue"});
    EXPECT_NE(r.out.find("\t2\tops@example.org\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\tОтправлено\n"), std::string::npos);
    // A second wake finds nothing to send.
    ASSERT_EQ(test::tqtool({"mail-agent", "--ini", (dir / "TQ_EXD.ini").string()}).exitCode, 0);
    EXPECT_FALSE(sfs::exists(dir / "mail/2.eml"));

    // The password is in no data file, no export, and no longer in the INI file; the key
    // lives in a file only its owner reads.
    ASSERT_EQ(tool({"mail-export", "1", (dir / "accounts.txt").string()}).exitCode, 0);
    EXPECT_NE(test::readFile(dir / "accounts.txt").find("\t********\t"), std::string::npos);
    EXPECT_TRUE(filesHolding(kPassword).empty()) << filesHolding(kPassword).front();
    struct stat st {};
    ASSERT_EQ(::stat((dir / "TQ_EXD.secrets").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MailNotices, FailedSendingIsMarkedAndNotTriedAgainAndTestMailReportsIt) {
    sink.reset(); // the port is closed now
    legacyIni(port);
    ASSERT_EQ(tool({"mail-queue"}).exitCode, 0);
    ASSERT_EQ(tool({"mail-setting", "5", "1", "1", "ops@example.org"}).exitCode, 0);
    ASSERT_EQ(tool({"mail-311p", "5", "8", "2", "40702810000000000002", "X", "SBC11234567890.xml",
                    "1", "D"},
                   "<a>1</a>")
                  .exitCode,
              0);
    ASSERT_EQ(test::tqtool({"mail-agent", "--ini", (dir / "TQ_EXD.ini").string()}).exitCode, 0);
    auto r = tool({"mail-queue"});
    EXPECT_NE(r.out.find("\t3\tops@example.org\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\tНе отправлено\n"), std::string::npos);
    // The test mail answers 0 once handed to the client, which reports the failure itself;
    // only an unknown account is -1.
    r = tool({"mail-agent", "--test", "1", "ops@example.org"});
    EXPECT_EQ(r.out, "0\n");
    EXPECT_NE(r.err.find("error: step"), std::string::npos) << r.err;
    EXPECT_NE(r.exitCode, 0);
    r = tool({"mail-agent", "--test", "9", "ops@example.org"});
    EXPECT_EQ(r.out, "-1\n");
    EXPECT_NE(r.exitCode, 0);
}

// A mail queue file that is not a data file is named in a Russian box, the file layer's text
// following on the details line, and the queue is not opened.
using MailFiles = test::JournalFixture;
TEST_F(MailFiles, AQueueFileThatCannotBeOpenedIsNamedInRussian) {
    cEXD_eMail mail(*exd);
    const std::string folder = exd->journal().mJournalFolder();
    ASSERT_TRUE(fs::createFolders(folder));
    const std::string path = folder + "px_EXD_eMailData.sqlite";
    ASSERT_TRUE(fs::writeAll(path, std::string(4096, 'z')));
    ui.on("Ошибка открытия почтового файла", "", BtnOk, 1);
    EXPECT_EQ(mail.mOpen_eMailData(), -1);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    const std::string head = "Почтовый файл " + path + " не открыт.||Подробности: Error # ";
    EXPECT_EQ(ui.boxes()[0].text.rfind(head, 0), 0u) << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find("|" + path + "|", head.size()), std::string::npos)
        << ui.transcript();
    EXPECT_EQ(test::readFile(fs::toPosix(path)), std::string(4096, 'z'));
}

// A mail record that is not in the queue file: the box says so in Russian and its details
// carry the file layer's own caption "Error" and text.
TEST_F(MailFiles, AMissingRecordIsShownWithTheFileLayersText) {
    cEXD_eMail mail(*exd);
    modules::tax_accounts::tqEMail rec;
    rec.D.ID = 999;
    ui.on("Ошибка чтения письма",
          "Письмо с ID = 999 не прочитано из очереди писем.||Подробности: "
          "Error|get(dbEXD_eMailData,emd:iID) ",
          BtnOk, 1);
    EXPECT_EQ(mail.mUpdate_eMailData(rec, 2), 0);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_TRUE(ui.boxes()[0].text.ends_with("|ID = 999")) << ui.transcript();
}

TEST(MailKeys, LongKeysStayDistinctAndSettingsDecode) {
    std::string a = "a:00000000007" + std::string(30, '1') + "_1";
    std::string b = "a:00000000007" + std::string(30, '1') + "_2";
    EXPECT_EQ(cEXD_eMail::mailKey(a).size(), 30u);
    EXPECT_NE(cEXD_eMail::mailKey(a), cEXD_eMail::mailKey(b));
    EXPECT_EQ(cEXD_eMail::mailKey("gf:00000000012"), "gf:00000000012");
    EXPECT_EQ(cEXD_eMail::cleanLine("a\r\nb\tc"), "abc");

    struct Case {
        const char* text;
        int flag, account;
        const char* to;
    } cases[] = {{"000000000100002a@x.ru,b@y.ru  ", 1, 2, "a@x.ru,b@y.ru"},
                 {"", 0, 0, ""},
                 {"0000000000", 0, 0, ""}};
    for (const Case& c : cases) {
        gExt_eMail s;
        cEXD_eMail::mParse_eMailSetting(c.text, s);
        EXPECT_EQ(s.FLAG, c.flag) << c.text;
        EXPECT_EQ(s.ID_EMAILLIST, c.account) << c.text;
        EXPECT_EQ(s.SZMAILTO.str(), c.to) << c.text;
    }
    gExt_eMail s;
    s.FLAG = 1;
    s.ID_EMAILLIST = 2;
    s.SZMAILTO = "a@x.ru";
    EXPECT_EQ(cEXD_eMail::mPut_eMailSetting(s), "000000000100002a@x.ru");

    EXPECT_EQ(mF311_GetKindText("SBC21xxxx"), "Закрытие (первичное сообщение)");
    EXPECT_EQ(mF311_GetKindText("SBC13"), "Изменение (откорректированное сообщение)");
    EXPECT_EQ(mF311_GetKindText("SBC9"), "");
}

} // namespace
} // namespace tq
