// The test-support tool's settings and journal subcommands, and the settings window's rules
// that tests reach without a display.
#include "crypto/verba/verba_records.h"
#include "exchange/core/exd_journal.h"
#include "exchange/settings/exd_io.h"
#include "exchange/settings/exd_settings_rules.h"
#include "exchange/settings/exd_settings_table.h"
#include "settings_fixture.h"
#include "shell/program.h"

#include <filesystem>
#include <sstream>

namespace tq::test {
namespace {

// Runs the tqtool subcommands and checks their exit code, output and files, then calls the
// settings rules directly on plain values. The journal test goes round a full circle: folder a is
// filled, exported, imported into folder b and exported again, and the two exports must match byte
// for byte. It then feeds damaged files to b and uses a's export as the reference for an unchanged
// journal. The rules tests need no journal or folder, since the rules work on strings and on an
// ExdSettingsCopy.
TEST(SettingsTool, ListsEveryKeyWithItsDefault) {
    RunResult r = tqtool({"settings-table"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    // This must be fatal, because the next check indexes lines[0], which does not exist when the
    // output is empty.
    ASSERT_EQ(lines.size(), 134u + 54u);
    EXPECT_EQ(lines[0], "szTransportType\ttext\t11\t0\t0 - Astra,  1 - REX400");
    bool copied = false, group = false;
    for (const std::string& l : lines) {
        // rfind with position 0 is a prefix test. The default column shows "=szKFMPath", the form
        // for a default copied from another key.
        copied |= l.rfind("szFNSPath\ttext\t255\t=szKFMPath\t", 0) == 0;
        // Here the whole line is compared, and the two tabs in a row enclose an empty default.
        group |= l == "FTSGTDExt_Path6\ttext\t255\t\t6: Путь6";
    }
    EXPECT_TRUE(copied);
    EXPECT_TRUE(group);
}

// A journal exported by the tool and loaded by the tool into another folder exports again to
// the same bytes, receipt texts with tabs and line breaks included.
using JournalTool = SettingsFixture;

TEST_F(JournalTool, ExportAndImportThroughTheTool) {
    std::string a = (dir / "a").string(), b = (dir / "b").string();
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    ASSERT_EQ(
        tqtool({"journal", "add-sent", a, "0409101", "1234", "20240131", "20240131"}).exitCode, 0);
    {
        // The exchange object lives only in this block, so it is destroyed before the tool exports
        // the same folder.
        cEXD e;
        e.INIFILE = a + "/TQ_EXD.ini";
        e.SZPATH = a + "/";
        assembleExchange(e);
        e.mLoadSettings();
        ASSERT_EQ(e.journal().mOpenFiles(), 1);
        ASSERT_NE(
            e.journal().mSaveKVTFileInDB_Short(1, 1, "строка 1\tтаб\r\nстрока 2\nконец", "k.kvt"),
            0);
        // Tabs separate fields and CR LF ends a record in the export, so both inside a value would
        // break the line unless they are encoded.
        ZN_EXDList f;
        f.szName = "Имя\tформы";
        f.szDescr = "a\r\nb";
        ASSERT_NE(e.journal().addWithNewId(jfList, &f), 0);
    }
    RunResult ex = tqtool({"journal", "export", a, "all"});
    ASSERT_EQ(ex.exitCode, 0) << ex.err;
    // Export writes to Exp and import reads from imp. The copy is recursive because receipt texts
    // lie in the Text subfolder.
    std::filesystem::copy(dir / "a" / "Exp", dir / "b" / "imp",
                          std::filesystem::copy_options::recursive);
    RunResult im = tqtool({"journal", "import", b, "all"});
    ASSERT_EQ(im.exitCode, 0) << im.err;
    EXPECT_NE(im.out.find("EXDKVT\t1\t0"), std::string::npos) << im.out;
    ASSERT_EQ(tqtool({"journal", "export", b, "all"}).exitCode, 0);
    for (const char* name : {"Exp_ZN_EXDList.txt", "Exp_ZN_EXDStep.txt", "Exp_ZN_EXDSent.txt",
                             "Exp_ZN_EXDGF.txt", "Exp_ZN_EXDKVT.txt", "Text/KVT_00000000001.txt"})
        EXPECT_EQ(readFile(dir / "b" / "Exp" / name), readFile(dir / "a" / "Exp" / name)) << name;
    // Equal exports alone would not show a tab lost on both sides, so its presence is checked as
    // well.
    EXPECT_NE(readFile(dir / "b" / "Exp" / "Text" / "KVT_00000000001.txt").find("\tтаб"),
              std::string::npos);
    // A damaged text fails the call and leaves the journal as it was.
    writeFile(dir / "b" / "imp" / "Exp_ZN_EXDList.txt", "x\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n");
    EXPECT_NE(tqtool({"journal", "import", b, "EXDList"}).exitCode, 0);
    RunResult again = tqtool({"journal", "export", b, "EXDList"});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(readFile(dir / "b" / "Exp" / "Exp_ZN_EXDList.txt"),
              readFile(dir / "a" / "Exp" / "Exp_ZN_EXDList.txt"));
    // Sent reports whose second and third lines ran together, and a file cut inside its last
    // line: both fail, the sent reports stay as they were.
    auto sentLine = [](int id) {
        // The line ends in a tab, with an empty last field and no line break. When 6 and 7 are
        // joined, the "7" therefore lands in the last field of record 6.
        return std::to_string(id) + "\t1\t0\t0409101\t1234\t20240131\t20240131\t\t\t\t\t\t\t\t\t0"
                                    "\t\t\t0\t";
    };
    const std::string sentBefore = readFile(dir / "a" / "Exp" / "Exp_ZN_EXDSent.txt");
    // Both texts start with a sound record 5, which must not stay behind after the failure. Twenty
    // characters of record 6 end after the first digit of its first date.
    for (const std::string& text : {sentLine(5) + "\r\n" + sentLine(6) + sentLine(7) + "\r\n",
                                    sentLine(5) + "\r\n" + sentLine(6).substr(0, 20)}) {
        writeFile(dir / "b" / "imp" / "Exp_ZN_EXDSent.txt", text);
        RunResult bad = tqtool({"journal", "import", b, "EXDSent"});
        EXPECT_NE(bad.exitCode, 0) << bad.out;
        ASSERT_EQ(tqtool({"journal", "export", b, "EXDSent"}).exitCode, 0);
        EXPECT_EQ(readFile(dir / "b" / "Exp" / "Exp_ZN_EXDSent.txt"), sentBefore);
    }
}

TEST(SettingsRules, FolderChoosers) {
    using R = ExdSettingsRules;
    EXPECT_EQ(R::chosenFolder("szAstraPath", "C:\\Work"), "C:\\Work\\");
    EXPECT_EQ(R::chosenFolder("szLogPath", "C:\\Work"), "C:\\Work");
    EXPECT_EQ(R::chosenFolder("szFNSPath", "C:\\Work\\"), "C:\\Work");
    // The limit of 80 applies to the whole result, whatever the key.
    EXPECT_EQ(R::chosenFolder("szAstraPath", std::string(100, 'a')).size(), 80u);
    // The start folder is the part before the first "~" mark. The result puts the chosen folder in
    // its place and keeps the marks.
    EXPECT_EQ(R::templateStart("work\\KVT\\KVT_Arh\\~y4~\\"), "work\\KVT\\KVT_Arh\\");
    EXPECT_EQ(R::templateResult("work\\KVT\\KVT_Arh\\~y4~\\", "E:\\Arh", 255), "E:\\Arh\\~y4~\\");
    EXPECT_EQ(R::templateResult("~y4~\\", "E:\\Arh", 255), "E:\\Arh\\~y4~\\");
    EXPECT_EQ(R::templateStart("~y4~\\"), "");
    EXPECT_EQ(R::templateResult("work\\KVT", "E:\\Arh\\", 255), "E:\\Arh\\");
    for (const char* kind : {"", "0"})
        EXPECT_EQ(R::transportTab(kind), 0);
    EXPECT_EQ(R::transportTab("2"), 2);
    EXPECT_EQ(R::transportTab("7"), -1);
}

TEST(SettingsRules, KeyFoldersOwnersAndDrives) {
    using R = ExdSettingsRules;
    ExdSettingsCopy c;
    c.set("szVerbaPath", "d:\\keys\\");
    c.set("szKFMPath", "d:\\kfm");
    c.set("szFNSPath", "d:\\kfm");
    c.set("szCryPath", "d:\\cry");
    // The KFM and FNS folders are equal here and count once; making them differ below raises 6 to
    // 7.
    EXPECT_EQ(R::scanFolders(c).size(), 6u);
    EXPECT_EQ(R::scanFolders(c)[0], "D:\\KEYS\\");
    c.set("szFNSPath", "d:\\fns");
    EXPECT_EQ(R::scanFolders(c).size(), 7u);

    R::deriveVirtualDisk(c);
    EXPECT_EQ(c.get("szVerbaVirtualDisk"), "d:\\keys");

    ExdSettingsCopy before = c;
    R::switchDrive(c);
    EXPECT_EQ(c.get("szVerbaPath"), "m:\\keys\\");
    EXPECT_EQ(c.get("szCryPath"), "m:\\cry");
    // A second switch must restore each path, so d: becomes m: and then d: again.
    R::switchDrive(c);
    for (const char* k :
         {"szVerbaPath", "szVerbaVirtualDisk", "szKFMPath", "szFNSPath", "szCryPath"})
        EXPECT_EQ(c.get(k), before.get(k)) << k;

    c.set("szVerbaSign", "123456789012345");
    c.set("fSignKFMa", "1");
    // The 15 digits of the general signature are cut to 12 in the separate one.
    R::separateSignature(c);
    EXPECT_EQ(c.get("szBaseDirKFMa"), "d:\\keys\\");
    EXPECT_EQ(c.get("szVerbaSignKFMa"), "123456789012");

    Queue<qVerbaKeyExt> keys;
    qVerbaKeyExt k;
    k.KEY_ID = "1234567890";
    k.SZALIAS = "Банк";
    k.SZTYPE = "Шифр";
    keys.add(k);
    EXPECT_EQ(R::alias(keys, "1234567890"), "Банк (Шифр)");
    // An unknown key yields the bare frame " ()" and no error.
    EXPECT_EQ(R::alias(keys, "0000"), " ()");
    EXPECT_EQ(R::maskIdentity("ТЕСТ-БАНК 9999 (Подпись) 9999"), "БАНК 0000 (Подпись) 9999");
}

} // namespace
} // namespace tq::test
