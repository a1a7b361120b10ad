// The currency-violation report sent by the form run's step 42 with the Verba-OW stand-in: one
// archive in the outgoing folder whose members the arj tool lists, each decrypted with the
// recipient's key and carrying the bank's signature; the sending recorded; the files packed are
// those of the list the window's 308-P mode chooses.
#include "exchange/core/exd_journal.h"
#include "platform/codepage.h"
#include "regulators/cbr_reports/files_2828.h"
#include "regulators/form_tabs_fixture.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using test::FormTabsTest;

// A 308-P report of the bank 1234 for June 2026, control sum 12345.
constexpr const char* kReport308 = "UNB+НАРУШЕНИЯ+0001'\r\n"
                                   "ZGL+Сведения'\r\n"
                                   "DTM+0115.06.2026+0210:20:30+03150626+041'\r\n"
                                   "NAD+011234+02001+03044525000+04АО Банк'\r\n"
                                   "STA+01Иванов'\r\n"
                                   "UNH+12345'\r\n"
                                   "UNT+1'\r\nUNZ+1'\r\n";

TEST_F(FormTabsTest, TheViolationReportGoesOutAsOneArchiveOfSignedEncryptedMembers) {
    const int32_t date = dateFromYmd(2026, 6, 30);
    const std::string report = kReport308;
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

// Step 42 packs the list the window's 308-P mode chooses: the 308-P tab's files while the mode
// is 0 (as the window opens), the 2828-U tab's when it is 1 (set by step 41).
TEST_F(FormTabsTest, TheSendingStepPacksTheListTheModeChooses) {
    test::writeFile(dir / "req" / "R308.txt", kReport308);
    test::writeFile(dir / "files" / "VF308.txt", "файл 308-П");
    test::writeFile(dir / "files" / "ARH000001.arj", "архив 2828-У");
    auto fileRow = [&](const char* name) {
        tqFiles f;
        f.NAME = name;
        f.SZFULLNAME = win(dir / "files" / name);
        return f;
    };
    const struct {
        int32_t mode;
        const char* packed;
        const char* left;
    } cases[] = {{cExd2828Files::k308Mode308P, "VF308.txt", "ARH000001.arj"},
                 {cExd2828Files::k308Mode2828U, "ARH000001.arj", "VF308.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string out = "out" + std::to_string(c.mode);
        auto run = open(
            5,
            {step(1, win(dir / "req" / "R308.txt"), "mf1"), step(42, win(dir / out), "A308.rep")},
            dateFromYmd(2026, 6, 30));
        cExd2828Files& lists = run->part<cExd2828Files>();
        EXPECT_EQ(lists.L308MODE, cExd2828Files::k308Mode308P);
        lists.files308.add(fileRow("VF308.txt"));
        lists.files.add(fileRow("ARH000001.arj"));
        lists.L308MODE = c.mode;
        run->mRunSteps();
        ASSERT_FALSE(run->failed()) << shown(run->trace);
        const sfs::path sent = dir / out / "A308.rep";
        auto l = test::run({"arj", "l", sent.string()});
        ASSERT_EQ(l.exitCode, 0) << l.out;
        EXPECT_NE(l.out.find("R308.txt"), std::string::npos) << l.out;
        EXPECT_NE(l.out.find(c.packed), std::string::npos) << l.out;
        EXPECT_EQ(l.out.find(c.left), std::string::npos) << l.out;
        // The member decrypts to the listed file.
        const sfs::path x = dir / ("x" + std::to_string(c.mode));
        sfs::create_directories(x);
        ASSERT_EQ(test::run({"arj", "e", "-y", sent.string(), x.string() + "/"}).exitCode, 0);
        auto d = test::tqtool(
            {"verba-decrypt", (dir / "base").string(), "0002ABCDEF01", (x / c.packed).string()});
        ASSERT_EQ(d.exitCode, 0) << d.out << d.err;
        EXPECT_TRUE(
            test::readFile(x / c.packed).starts_with(test::readFile(dir / "files" / c.packed)));
    }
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
    EXPECT_EQ(run->part<cExd2828Files>().L308MODE, cExd2828Files::k308Mode2828U);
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
