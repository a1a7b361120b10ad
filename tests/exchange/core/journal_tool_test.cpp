// The journal through the test-support tool: separate processes share one journal folder, and
// every verb works on the journal the program lays out for the settings beside it.
#include "journal_fixture.h"

#include "exchange/core/exd_journal.h"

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

} // namespace
