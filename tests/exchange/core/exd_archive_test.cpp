// File orders, dated folders, unique receipt names, message-file kinds, quoted parts.
#include "exchange/core/exd_journal.h"
#include "journal_fixture.h"

#include "platform/clock.h"
#include "platform/fixed_clock.h"

using namespace tq;
using tq::test::JournalFixture;

namespace {

using Archive = JournalFixture;

TEST_F(Archive, FileOrdersEachWithItsLine) {
    ASSERT_TRUE(fs::writeAll("a.txt", "A"));
    ASSERT_TRUE(fs::writeAll("b.txt", "B"));
    // This target folder exists and already holds a b.txt, so the move has to replace a file. The
    // folder arh\y is not made here, so the copy has to create it.
    ASSERT_TRUE(fs::createFolders("arh\\x"));
    ASSERT_TRUE(fs::writeAll("arh\\x\\b.txt", "old"));
    Queue<tqFileOrder> orders;
    auto add = [&](const char* from, const char* to, int action) {
        tqFileOrder o;
        o.SZFN1 = from;
        o.SZFN2 = to;
        o.LACTION = action;
        orders.add(o);
    };
    // Action 1 copies, 2 moves and 3 deletes. The orders must run in sequence: a.txt is deleted by
    // the fourth, after the first has copied it.
    add("a.txt", "arh\\y\\a.txt", 1);
    add("b.txt", "arh\\x\\b.txt", 2);
    add("gone.txt", "", 3);
    add("a.txt", "", 3);
    // An action of 9 leaves no line in the log, so five orders give four lines between the entry
    // and exit lines.
    add("a.txt", "z", 9);
    Queue<tqRunMsg> log;
    exd->mRunFile2Arh(orders, log);
    std::vector<std::string> lines;
    for (const tqRunMsg& m : log)
        lines.push_back(m.SZSTR.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"mRunFile2Arh вход",
                                               "Файл скопирован: a.txt в arh\\y\\a.txt",
                                               "Файл перемещен: b.txt в arh\\x\\b.txt",
                                               "Файл для удаления не найден: gone.txt",
                                               "Файл удален: a.txt", "mRunFile2Arh выход"}));
    std::string moved;
    ASSERT_TRUE(fs::readAll("arh\\x\\b.txt", moved));
    EXPECT_EQ(moved, "B");
    EXPECT_TRUE(fs::exists("arh\\y\\a.txt"));
}

TEST_F(Archive, DatePathsAndNames) {
    std::string folder = "C:\\arh", path;
    // The missing backslash after the folder is supplied, and month and day are padded to two
    // digits: 2015, 1, 5 becomes 2015\01\05\.
    EXPECT_EQ(exd->mGetDatePath(folder, dateFromYmd(2015, 1, 5), path), 1);
    EXPECT_EQ(path, "C:\\arh\\2015\\01\\05\\");
    std::string empty;
    EXPECT_EQ(exd->mGetDatePath(empty, dateFromYmd(2015, 1, 5), path), 0);
    // The path from the call before must not survive a failure.
    EXPECT_TRUE(path.empty());

    struct {
        const char* name;
        // The character after "SKO_x" decides the kind, and a folder in front is ignored. An
        // unknown character, or none, gives 0.
        int kind;
    } kinds[] = {{"C:\\in\\SKO_x0abc.xml", 1},
                 {"SKO_x5", 1},
                 {"SKO_xB", 2},
                 {"SKO_xf", 3},
                 {"SKO_xK", 4},
                 {"SKO_xz", 0},
                 {"SKO_x", 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(cEXD::mGetFSFMFileKind(k.name), k.kind) << k.name;

    std::string q = "ООО \"Ромашка\" и \"Ко\"";
    cEXD::mCutQuoted(q);
    // The cut runs from the first quotation mark to the last, so marks in between stay. A single
    // mark leaves the text unchanged.
    EXPECT_EQ(q, "Ромашка\" и \"Ко");
    q = "один \" только";
    cEXD::mCutQuoted(q);
    EXPECT_EQ(q, "один \" только");
}

TEST_F(Archive, ReceiptNamesNeverReplaceAnother) {
    // With the clock stopped, both receipts get the same time stamp, and the number at the end has
    // to tell them apart.
    FixedClock at(epochFromLocal(dateFromYmd(2024, 2, 3), clockFromHms(10, 0, 0)));
    setClock(&at);
    ASSERT_TRUE(fs::createFolders("in"));
    ASSERT_TRUE(fs::writeAll("in\\r1.xml", "1"));
    ASSERT_TRUE(fs::writeAll("in\\r2.xml", "2"));
    EXPECT_EQ(exd->mRenameToKVT("in\\r1.xml"), 0);
    EXPECT_EQ(exd->mRenameToKVT("in\\r2.xml"), 0);
    // The clock is a local object, so it is withdrawn before the test ends.
    setClock(nullptr);
    std::vector<fs::Entry> got;
    ASSERT_TRUE(fs::list("in", got, "*.kvt"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name.substr(got[0].name.size() - 6), "_1.kvt");
    EXPECT_EQ(got[1].name.substr(got[1].name.size() - 6), "_2.kvt");
    EXPECT_EQ(got[0].name.substr(0, 6), "240203");
    // A file that is not there is said in Russian once, the rename's own text after it.
    ui.on("Квитанция не переименована",
          "Файл квитанции не переименован.||Подробности: Ошибка Rename | in\\gone.xml|in\\", BtnOk,
          1);
    EXPECT_EQ(exd->mRenameToKVT("in\\gone.xml"), -1);
}

} // namespace

namespace {

TEST_F(Archive, AutoSendListsTheFilesOfMarkedFormsOnly) {
    ASSERT_TRUE(fs::createFolders("out"));
    ASSERT_TRUE(fs::writeAll("out\\r1.xml", "1"));
    ASSERT_TRUE(fs::writeAll("out\\r2.txt", "2"));
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    Queue<ZN_EXDList> forms;
    // The first and third forms are marked with 2, but the third gets no mask and so adds nothing.
    for (int flag : {2, 0, 2}) {
        ZN_EXDList f;
        f.lFlag = flag;
        // The mask is stored under the form's ID, so the form needs its journal ID first.
        f.ID = exd->journal().addWithNewId(jfList, &f);
        forms.add(f);
    }
    exd->journal().mPutAF(1, forms[1].ID, "out\\*.xml", "FNMaskAuto");
    // This mask would match both files. Finding just r1.xml shows that the form's flag was
    // respected.
    exd->journal().mPutAF(1, forms[2].ID, "out\\*.*", "FNMaskAuto"); // not marked
    std::vector<std::string> found;
    EXPECT_EQ(exd->mAutoSendScan(forms, &found), 0);
    EXPECT_EQ(found, std::vector<std::string>{"out\\r1.xml"});
}

} // namespace

namespace {

TEST_F(Archive, AWindowsFormsListAndFolderChoice) {
    Queue<ZN_EXDList> forms;
    for (int i = 1; i <= 3; ++i) {
        ZN_EXDList f;
        f.ID = i;
        // Forms 2 and 3 share type 7, so the search by type has two candidates.
        f.lType = i == 1 ? 5 : 7;
        f.szName = "Форма " + std::to_string(i);
        f.szFN = "f" + std::to_string(i);
        forms.add(f);
    }
    ZN_EXDList r;
    EXPECT_EQ(cEXD::mGetForm_FromQueue(forms, r, 3), 1);
    EXPECT_EQ(r.szName, "Форма 3");
    EXPECT_EQ(cEXD::mGetForm_FromQueue(forms, r, 9), 0);
    // A failed search also clears the record, which still held form 3.
    EXPECT_EQ(r.ID, 0);
    int32_t id = -1, flag = 0;
    char text[16];
    cEXD::mGetFormByType_Q(forms, 7, id, flag, 1, text, sizeof text);
    // The first form of the type wins, and with 1 as the fifth argument the text is its szFN.
    EXPECT_EQ(id, 2);
    EXPECT_STREQ(text, "f2");
    cEXD::mGetFormByType_Q(forms, 8, id, flag, 0, text, sizeof text);
    // An unknown type resets both the ID and the text left by the call before.
    EXPECT_EQ(id, 0);
    EXPECT_STREQ(text, "");

    std::string setting = "D:\\old\\~y4~\\~m2~";
    // The answers are used in order; the empty one stands for a cancelled choice.
    ui.folderAnswers = {"E:\\arh", ""};
    cEXD::mSelectFolder_Mask(setting);
    // The chosen folder replaces the part before the first "~", and the date mask behind it is
    // kept.
    EXPECT_EQ(setting, "E:\\arh\\~y4~\\~m2~");
    cEXD::mSelectFolder_Mask(setting); // cancelled
    EXPECT_EQ(setting, "E:\\arh\\~y4~\\~m2~");
}

} // namespace
