// The tab "Выбрать файл": a choose-file step lists the step's folder and takes its last file;
// a 115-FZ file is read by its kind (records loaded, or only counted) and gives the saved
// extension; an UCH_F2 text gives its founders and exact totals.
#include "engine_fixture.h"

#include "exchange/engine/form/file_select.h"
#include "formats/dbf.h"
#include "platform/text_trim.h"
#include "support/regulator_traits.h"

namespace tq {
namespace {

struct FileSelectTest : test::EngineFixture {
    // The steps and the selected file use the program's backslash form, so the folder is converted
    // and ends with a separator, ready for a mask or a name.
    std::string folder() const { return fs::fromPosix((dir / "in").string()) + "\\"; }
    // Writes a table of numbered rows; PRIM_1 repeats the row number, so a test can tell which
    // record it got back. A failed ASSERT here leaves just this helper, and the calling test goes
    // on.
    void dbf(const std::string& name, int rows) {
        Queue<tqDbfFz115> q;
        for (int i = 1; i <= rows; ++i) {
            tqDbfFz115 r;
            r.NUMB_P = std::to_string(i);
            r.VO = "01010";
            r.PRIM_1 = "платеж " + std::to_string(i);
            q.add(r);
        }
        ASSERT_EQ(cDBF().mQueue2DBF((dir / "in" / name).string(), q, cDBF::kLabelNames), 0);
    }
    void SetUp() override {
        test::EngineFixture::SetUp();
        std::filesystem::create_directories(dir / "in");
    }
};

// In "CB_a0xx.dbf" the fifth character is 0, which gives kind 1. The table covers letters in both
// cases, a character without a kind (z) and a name too short to have a fifth character; the last
// two give 0.
TEST(FileSelectKind, TheFifthCharacterGivesTheKind) {
    const std::pair<const char*, int32_t> cases[] = {
        {"CB_a0xx.dbf", 1}, {"CB_b1xx.dbf", 1}, {"CB_c5xx.dbf", 1}, {"CB_dAxx.dbf", 2},
        {"CB_eBxx.dbf", 2}, {"CB_fdxx.dbf", 3}, {"CB_gFxx.dbf", 3}, {"CB_hkxx.dbf", 4},
        {"CB_iMxx.dbf", 4}, {"CB_jzxx.dbf", 0}, {"CB_", 0}};
    for (auto [name, kind] : cases)
        EXPECT_EQ(cExdFileSelect::mFz115FileKind(name), kind) << name;
}

TEST_F(FileSelectTest, TheChooseStepTakesTheLastFileAndLoadsItsRecords) {
    test::RegulatorTraits traits(*exd);
    dbf("CB_a1zz.dbf", 1);
    // Fifth character 0 means kind 1, so the records are loaded. The row count differs from the
    // first file's, which shows which of the two was read.
    dbf("CB_b0x7.dbf", 3);
    int32_t id = addForm(4, "FZ115", "115", {step(15, folder() + "*.dbf"), step(35, "")});
    cExdFormRun run(*exd, id, 0);
    ASSERT_TRUE(run.mOpen());
    run.mRunSteps();
    // The run stops at the choose step and waits for the user, so the closing step 35 has not run
    // yet and the selection can be inspected.
    ASSERT_EQ(run.state(), cExdFormRun::State::Paused);
    const cExdFileSelect& s = run.fileSelect;
    ASSERT_EQ(s.QALLFILES.records(), 2u);
    EXPECT_EQ(s.current, 2u);
    EXPECT_TRUE(run.nextEnabled);
    EXPECT_EQ(exd->SZSELECTEDFILE.str(), folder() + "CB_b0x7.dbf");
    EXPECT_EQ(exd->LSELECTEDFILE, 1);
    EXPECT_EQ(s.LDBFREC, 3);
    ASSERT_EQ(s.QDBF.records(), 3u);
    // Queues are indexed from 1, so this is the last of three records. The text is trimmed on the
    // right before the comparison.
    EXPECT_EQ(trimRight(s.QDBF[3].PRIM_1.view()), "платеж 3");
    // The x matches the sixth character of CB_b0x7.dbf, just as CB_xaQ9.dbf gives ".Qdbf" in the
    // next test.
    EXPECT_EQ(exd->SZSAVEDEXT.str(), ".xdbf");
    EXPECT_EQ(s.title, "Выбран файл: " + folder() + "CB_b0x7.dbf");
}

TEST_F(FileSelectTest, AKindTwoFileIsCountedNotLoaded) {
    test::RegulatorTraits traits(*exd);
    dbf("CB_xaQ9.dbf", 4);
    // A recognisable earlier value shows that the selection really replaces the extension.
    exd->SZSAVEDEXT = ".old";
    cExdFileSelect s(*exd);
    s.setPaths({folder() + "*.dbf"});
    s.ListSelectFileFolder(0, 4);
    EXPECT_EQ(exd->LSELECTEDFILE, 2);
    EXPECT_EQ(s.LDBFREC, 4);
    EXPECT_TRUE(s.QDBF.empty());
    EXPECT_EQ(exd->SZSAVEDEXT.str(), ".Qdbf");
    // A kind the table does not know leaves the saved extension alone.
    std::filesystem::remove(dir / "in" / "CB_xaQ9.dbf");
    dbf("CB_xzQ9.dbf", 1);
    s.ListSelectFileFolder(0, 4);
    EXPECT_EQ(exd->LSELECTEDFILE, 0);
    EXPECT_EQ(exd->SZSAVEDEXT.str(), ".Qdbf");
}

// A mask that matches nothing does not fail the run: it still pauses at the step, with a
// placeholder text in place of a path.
TEST_F(FileSelectTest, AnEmptyFolderLeavesNothingSelectedAndNextOff) {
    test::RegulatorTraits traits(*exd);
    int32_t id = addForm(4, "FZ115", "115", {step(15, folder() + "*.dbf")});
    cExdFormRun run(*exd, id, 0);
    ASSERT_TRUE(run.mOpen());
    run.mRunSteps();
    ASSERT_EQ(run.state(), cExdFormRun::State::Paused);
    EXPECT_FALSE(run.nextEnabled);
    EXPECT_EQ(exd->SZSELECTEDFILE.str(), "Файл не выбран");
}

TEST_F(FileSelectTest, FoundersAndTheirTotals) {
    // Fields by number: 3 kind, 5 organisation, 11-13 name, 14-15 address, 18-21 document,
    // 22-25 shares, 27 date, 36 votes, 45 operation.
    auto line = [](const std::string& kind, const std::string& op, const std::string& pct,
                   const std::string& sum) {
        // The vector counts from 0, so field number n sits at f[n - 1]: the operation, field 45,
        // is f[44].
        std::vector<std::string> f(48, "");
        f[2] = kind;
        f[4] = "ООО Ромашка";
        f[10] = "Петров";
        f[11] = "Петр";
        f[12] = "Петрович";
        f[13] = "Москва";
        f[14] = "ул. Ленина 1";
        f[17] = "паспорт";
        f[18] = "4500";
        f[19] = "123456";
        f[20] = "01.01.2000";
        f[21] = pct;
        f[22] = sum;
        f[23] = pct;
        f[24] = sum;
        f[26] = "01.02.2020";
        f[35] = "0.3333";
        f[44] = op;
        std::string s = "\"";
        for (std::size_t i = 0; i < f.size(); ++i)
            s += f[i] + (i + 1 < f.size() ? "\",\"" : "\"");
        return s + "\r\n";
    };
    // The rows before BEGIN_FORM and after END_FORM look valid but must be ignored; their shares,
    // 999 and 99, would show up in the totals at once.
    std::string text = "BEGIN_REPORT\r\n" + line("1", "1", "0", "999") + "BEGIN_FORM UCH_F2 1\r\n" +
                       line("1", "1", "10.5", "1000000.10") + line("2", "", "20.25", "0.20") +
                       line("1", "3", "50", "5") + line("2", "7", "1", "1") +
                       "END_FORM UCH_F2\r\n" + line("1", "1", "99", "99");
    // The founders' file is read as code page 866, while the expected strings are in 1251.
    test::writeFile(dir / "in" / "UCH_F2.txt", cp1251ToCp866(text));
    // Operation 7 is unknown: it raises this one box, yet its row stays in the list as the fourth
    // record.
    ui.on("Неизвестная операция учредителя", "Подробности: 7", BtnOk, 1);
    cExdFileSelect s(*exd);
    s.setPaths({folder() + "UCH*.txt"});
    s.ListSelectFileFolder(0, 8);
    ASSERT_EQ(s.QUCH.records(), 4u);
    EXPECT_EQ(s.LUCHREC, 4);
    // A row of kind 1 is a person, named from fields 11-13; a row of kind 2 takes the
    // organisation's name and has no document.
    EXPECT_EQ(s.QUCH[1].SZNAME.str(), "Петров Петр Петрович");
    EXPECT_EQ(s.QUCH[1].SZOPER.str(), "Добавить");
    EXPECT_EQ(s.QUCH[1].SZADDRESS.str(), "Москва ул. Ленина 1");
    EXPECT_EQ(s.QUCH[1].SZDOC.str(), "паспорт 4500 123456 01.01.2000");
    EXPECT_EQ(s.QUCH[2].SZNAME.str(), "ООО Ромашка");
    EXPECT_EQ(s.QUCH[2].SZDOC.str(), "");
    EXPECT_EQ(s.QUCH[3].SZOPER.str(), "Удалить");
    // Deleted and unknown operations stay out of the totals.
    EXPECT_EQ(cExdFileSelect::total(s.totals[0], 2), "             30.75");
    EXPECT_EQ(cExdFileSelect::total(s.totals[1], 2), "        1000000.30");
    EXPECT_EQ(cExdFileSelect::total(s.totals[4], 4), "            0.6666");
    EXPECT_EQ(ui.boxes().size(), 1u);

    // With no BEGIN_FORM line the row belongs to no form. Listing again with the same object must
    // drop the earlier founders and reset the totals, not add to them.
    test::writeFile(dir / "in" / "UCH_F2.txt", line("1", "1", "5", "5"));
    s.ListSelectFileFolder(0, 8);
    EXPECT_TRUE(s.QUCH.empty());
    EXPECT_EQ(s.totals[0], 0);
}

} // namespace
} // namespace tq
