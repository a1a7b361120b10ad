// The journal through the test-support tool: separate processes share one journal folder, and
// every verb works on the journal the program lays out for the settings beside it.
#include "journal_fixture.h"

#include "exchange/core/exd_journal.h"
#include "platform/codepage.h"

#include <filesystem>

using namespace tq;

namespace {

namespace sfs = std::filesystem;

TEST(JournalTool, InitAddDumpAndRebuildAcrossProcesses) {
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
    auto add = test::tqtool(
        {"journal", "add-sent", dir.str(), "0409101", "1234", "20240101", "20240101120000", "5"});
    ASSERT_EQ(add.exitCode, 0) << add.err;
    EXPECT_EQ(add.out, "1\n");
    // The same report again gives the same record.
    EXPECT_EQ(test::tqtool({"journal", "add-sent", dir.str(), "0409101", "1234", "20240101",
                            "20240101120000", "5"})
                  .out,
              "1\n");
    auto dump = test::tqtool({"journal", "dump", dir.str(), "ZN_EXDSent"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("ID=1\tID_List=1\tlCtrlSum=5\tOKUD=0409101"), std::string::npos);
    EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 1);

    // An older-layout forms file is rebuilt by the next opening; the old one is kept. Without
    // settings the bank's numbers are the defaults ("0000", branch "000").
    ASSERT_EQ(test::tqtool({"journal", "make-v1", dir.str(), "px_EXDList"}).exitCode, 0);
    auto init = test::tqtool({"journal", "init", dir.str()});
    EXPECT_EQ(init.exitCode, 0) << init.err;
    EXPECT_TRUE(sfs::exists(dir / "0000000" / "px_EXDList.sqlite.bak_v1"));
    auto bad = test::tqtool({"journal", "dump", dir.str(), "nosuch"});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("no such table"), std::string::npos) << bad.err;
}

// With the bank's registration number in the settings, init, add-sent, dump, export and
// import all work on DIR/<number><branch>/, the journal the program itself opens there.
using JournalToolOfABank = test::JournalFixture;

TEST_F(JournalToolOfABank, EveryVerbWorksOnTheProgramsJournal) {
    const sfs::path a = dir / "a", b = dir / "b";
    for (const sfs::path& d : {a, b}) {
        sfs::create_directories(d);
        test::writeFile(d / "TQ_EXD.ini", "[EXD]\r\nszBankRegn=1234\r\nszNumFil=0\r\n");
    }
    ASSERT_EQ(test::tqtool({"journal", "init", a.string()}).exitCode, 0);
    auto add = test::tqtool(
        {"journal", "add-sent", a.string(), "0409101", "1234", "20240101", "20240101120000", "5"});
    ASSERT_EQ(add.exitCode, 0) << add.err;
    auto dump = test::tqtool({"journal", "dump", a.string(), "ZN_EXDSent"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("OKUD=0409101\tRNKO=1234"), std::string::npos) << dump.out;
    EXPECT_TRUE(sfs::exists(a / "12340" / "px_EXDSent.sqlite"));
    EXPECT_FALSE(sfs::exists(a / "px_EXDSent.sqlite"));

    // The program's own object with those numbers finds the record the tool wrote.
    {
        cEXD e;
        e.INIFILE = fs::fromPosix((a / "TQ_EXD.ini").string());
        e.SZPATH = fs::fromPosix(a.string()) + "/";
        e.SZBANKREGN = "1234";
        e.SZNUMFIL = "0";
        ASSERT_EQ(e.journal().mOpenFiles(), 1);
        EXPECT_EQ(e.journal().mFind_EXDSent("0409101", 5, "20240101120000", "20240101", "1234"),
                  std::stoi(add.out));
        e.journal().mCloseFiles();
    }

    // Exported from a, imported into b: b's journal of the same bank holds the record.
    auto ex = test::tqtool({"journal", "export", a.string(), "EXDSent"});
    ASSERT_EQ(ex.exitCode, 0) << ex.err;
    sfs::copy(a / "Exp", b / "imp", sfs::copy_options::recursive);
    auto im = test::tqtool({"journal", "import", b.string(), "EXDSent"});
    ASSERT_EQ(im.exitCode, 0) << im.err;
    auto again = test::tqtool({"journal", "dump", b.string(), "ZN_EXDSent"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("OKUD=0409101\tRNKO=1234"), std::string::npos) << again.out;
    EXPECT_TRUE(sfs::exists(b / "12340" / "px_EXDSent.sqlite"));
}

// add-form seeds a form of a type with that type's default steps, read back by the program's own
// journal: the settings' set of type 25, a module's own set of type 4; a type that is no number
// adds nothing.
TEST_F(JournalToolOfABank, AddFormWritesTheFormAndTheDefaultStepsOfItsType) {
    const sfs::path a = dir / "a";
    sfs::create_directories(a);
    test::writeFile(a / "TQ_EXD.ini", "[EXD]\r\nszBankRegn=1234\r\nszNumFil=0\r\n");
    auto files =
        test::tqtool({"journal", "add-form", a.string(), "25", "Счета 311-П", "77", "C:\\EXD\\in"});
    ASSERT_EQ(files.exitCode, 0) << files.err;
    auto own = test::tqtool({"journal", "add-form", a.string(), "4", "ФМ"});
    ASSERT_EQ(own.exitCode, 0) << own.err;
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"journal", "add-form", a.string(), "x6", "Плохой"},
          {"journal", "add-form", a.string(), "0", "Нулевой"},
          {"journal", "add-form", a.string(), "6"}}) {
        auto r = test::tqtool(bad);
        EXPECT_NE(r.exitCode, 0) << bad[3];
        EXPECT_TRUE(r.out.empty()) << r.out;
    }

    cEXD e;
    e.INIFILE = fs::fromPosix((a / "TQ_EXD.ini").string());
    e.SZPATH = fs::fromPosix(a.string()) + "/";
    e.SZBANKREGN = "1234";
    e.SZNUMFIL = "0";
    ASSERT_EQ(e.journal().mOpenFiles(), 1);
    Queue<ZN_EXDList> forms;
    e.journal().mFill_qList(forms);
    ASSERT_EQ(forms.records(), 2u);
    ZN_EXDList f;
    ASSERT_EQ(e.journal().mGet_EXDList_rec(f, std::stoi(files.out)), 0);
    EXPECT_EQ(f.lType, 25);
    EXPECT_EQ(f.szName.view(), utf8ToCp1251("Счета 311-П"));
    EXPECT_EQ(f.szCode.view(), "77");
    EXPECT_EQ(f.szFN.view(), "C:\\EXD\\in");
    // Type 25 lists its files (57), processes them (58), runs the transport and closes; the
    // module's type 4 starts with its own list step (49).
    auto kinds = [&](const std::string& id) {
        Queue<ZN_EXDStep> q;
        e.journal().mGetSteps(q, std::stoi(id));
        std::vector<int32_t> k;
        for (const ZN_EXDStep& s : q)
            k.push_back(s.lStep);
        return k;
    };
    EXPECT_EQ(kinds(files.out), (std::vector<int32_t>{57, 58, 5, 35}));
    EXPECT_EQ(kinds(own.out), (std::vector<int32_t>{49, 50, 5, 35}));
    e.journal().mCloseFiles();
}

} // namespace
