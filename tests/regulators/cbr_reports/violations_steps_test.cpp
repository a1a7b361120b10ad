// The currency-violation report sent by the form run's step 42 with the Verba-OW stand-in: one
// archive in the outgoing folder whose members the arj tool lists, each decrypted with the
// recipient's key and carrying the bank's signature; the sending recorded.
#include "exchange/core/exd_journal.h"
#include "platform/codepage.h"
#include "regulators/form_tabs_fixture.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using test::FormTabsTest;

TEST_F(FormTabsTest, TheViolationReportGoesOutAsOneArchiveOfSignedEncryptedMembers) {
    const int32_t date = dateFromYmd(2026, 6, 30);
    const std::string report = "UNB+НАРУШЕНИЯ+0001'\r\n"
                               "ZGL+Сведения'\r\n"
                               "DTM+0115.06.2026+0210:20:30+03150626+041'\r\n"
                               "NAD+011234+02001+03044525000+04АО Банк'\r\n"
                               "STA+01Иванов'\r\n"
                               "UNH+12345'\r\n"
                               "UNT+1'\r\nUNZ+1'\r\n";
    test::writeFile(dir / "req" / "R308.txt", report);
    auto run = open(
        5, {step(1, win(dir / "req" / "R308.txt"), "mf1"), step(42, win(dir / "send"), "A308.rep")},
        date);
    run->mRunSteps();
    const std::string trace = shown(run->trace);
    ASSERT_FALSE(run->failed()) << trace;
    const sfs::path sent = dir / "send" / "A308.rep";
    ASSERT_TRUE(sfs::exists(sent)) << trace;
    EXPECT_NE(trace.find(cp1251ToUtf8("308П Файл выложен на отправку ")), std::string::npos)
        << trace;
    auto l = test::run({"arj", "l", sent.string()});
    EXPECT_NE(l.out.find("R308.txt"), std::string::npos) << l.out;
    const sfs::path x = dir / "x";
    sfs::create_directories(x);
    ASSERT_EQ(test::run({"arj", "e", "-y", sent.string(), x.string() + "/"}).exitCode, 0);
    const sfs::path member = x / "R308.txt";
    EXPECT_NE(test::readFile(member), report) << "the report travels encrypted";
    auto d =
        test::tqtool({"verba-decrypt", (dir / "base").string(), "0002ABCDEF01", member.string()});
    ASSERT_EQ(d.exitCode, 0) << d.out << d.err;
    EXPECT_TRUE(test::readFile(member).starts_with(report));
    auto c = test::tqtool({"verba-check", (dir / "base").string(), member.string()});
    EXPECT_EQ(c.exitCode, 0) << c.out << c.err;
    Queue<ZN_EXDSent> all;
    exd->journal().mFill_qSent_OfForm(run->form.ID, all);
    ASSERT_EQ(all.records(), 1u);
    EXPECT_EQ(all[1].OKUD.str(), "308P");
    EXPECT_EQ(all[1].DTMO.str(), "20260701");
    EXPECT_EQ(all[1].lCtrlSum, 12345);
    EXPECT_TRUE(run->blocks.empty());
}

// Step 41: the month's ARH archives encrypted for the Bank of Russia, then signed, written into
// the start folder under their names; the run waits on the 2828-U tab.
TEST_F(FormTabsTest, TheMonthsArchivesAreResignedIntoTheStartFolder) {
    const std::string arh = "ARH archive bytes";
    test::writeFile(dir / "req" / "2026" / "06" / "ARH000001.arj", arh);
    test::writeFile(dir / "req" / "2026" / "06" / "other.arj", "not this one");
    ui.on("", "Зашифрован!|", BtnOk, 1);
    ui.on("", "Подписан!|", BtnOk, 1);
    ui.on("", "Сохранен ARH000001.arj", BtnOk, 1);
    auto run = open(16, {step(41, "")}, dateFromYmd(2026, 6, 30));
    EXPECT_EQ(run->mRunSteps(), cExdFormRun::State::Paused);
    EXPECT_EQ(run->shownTab, "2828-У Валютные нарушения");
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();
    const std::filesystem::path out = dir / "ARH000001.arj";
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(dir / "other.arj"));
    // Signed over the encrypted archive: the signature checks, then it decrypts to the archive.
    auto c = test::tqtool({"verba-check", (dir / "base").string(), out.string()});
    EXPECT_EQ(c.exitCode, 0) << c.out << c.err;
    // One signature block (11 bytes of trailer and 87 of signature) cut off, the rest decrypts.
    std::string bytes = test::readFile(out);
    ASSERT_GT(bytes.size(), 98u);
    bytes.resize(bytes.size() - 98);
    const std::filesystem::path enc = dir / "enc.bin";
    test::writeFile(enc, bytes);
    auto d = test::tqtool({"verba-decrypt", (dir / "base").string(), "0002ABCDEF01", enc.string()});
    ASSERT_EQ(d.exitCode, 0) << d.out << d.err;
    EXPECT_TRUE(test::readFile(enc).starts_with(arh));
}

} // namespace
} // namespace tq
