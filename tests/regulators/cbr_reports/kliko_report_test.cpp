// The reporting program's report text: the identity keys read by the state machine, the
// requisites file, and the KFO report of the currency-control statements written in CP866
// (decoded by iconv), read back and checked.
#include "../../exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "regulators/cbr_reports/cexd_kliko.h"
#include "regulators/cbr_reports/kliko_report.h"

#include <gtest/gtest.h>

namespace tq::modules::cbr_reports {
namespace {

namespace sfs = std::filesystem;

// Feeds report texts to the key reader and names to the bank name filter, then has mPS_VBK_KFB
// build a KFO report from the fixture's bank fields and the volume files in the vbk folder. That
// call hands back DTMF, the volume list and the file name through its arguments, and the tests
// compare them with what is on disk. When the file already exists its keys decide: if they agree
// the file stays and its own DTMF comes back, if not the call fails.
TEST(KlikoKeys, TheIdentityFormAloneBeforeTheEndOfTheReportCounts) {
    // The wanted form EXD_UB sits among decoys: a DTMF in REKW before it, two DTMF lines inside
    // it, and an OKUD of LATE behind END_REPORT.
    const std::string text = "BEGIN_REPORT KUB 01.06.2026\r\n"
                             "BEGIN_FORM REKW FULL\r\n"
                             "\"DTMF\",\"11111111111111\"\r\n"
                             "END_FORM REKW 0\r\n"
                             "BEGIN_FORM EXD_UB FULL\r\n"
                             "\"OKUD\",\"0409000\"\r\n"
                             "\"RNKO\",\"1234/0002\"\r\n"
                             "\"DTMO\",\"20260601\"\r\n"
                             "\"DTMF\",\"20260601101010\"\r\n"
                             "\"DTMF\",\"20260601121212\"\r\n"
                             "END_FORM EXD_UB 8200\r\n"
                             "END_REPORT 16973\r\n"
                             "BEGIN_FORM EXD_X FULL\r\n"
                             "\"OKUD\",\"LATE\"\r\n"
                             "END_REPORT 5\r\n";
    KlikoKeys k;
    EXPECT_EQ(mKliko_GetKeys(text, k), 0);
    EXPECT_EQ(k.OKUD, "0409000");
    EXPECT_EQ(k.RNKO, "1234/0002");
    EXPECT_EQ(k.DTMO, "20260601");
    EXPECT_EQ(k.DTMF, "20260601121212"); // the later line, and never the one of REKW
    // 16973 stands on the first END_REPORT line. The 8200 of END_FORM and the 5 of the END_REPORT
    // that follows the finished report must not replace it.
    EXPECT_EQ(k.ctrlSum, 16973);
    // Without BEGIN_REPORT nothing is read; the previous values never carry over.
    EXPECT_EQ(mKliko_GetKeys(text.substr(text.find("\r\n") + 2), k), 0);
    // k still held the first call's values, so empty keys show that the call clears them. It
    // returned 0 here too, so a caller has to look at the keys to learn whether any were found.
    EXPECT_EQ(k.OKUD + k.RNKO + k.DTMO + k.DTMF, "");
    EXPECT_EQ(k.ctrlSum, 0);
}

TEST(KlikoBankName, QuotesBecomeBlanksAndRunsOfBlanksOne) {
    // A quote beside a blank makes a run of two, which shrinks to one, and the blanks at both ends
    // go altogether.
    EXPECT_EQ(klikoBankName("  ООО \"Банк\"  'Тест'  "), "ООО Банк Тест");
    // The name is cut to 127 characters, so 73 of these 200 are dropped.
    EXPECT_EQ(klikoBankName(std::string(200, 'Б')).size(), 127u);
}

struct Kfo : test::JournalFixture {
    cExdKliko* kliko = nullptr;
    sfs::path vbk;
    void SetUp() override {
        JournalFixture::SetUp();
        exd->SZBANKREGN = "1234";
        // The branch is padded to four digits where it is joined to the number: 1234 and 2 become
        // 1234_0002 in the file name and 1234/0002 in the report.
        exd->SZNUMFIL = "2";
        exd->SZBANKBIC = "044525999";
        // Both kinds of quote are in the name on purpose: left in, they would break the quoted
        // fields of the report, where it has to appear as АО Тест Банк.
        exd->SZBANKNAME = "АО \"Тест'Банк\"";
        kliko = test::installHandler<cExdKliko>(*exd, "kliko");
        vbk = dir / "vbk";
        sfs::create_directories(vbk);
    }
    // The closing slash is needed because the file name is appended directly, as in the path shown
    // by the boxes of the last test.
    std::string folder() const { return fs::fromPosix(vbk.string()) + "/"; }
};

TEST_F(Kfo, RequisitesFileIsCreatedWithItsDefaults) {
    gReq req;
    EXPECT_EQ(mReqIni(req, 1), 0);
    const std::string file = fs::fromPosix((dir / "data" / "TQ_req.ini").string());
    // The file did not have to be prepared: mReqIni itself writes the VBK section with its 15 keys
    // and fills req from it.
    EXPECT_EQ(ini::keys(file, "VBK").size(), 15u);
    EXPECT_EQ(ini::getString(file, "VBK", "BNK_ADRJ"), "Юридический адрес");
    EXPECT_EQ(req["EXE_VERS"], "1.38");
    // A value the operator filled is kept, cut to its field.
    ASSERT_TRUE(ini::putString(file, "VBK", "EXE_DATE", "01.01.2020 лишнее"));
    EXPECT_EQ(mReqIni(req, 1), 0);
    // The field takes 11 characters: the date uses 10 and the blank after it is the eleventh, so
    // the blank stays and only the word is lost.
    EXPECT_EQ(req["EXE_DATE"], "01.01.2020 ");
}

TEST_F(Kfo, ListsTheVolumesWritesTheReportInCp866AndReadsItsKeysBack) {
    // Only the first two names qualify. The third has five digits after the underscore instead of
    // six, the fourth carries another number than 12340002, and the last has no such pattern at
    // all.
    for (const char* n : {"VBK12340002_000001.a01", "KR_12340002_000002.a02",
                          "KR_12340002_00003.a01", "KR_99990002_000004.a01", "other.txt"})
        test::writeFile(vbk / n, "12345");
    const int32_t date = dateFromYmd(2026, 6, 30);
    std::string dtmf, name;
    Queue<tqFiles> files;
    ASSERT_TRUE(exd->mPS_VBK_KFB(folder(), date, dtmf, files, name)) << ui.transcript();
    EXPECT_EQ(name, "1234_0002_2026-06-30.KFB");
    ASSERT_EQ(files.records(), 2u);
    // The volumes come back in name order, KR before VBK, not in the order they were created
    // above; the lines of KFO_OP are numbered the same way.
    EXPECT_EQ(files[1].NAME.str(), "KR_12340002_000002.a02");
    EXPECT_EQ(files[2].NAME.str(), "VBK12340002_000001.a01");
    EXPECT_EQ(dtmf.size(), 14u);

    // An outside tool does the decoding, so a mistake in the program's own CP866 table cannot
    // cancel itself out. The text then goes back to CP1251 to be comparable with the literals
    // below.
    const std::string utf8 =
        test::run({"iconv", "-f", "CP866", "-t", "UTF-8", (vbk / name).string()}).out;
    const std::string text = utf8ToCp1251(utf8);
    // "BEGIN_REPORT KFO 30.06.2026 " is 28 characters long, so the moment of writing starts at
    // offset 28. It is copied from the text itself, which means the comparison below does not
    // check it.
    const std::string now = text.substr(28, 16); // today and the time of writing
    // The whole text is compared, so blanks count as well, such as the one after the value of
    // BNK_FILN. The DTMF line must hold the very value the call returned.
    EXPECT_EQ(text,
              "BEGIN_REPORT KFO 30.06.2026 " + now +
                  " 15.03.2018 1234/0002 ''АО Тест Банк'' \r\n"
                  "BEGIN_FORM REKW FULL\r\n"
                  "\"BNK_MNSNUM\",\"\"\r\n\"BNK_REGN\",\"1234\"\r\n\"BNK_N\",\"\"\r\n"
                  "\"BNK_FILN\",\"0002\" \r\n"
                  "\"BNK_BIK\",\"044525999\"\r\n\"BNK_NAME\",\"АО Тест Банк\"\r\n"
                  "\"BNK_SNAME\",\"АО Тест Банк\"\r\n"
                  "\"BNK_ADRJ\",\"Юридический адрес\"\r\n\"BNK_ADRF\",\"Фактический адрес\"\r\n"
                  "\"BNK_OKPO\",\"12345678\"\r\n\"BNK_SOATO\",\"45\"\r\n\"BNK_TYPE\",\"B\"\r\n"
                  "\"BNK_STATE\",\"B\"\r\n\"BNK_RUKDLG\",\"BNK_RUKDLG\"\r\n"
                  "\"BNK_RUK_FIO\",\"BNK_RUK_FIO\"\r\n\"BNK_BUHDLG\",\"BNK_BUHDLG\"\r\n"
                  "\"BNK_BUH_FIO\",\"BNK_BUH_FIO\"\r\n\"REP_OI_DOLG\",\"REP_OI_DOLG\"\r\n"
                  "\"REP_OI_FIO\",\"REP_OI_FIO\"\r\n\"REP_OI_PHONE\",\"REP_OI_PHONE\"\r\n"
                  "\"EXE_DATE\",\"15.03.2018\"\r\n\"EXE_VERS\",\"1.38\"\r\n"
                  "END_FORM REKW 0\r\n"
                  "BEGIN_FORM KFO_OP FULL\r\n"
                  "\"1\",\"KR_12340002_000002.a02\",\"a02\",\"5\",\"\"\r\n"
                  "\"2\",\"VBK12340002_000001.a01\",\"a01\",\"5\",\"\"\r\n"
                  "END_FORM KFO_OP 0\r\n"
                  "BEGIN_FORM EXD_FO FULL\r\n"
                  "\"OKUD\",\"PSVBK\"\r\n\"OKATO\",\"45\"\r\n\"OKPO\",\"12345678\"\r\n"
                  "\"RNKO\",\"1234/0002\"\r\n\"BIKKO\",\"044525999\"\r\n"
                  "\"DTMO\",\"20260630\"\r\n\"DTME\",\"20260630\"\r\n"
                  "\"DTMF\",\"" +
                  dtmf +
                  "\"\r\n"
                  "END_FORM EXD_FO 0\r\n"
                  "BEGIN_FORM KFO_PROT FULL\r\nEND_FORM KFO_PROT 0\r\nEND_REPORT 0\r\n");
    // A second call keeps the file and answers its keys.
    const std::string before = test::readFile(vbk / name);
    std::string dtmf2, name2;
    ASSERT_TRUE(exd->mPS_VBK_KFB(folder(), date, dtmf2, files, name2));
    // The key is read from the stored file; a newly made time would not match the report that is
    // already there.
    EXPECT_EQ(dtmf2, dtmf);
    EXPECT_EQ(test::readFile(vbk / name), before);
    // Finding the report already written is no error while its keys agree, so neither call shows a
    // box.
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST_F(Kfo, HeadOfficeNamesAndAnEmptyVolumeList) {
    exd->SZNUMFIL = "0";
    std::string dtmf, name;
    Queue<tqFiles> files;
    ASSERT_TRUE(exd->mPS_VBK_KFB(folder(), dateFromYmd(2026, 1, 31), dtmf, files, name));
    // Branch 0 is written in a different way in each place: 1234_0 in the file name, 1234/0000 in
    // the header, 0 in BNK_FILN, and the bare 1234 without a slash in RNKO.
    EXPECT_EQ(name, "1234_0_2026-01-31.KFB");
    const std::string text = cp866ToCp1251(test::readFile(vbk / name));
    EXPECT_NE(text.find(" 1234/0000 ''"), std::string::npos);
    EXPECT_NE(text.find("\"BNK_FILN\",\"0\" \r\n"), std::string::npos);
    EXPECT_NE(text.find("\"RNKO\",\"1234\"\r\n"), std::string::npos);
    // No volumes still makes a valid report: the form is opened and closed at once with no lines
    // between.
    EXPECT_NE(text.find("BEGIN_FORM KFO_OP FULL\r\nEND_FORM KFO_OP 0\r\n"), std::string::npos);
}

// A KFB file of another report is not rewritten; each mismatch is shown and the header is not
// made on it.
TEST_F(Kfo, AnExistingReportOfOtherKeysIsRefused) {
    // RNKO agrees with the fixture while OKUD and DTMO differ, so exactly two boxes are due.
    const std::string other =
        "BEGIN_REPORT KFO\r\nBEGIN_FORM EXD_FO FULL\r\n\"OKUD\",\"0409101\"\r\n"
        "\"RNKO\",\"1234/0002\"\r\n\"DTMO\",\"20250101\"\r\n"
        "END_FORM EXD_FO 0\r\nEND_REPORT 0\r\n";
    test::writeFile(vbk / "1234_0002_2026-06-30.KFB", other);
    const std::string file = folder() + "1234_0002_2026-06-30.KFB";
    ui.on("Отчет ВБК записан неверно",
          "Ключ OKUD в файле " + file +
              " не тот, что у этого отчета: заголовок отчета не создан.||Подробности: 0409101 "
              "!= PSVBK",
          BtnOk, 1);
    ui.on("Отчет ВБК записан неверно",
          "Ключ DTMO в файле " + file +
              " не тот, что у этого отчета: заголовок отчета не создан.||Подробности: 20250101 "
              "!= 20260630",
          BtnOk, 1);
    std::string dtmf, name;
    Queue<tqFiles> files;
    EXPECT_FALSE(exd->mPS_VBK_KFB(folder(), dateFromYmd(2026, 6, 30), dtmf, files, name));
    // The comparison does not stop at the first wrong key: one call reports both.
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    // The name is handed out only on success, so it stays empty here although the file exists.
    EXPECT_EQ(name, "");
    EXPECT_EQ(test::readFile(vbk / "1234_0002_2026-06-30.KFB"), other);
}

} // namespace
} // namespace tq::modules::cbr_reports
