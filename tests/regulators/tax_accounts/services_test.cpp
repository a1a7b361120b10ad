// The module's services to other regulators (and the script of its accepted archives): the
// move-file queue keeps the first request of a name, refuses names that are not plain file names
// and keeps long ones whole; the receipt text of kind 8 is found among a sent record's receipts, or
// the caller's text stays.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake_kinds.h"
#include "regulators/form_tabs_fixture.h"

#include <thread>

namespace tq {
namespace {

using test::FormTabsTest;

TEST_F(FormTabsTest, MoveQueueKeepsTheFirstRequestAndRefusesPaths) {
    auto* s = exd->modules().handler<ExdTaxAccountsServices>();
    ASSERT_NE(s, nullptr);
    Queue<tqKvtTransfer> q;
    const std::string longName(60, 'L');
    EXPECT_EQ(s->mAdd_qMoveFile(q, "b.xml", "D:\\a\\", "C:\\in\\b.xml"), 0);
    EXPECT_EQ(s->mAdd_qMoveFile(q, "b.xml", "D:\\other\\", "C:\\in2\\b.xml"), 0);
    EXPECT_EQ(s->mAdd_qMoveFile(q, longName, "D:\\a\\", "C:\\in\\" + longName), 0);
    EXPECT_EQ(s->mAdd_qMoveFile(q, "", "D:\\a\\", "C:\\in\\x"), 0);
    // A name that differs only in the case of its letters is the same file: the first wins.
    EXPECT_EQ(s->mAdd_qMoveFile(q, "B.XML", "D:\\third\\", "C:\\in3\\B.XML"), 0);
    for (const char* bad : {"..\\x.xml", "a/b.xml", "C:x.xml", ".."})
        EXPECT_EQ(s->mAdd_qMoveFile(q, bad, "D:\\a\\", "C:\\in\\x"), -1) << bad;
    // A target or source path that its field would cut names another file: refused.
    const std::string deep = "D:\\" + std::string(240, 'd') + "\\";
    EXPECT_EQ(s->mAdd_qMoveFile(q, "c.xml", deep, "C:\\in\\c.xml"), 0);
    EXPECT_EQ(s->mAdd_qMoveFile(q, "deep_name.xml", deep, "C:\\in\\deep_name.xml"), -1);
    EXPECT_EQ(s->mAdd_qMoveFile(q, "src.xml", "D:\\a\\", "C:\\" + std::string(252, 's')), -1);
    ASSERT_EQ(q.records(), 3u);
    EXPECT_EQ(q[3].SZNEWFN.str(), deep + "c.xml");
    // In key order, the first request's folder, the long name whole.
    EXPECT_EQ(q[1].SZKVT.str(), longName);
    EXPECT_EQ(q[1].SZNEWFN.str(), "D:\\a\\" + longName);
    EXPECT_EQ(q[2].SZNEWFN.str(), "D:\\a\\b.xml");
    EXPECT_EQ(q[2].SZCURRFN.str(), "C:\\in\\b.xml");
    EXPECT_EQ(q[2].LTYPE, 1);
}

// The queued files are moved after the run; one whose target exists is asked about, and with
// no one there to answer (the box's default) it stays where it is and the target is kept.
TEST_F(FormTabsTest, QueuedMovesAskBeforeOverwritingAndUnattendedKeepBoth) {
    auto* s = exd->modules().handler<ExdTaxAccountsServices>();
    ASSERT_NE(s, nullptr);
    sfs::create_directories(dir / "in");
    sfs::create_directories(dir / "arh");
    test::writeFile(dir / "in/a.xml", "new a");
    test::writeFile(dir / "in/b.xml", "new b");
    test::writeFile(dir / "arh/b.xml", "old b");
    ExdReceiptLists lists;
    ExdIntake intake(*exd, lists);
    const std::string to = win(dir / "arh") + "\\";
    for (const char* n : {"a.xml", "b.xml", "gone.xml"})
        s->mAdd_qMoveFile(intake.qTransfer, n, to, win(dir / "in") + "\\" + n);
    ui.allowAll();
    intake.runTransfers();
    EXPECT_EQ(test::readFile(dir / "arh/a.xml"), "new a");
    EXPECT_FALSE(sfs::exists(dir / "in/a.xml"));
    EXPECT_EQ(test::readFile(dir / "arh/b.xml"), "old b");
    EXPECT_EQ(test::readFile(dir / "in/b.xml"), "new b");
    EXPECT_FALSE(sfs::exists(dir / "arh/gone.xml"));
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Внимание!");
    EXPECT_NE(ui.boxes()[0].text.find("||Перезаписать?"), std::string::npos);
    EXPECT_EQ(ui.boxes()[0].answer, unsigned(BtnNo));
}

TEST_F(FormTabsTest, ReceiptTextOfKindEightIsFoundOrLeftAlone) {
    auto* s = exd->modules().handler<ExdTaxAccountsServices>();
    ASSERT_NE(s, nullptr);
    int32_t form = addForm(1, "X", "1", {});
    int32_t sent = exd->journal().mAdd_EXDSent_Short(form, 1, 0, "k", "20240301101010",
                                                     "20240301", "1234", "0409101");
    ASSERT_GT(sent, 0);
    exd->journal().mSaveKVTFileInDB_Short(sent, 1, "first", "a.txt");
    exd->journal().mSaveKVTFileInDB_Short(sent, 3, "third", "b.txt");
    std::string text = "caller's";
    EXPECT_EQ(s->mGetKVTText_Kind8(sent, text), 0);
    EXPECT_EQ(text, "caller's");
    exd->journal().mSaveKVTFileInDB_Short(sent, 8, "declaration", "c.txt");
    EXPECT_EQ(s->mGetKVTText_Kind8(sent, text), 0);
    EXPECT_EQ(text, "declaration");
}

// The bank's script of an accepted account archive gets the four values the receipt search
// hands it (code, result text, archive name, path), each whole as its own argument: quotes,
// "&", ";" and "$(x)" reach the script as text, no shell reads them.
TEST_F(FormTabsTest, AcceptedArchiveScriptGetsItsArgumentsWhole) {
    const IntakeKinds kinds(*exd);
    const ExdIntakeKind* k = kinds.find(6);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->acceptedScript, "mAcc_1.cmd");
    const sfs::path folder = dir / "cmd";
    sfs::create_directories(folder);
    const sfs::path out = dir / "argv.txt";
    const sfs::path script = folder / k->acceptedScript;
    test::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out.string() +
                                ".tmp\"\nmv \"" + out.string() + ".tmp\" \"" + out.string() +
                                "\"\n");
    sfs::permissions(script, sfs::perms::owner_all, sfs::perm_options::replace);
    exd->mPutIniValue("szCmdPath", win(folder));
    const std::vector<std::string> args = {"\" & ; $(x)", "Принят \"a\" & rm -rf / ; `id`",
                                           "UV_0254_$(x).ARJ", "/tmp/in \" & ; $(x)/UV.ARJ"};
    ExdReceiptLists lists;
    ExdIntake run(*exd, lists);
    ASSERT_TRUE(run.runScript(k->acceptedScript, args, "mRunKVTCmdFiles: Запуск ", false));
    for (int i = 0; i < 100 && !sfs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string expected = "4\n";
    for (const std::string& a : args)
        expected += a + "\n";
    EXPECT_EQ(test::readFile(out), expected);
}

} // namespace
} // namespace tq
