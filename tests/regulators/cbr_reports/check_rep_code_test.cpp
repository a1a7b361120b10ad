// "CheckRepCode": each form's report file and what its report line and keys say, shown in the
// window; the files copied for a test.
#include "../../exchange/core/journal_fixture.h"
#include "exchange/core/exd_journal.h"
#include "platform/fs.h"
#include "regulators/cbr_reports/check_rep_code.h"
#include "regulators/cbr_reports/ui/check_rep_code_window.h"

#include <QAbstractItemModel>
#include <gtest/gtest.h>

namespace tq::modules::cbr_reports {
namespace {

namespace sfs = std::filesystem;

TEST(CheckRepCode, ReadsTheReportLineAndKeys) {
    tqRepCode e;
    // The report line is split at spaces and counted from the form code: 0409101 is the code, 1234
    // field 1, 0 field 2, 20240301 field 3, X field 4 and Y field 5.
    cCheckRepCode::mReadReport(e, "0409101 1234 0 20240301 X Y Z\r\n"
                                  "BEGIN_FORM EXD_101 1\r\n"
                                  "\"OKUD\",\" 0409101 \"\r\n"
                                  "\"OKUD\",\"\"\r\n"
                                  "END_REPORT 12345\r\n");
    EXPECT_EQ(e.SZFC.str(), "0409101");
    EXPECT_EQ(e.SZFIELD_01.str(), "1234");
    EXPECT_EQ(e.SZFIELD_04.str(), "X");
    EXPECT_EQ(e.SZFIELD_05.str(), "Y");
    // The spaces inside the quotes of the first value are trimmed as well.
    EXPECT_EQ(e.SZOKUD.str(), "0409101"); // an empty value does not count
    EXPECT_EQ(e.SZKS.str(), "12345");
}

struct CheckRepCodeWindowTest : test::JournalFixture {};

TEST_F(CheckRepCodeWindowTest, ListsEachFormsFileAndCopiesThem) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    sfs::create_directories(dir / "rep");
    test::writeFile(dir / "rep" / "r101.txt",
                    "0409101 1234\r\n\"OKUD\",\"0409101\"\r\nEND_REPORT 77\r\n");
    // Both forms go into the journal, but just the first has a file on disk; the second covers a
    // form whose report is absent.
    for (const char* fn : {"rep/r101.txt", "rep/none.txt"}) {
        ZN_EXDList f;
        f.szName = "Форма";
        f.szNumForm = "101";
        f.szFN = fs::fromPosix((dir / fn).string());
        f.lType = 1;
        f.ID = exd->journal().addWithNewId(jfList, &f);
        ASSERT_GT(f.ID, 0);
    }
    cCheckRepCode c(*exd);
    CheckRepCodeWindow w(c);
    // Building the window reads nothing; the list fills on load().
    EXPECT_EQ(w.entries()->model()->rowCount(), 0);
    w.load();
    w.resize(1000, 300);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/check_rep_code.png"));
    ASSERT_EQ(w.entries()->model()->rowCount(), 2);
    // Entries count from 1, in the order the forms were added.
    EXPECT_EQ(c.Q[1].SZKS.str(), "77");
    EXPECT_EQ(c.Q[1].SZOKUD.str(), "0409101");
    // The form without a file still gets its row, with the report's values left empty.
    EXPECT_EQ(c.Q[2].SZFC.str(), "");
    // The result counts files copied, not forms: two forms, one existing file, so 1. The target
    // folder is not made by the test beforehand.
    EXPECT_EQ(c.mCopyAll(fs::fromPosix((dir / "repCB").string())), 1);
    EXPECT_TRUE(sfs::exists(dir / "repCB" / "r101.txt"));
}

} // namespace
} // namespace tq::modules::cbr_reports
