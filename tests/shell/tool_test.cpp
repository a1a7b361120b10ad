// The test-support tool as the program: arguments and paths in UTF-8 as a shell gives them,
// handed to the program's code as its own text, and every refused call saying why.
#include "platform/codepage.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq::test {
namespace {

namespace sfs = std::filesystem;

// A folder whose name the shell gives in UTF-8, with a message file in it.
struct CyrillicFolder {
    TempDir tmp;
    sfs::path folder = tmp / utf8(u8"Отчёты дня");
    sfs::path message = folder / utf8(u8"ЭД101.xml");

    CyrillicFolder() {
        sfs::create_directories(folder);
        sfs::copy_file(sfs::path(sourceDir()) / "tests" / "data" / "ufebs" / "ED101.xml", message);
    }
    std::string at(const char8_t* name) const { return (folder / utf8(name)).string(); }
};

TEST(ToolArguments, CyrillicPathsReachTheProgramsCode) {
    CyrillicFolder f;
    const std::string msg = f.message.string();
    struct Case {
        std::vector<std::string> args;
        std::string out; // a part of standard output
    } cases[] = {
        {{"ufebs-parse", msg}, "== ED101\nEDNo=123\n"},
        {{"xmldump", msg}, "ED101"},
        // The listing gives the program's names, in CP1251.
        {{"dir", f.folder.string(), "*.xml", "this"}, "ЭД101.xml"},
        {{"journal", "init", f.folder.string()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        RunResult r = tqtool(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
    // The journal lies where the program lays it out under that folder.
    EXPECT_TRUE(sfs::exists(f.folder / "0000000" / "px_EXDSent.sqlite"));
}

// The tool's file routines against the system's tools on a Cyrillic path: the CRC of Python's
// zlib, an archive the arj tool tests good.
TEST(ToolArguments, CyrillicPathsRoundTripWithTheSystemsTools) {
    CyrillicFolder f;
    RunResult crc = tqtool({"crc32", f.message.string()});
    ASSERT_EQ(crc.exitCode, 0) << crc.err;
    RunResult py = run({"/usr/bin/python3", "-c",
                        "import sys,zlib;print('%08X' % zlib.crc32(open(sys.argv[1],'rb').read()))",
                        f.message.string()});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    EXPECT_EQ(crc.out, py.out);

    if (!haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    const std::string archive = f.at(u8"архив.arj");
    RunResult pack = tqtool({"arj-pack", archive, f.message.string()});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    RunResult t = run({"arj", "t", archive});
    EXPECT_EQ(t.exitCode, 0) << t.out;
}

// A value given in UTF-8 is stored as the program stores its settings: in CP1251.
TEST(ToolArguments, SettingsValuesAreStoredAsTheProgramsText) {
    CyrillicFolder f;
    const std::string ini = f.at(u8"настройки.ini");
    ASSERT_EQ(tqtool({"ini", "put", ini, "EXD", "szBankName", utf8(u8"Банк «Тест»")}).exitCode, 0);
    EXPECT_NE(readFile(ini).find("szBankName=Банк «Тест»"), std::string::npos)
        << cp1251ToUtf8(readFile(ini));
    RunResult get = tqtool({"ini", "get", ini, "exd", "szbankname"});
    EXPECT_EQ(get.out, "Банк «Тест»\n");
}

// A refused call exits non-zero and says why on standard error.
TEST(ToolRefusals, EveryRefusalSaysWhy) {
    CyrillicFolder f;
    const std::string ini = f.at(u8"зн.ini");
    writeFile(ini, "[UFEBC]\r\nPathMask=" + (f.tmp / "day").string() +
                       "/\r\nFileMask=*.xml\r\nBIC=044525999\r\nCBR_App=4\r\nTRS_App=0\r\n");
    const std::string none = f.at(u8"нет.xml");
    struct Case {
        std::vector<std::string> args;
        std::string why; // UTF-8
    } cases[] = {
        // A single payment is not one of the messages sent one by one.
        {{"ufebs-send", "--ini", ini, "--date", "2024-03-15", f.message.string()},
         "ED101 is not sent on its own"},
        {{"ufebs-send", "--ini", ini, "--date", "2024-03-15", none}, "cannot read " + none},
        {{"ufebs-send", "--ini", f.at(u8"нет.ini"), "--date", "2024-03-15", f.message.string()},
         "no settings file " + f.at(u8"нет.ini")},
        {{"day-load", "--ini", f.at(u8"нет.ini"), "--date", "2024-03-15"}, "no settings file"},
        {{"run-form", "--ini", f.at(u8"нет.ini"), "--form", "1", "--auto"}, "no settings file"},
        {{"ufebs-parse", none}, "cannot read " + none},
        {{"dir", f.at(u8"нет"), "*.*"}, "no folder " + f.at(u8"нет")},
        {{"arj-list", f.message.string()}, "is not a readable ARJ archive"},
        {{"zip-x", f.message.string(), f.folder.string()}, "cannot be opened as a zip archive"},
        {{"xls-dump", f.message.string()}, "is not a readable workbook"},
        {{"cms-verify", none, "--trust", f.message.string()}, "cannot read " + none},
        {{"journal", "dump", f.folder.string(), "nosuch"}, "no such table: nosuch"},
        {{"odbc", "Driver=nosuch", "select 1"}, "odbc: cannot connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        RunResult r = tqtool(c.args);
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace tq::test
