/*
 * Exercises the tq::ini functions against real files in a temporary folder, comparing returned
 * values and often the exact bytes left on disk. The fixture writes the sample text kIni anew
 * before a test body runs, so a test may change the file freely and does not depend on the order
 * of tests. Reading, writing, error codes, file modes, registry-style lookups and the command-line
 * tool are covered in turn, and two tests save concurrently, from threads and from processes. Many
 * expectations are derived from kIni, so a change to that text must be carried through them,
 * including the lengths given to replace().
 */
#include "platform/fs.h"
#include "platform/ini.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

namespace ini = tq::ini;
namespace fs = tq::fs;
using tq::test::readFile;
using tq::test::TempDir;
using tq::test::writeFile;

namespace {

// Written by hand the way operators and installers leave them: CRLF, comments, odd spacing,
// a repeated section, Russian values in CP1251.
const std::string kIni = "; settings of the workstation\r\n"
                         "[Global]\r\n"
                         "OnlyUFEBS=1\r\n"
                         "\r\n"
                         "[EXD]\r\n"
                         "  PathIn  =  C:\\EXD\\in\\   \r\n"
                         "BankName=\"ООО Банк \"\r\n"
                         "Quoted='x'\r\n"
                         "Half=\"x\r\n"
                         "Number= 42abc\r\n"
                         "Minus=-7\r\n"
                         "Word=abc\r\n"
                         "Empty=\r\n"
                         "; Hidden=1\r\n"
                         "Comment=a ; not a comment\r\n"
                         "NoEquals line\r\n"
                         "\r\n"
                         "[exd]\r\n"
                         "PathIn=second section is never read\r\n"
                         "Extra=1\r\n";

// googletest builds a new fixture object for each test, so every test has its own TempDir and its
// own copy of the settings file.
class IniTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::setStartFolder(dir.str());
        file = dir.str() + "/TQ_EXD.ini";
        writeFile(file, kIni);
    }
    TempDir dir;
    std::string file;
};

TEST_F(IniTest, ReadsAsTheProfileFunctionsDo) {
    // The default "<def>" occurs nowhere in kIni, which keeps a missing key apart from one that is
    // present but empty: "Empty" must give "", "Hidden" must give "<def>".
    struct Case {
        const char* section;
        const char* key;
        const char* want;
    } cases[] = {
        {"global", "onlyufebs", "1"},
        {"EXD", "pathin", "C:\\EXD\\in\\"}, // blanks around key and value do not count
        {"Exd", "BankName", "ООО Банк "},   // quotes come off, what they hold stays
        {"EXD", "Quoted", "x"},
        {"EXD", "Half", "\"x"}, // one quote is part of the value
        {"EXD", "Empty", ""},
        {"EXD", "Comment", "a ; not a comment"},
        {"EXD", "Hidden", "<def>"}, // commented out
        {"EXD", "Extra", "<def>"},  // only the first section of a name counts
        {"EXD", "NoEquals line", "<def>"},
        {"Missing", "PathIn", "<def>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini::getString(file, c.section, c.key, "<def>"), c.want)
            << c.section << "/" << c.key;
    // A file that does not exist reads like a missing key: the caller gets the default.
    EXPECT_EQ(ini::getString(dir.str() + "/none.ini", "EXD", "PathIn", "d"), "d");
    // Leading digits count and the rest is dropped, so "42abc" gives 42. A present value without
    // digits gives 0, not the default; the default 5 comes back only when the key is absent.
    EXPECT_EQ(ini::getInt(file, "EXD", "Number", 5), 42);
    EXPECT_EQ(ini::getInt(file, "EXD", "Minus", 5), -7);
    EXPECT_EQ(ini::getInt(file, "EXD", "Word", 5), 0);
    EXPECT_EQ(ini::getInt(file, "EXD", "Nothing", 5), 5);
    // sections() lists the repeated name twice, each in its own spelling, while keys() for "exd"
    // stops at the first [EXD] block: "Extra" from the second one is not in the list, nor are the
    // commented line and the line without "=".
    EXPECT_EQ(ini::sections(file), (std::vector<std::string>{"Global", "EXD", "exd"}));
    EXPECT_EQ(ini::keys(file, "exd"),
              (std::vector<std::string>{"PathIn", "BankName", "Quoted", "Half", "Number", "Minus",
                                        "Word", "Empty", "Comment"}));
}

TEST_F(IniTest, WritesBackOnlyWhatChangedAndKeepsEverythingElse) {
    struct stat before, after;
    ::stat(file.c_str(), &before);
    // The same value (as read) leaves the file alone: not even rewritten.
    ASSERT_TRUE(ini::putString(file, "exd", "PATHIN", "C:\\EXD\\in\\"));
    // The comparison is with the value as read: the file holds it in quotes, the argument comes
    // without them, and still nothing is written.
    ASSERT_TRUE(ini::putString(file, "EXD", "BankName", "ООО Банк "));
    ::stat(file.c_str(), &after);
    // An unchanged inode shows that no new file was put in place of the old one, which equal
    // contents alone would not tell.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(file), kIni);

    ASSERT_TRUE(ini::putString(file, "EXD", "pathin", "D:\\in\\"));
    ASSERT_TRUE(ini::putString(file, "EXD", "NewKey", "Новое"));
    ASSERT_TRUE(ini::putInt(file, "Global", "OnlyUFEBS", 0));
    ASSERT_TRUE(ini::putString(file, "Drives", "X", "/media/x"));
    std::string want = kIni;
    // The changed line is written in plain form, without the blanks around it, but with the key as
    // the file spells it ("PathIn", not "pathin"). The 26 characters cover the line without its
    // CRLF.
    want.replace(want.find("  PathIn  =  C:\\EXD\\in\\   "), 26, "PathIn=D:\\in\\");
    want.replace(want.find("OnlyUFEBS=1"), 11, "OnlyUFEBS=0");
    // A new key goes after the last non-blank line of the first [EXD] section, so the blank line
    // before [exd] stays where it was.
    want.replace(want.find("NoEquals line\r\n"), 15, "NoEquals line\r\nNewKey=Новое\r\n");
    // An unknown section is added at the end of the file, with no blank line before it.
    want += "[Drives]\r\nX=/media/x\r\n";
    EXPECT_EQ(readFile(file), want);
    EXPECT_EQ(ini::getString(file, "EXD", "NewKey"), "Новое");
    EXPECT_EQ(ini::getString(file, "drives", "x"), "/media/x");
}

TEST_F(IniTest, NewFilesAndLfFilesAndMissingFolders) {
    std::string lf = dir.str() + "/lf.ini";
    // The file has LF endings and no newline at its end. Both must survive: the new key is joined
    // with a single LF and nothing follows it.
    writeFile(lf, "[A]\nk=1");
    ASSERT_TRUE(ini::putString(lf, "a", "k2", "2"));
    EXPECT_EQ(readFile(lf), "[A]\nk=1\nk2=2");
    std::string fresh = dir.str() + "/fresh.ini";
    ASSERT_TRUE(ini::putString(fresh, "S", "k", "v"));
    // With no existing text to take the line ending from, a new file gets CRLF.
    EXPECT_EQ(readFile(fresh), "[S]\r\nk=v\r\n");
    // The file layer's code comes back: here the folder is missing.
    EXPECT_EQ(ini::putString(dir.str() + "/no/such/folder.ini", "S", "k", "v").code(), 3u);
}

// Writes collects the outcome of several puts, so a caller can make them all and ask once at the
// end.
TEST_F(IniTest, SeveralWritesMakeEveryWriteAndKeepTheFirstFailure) {
    ini::Writes none;
    none.put(file, "EXD", "A", "1");
    EXPECT_TRUE(none.ok());
    EXPECT_EQ(none.failure(), "");

    const std::string lost = dir.str() + "/no/such/folder.ini";
    ini::Writes w;
    w.put(file, "EXD", "Before", "1");
    w.put(lost, "EXD", "Lost", "2");
    w.put(file, "EXD", "Bad\nKey", "3"); // refused (87), but not the first failure
    w.putInt(file, "EXD", "After", 4);
    EXPECT_FALSE(w.ok());
    // The text names the file and the code of the first failure, 3 from the missing folder; the
    // later 87 must not replace it.
    EXPECT_EQ(w.failure(), "Не удалось записать файл " + lost + "|Код ошибки 3");
    // The writes on both sides of the failed ones reach the file: a failure neither stops the
    // following puts nor undoes the earlier ones.
    EXPECT_EQ(ini::getString(file, "EXD", "Before"), "1");
    EXPECT_EQ(ini::getInt(file, "EXD", "After"), 4);
}

TEST_F(IniTest, RefusesTextsThatWouldMakeLinesOfTheirOwn) {
    // Written as it stands, this value would end its own line and open a [Drives] section with a
    // key C in it. Section names and keys are held to the same rule, and a key may be neither
    // empty nor contain "=".
    EXPECT_EQ(ini::putString(file, "EXD", "PathIn", "x\r\n[Drives]\r\nC=/etc").code(), 87u);
    EXPECT_FALSE(ini::putString(file, "EXD", "a=b", "x"));
    EXPECT_FALSE(ini::putString(file, "EXD]\r\n[Drives", "C", "/etc"));
    EXPECT_FALSE(ini::putString(file, "EXD", "", "x"));
    // A refused put leaves the file byte for byte as it was.
    EXPECT_EQ(readFile(file), kIni);
}

// The secrets file holds passwords: whoever writes a value into it, it is the owner's alone,
// also when it was made more open by hand; the settings file keeps its mode.
TEST_F(IniTest, TheSecretsFileIsAlwaysTheOwnersAlone) {
    // Gives the permission bits, or 01000 when stat fails. That value lies outside the 0777 mask,
    // so it cannot equal a real mode.
    auto modeOf = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 01000u;
    };
    const std::string secrets = dir.str() + "/TQ_EXD.secrets";
    ASSERT_TRUE(ini::putString(secrets, "SVK", "HTTP_Pass", "p1").ok());
    EXPECT_EQ(modeOf(secrets), 0600u);
    ::chmod(secrets.c_str(), 0644);
    ASSERT_TRUE(ini::putString(secrets, "MOEX", "Pass", "p2").ok());
    EXPECT_EQ(modeOf(secrets), 0600u);
    EXPECT_EQ(ini::getString(secrets, "SVK", "HTTP_Pass"), "p1");
    ::chmod(file.c_str(), 0664);
    // The value has to differ from "abc" here, since an equal one would leave the file unwritten
    // and the mode check would prove nothing.
    ASSERT_TRUE(ini::putString(file, "EXD", "Word", "changed").ok());
    EXPECT_EQ(modeOf(file), 0664u);
}

TEST_F(IniTest, SeesChangesMadeByOthers) {
    EXPECT_EQ(ini::getString(file, "EXD", "Word"), "abc");
    std::string changed = kIni;
    changed.replace(changed.find("Word=abc"), 8, "Word=abcdef");
    // The change bypasses tq::ini, so a text kept from the first read without checking the file
    // would still give "abc" below.
    writeFile(file, changed);
    EXPECT_EQ(ini::getString(file, "EXD", "Word"), "abcdef");
}

TEST_F(IniTest, WritersOnSeveralThreadsLoseNoValue) {
    std::vector<std::thread> threads;
    // Each thread writes keys of its own, T0K0 to T5K14, so an update lost between one thread's
    // read and another's write shows up as a missing key: 6 * 15 = 90. The counter t is captured
    // by value because the loop goes on changing it while the threads run.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 15; ++k)
                EXPECT_TRUE(ini::putInt(file, "Load",
                                        "T" + std::to_string(t) + "K" + std::to_string(k), k));
        });
    // All threads must be joined before the file is counted, and a std::thread destroyed while
    // still joinable would end the program.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(ini::keys(file, "Load").size(), 90u);
    EXPECT_EQ(ini::getInt(file, "load", "t5k14", -1), 14);
    EXPECT_EQ(ini::getString(file, "EXD", "BankName"), "ООО Банк ");
}

// Two processes saving 150 keys each into one file at once: every one of the 300 is kept (each
// read-change-write holds the lock file beside the settings file).
TEST_F(IniTest, TwoProcessesSavingAtOnceLoseNoKey) {
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A failed expectation in the child would not reach the parent's test result, so the
            // outcome travels in the exit status. The put stands to the left of && so that it is
            // made even after an earlier one failed.
            bool ok = true;
            for (int k = 0; k < 150; ++k)
                ok = ini::putInt(file, "Load", "P" + std::to_string(p) + "K" + std::to_string(k),
                                 k)
                         .ok() &&
                     ok;
            // _exit leaves without running destructors or exit handlers, so the child does not
            // tear down the fixture or the test run it shares with the parent by copy.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // Waiting also puts the reads below after the last write of both children.
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(ini::keys(file, "Load").size(), 300u);
    // Steps of 37 sample k = 0, 37, 74, 111 and 148 for each process; the default -1 is not among
    // the values written.
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < 150; k += 37)
            EXPECT_EQ(ini::getInt(file, "Load", "P" + std::to_string(p) + "K" + std::to_string(k), -1), k);
    EXPECT_EQ(ini::getString(file, "EXD", "BankName"), "ООО Банк ");
}

TEST_F(IniTest, RegistryValuesComeFromASectionNamedAfterTheKey) {
    // The section name is the root key's name, a backslash and the key path. This text replaces
    // kIni for the rest of the test.
    writeFile(file, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Signal-COM\\Verba]\r\n"
                    "Path=C:\\Verba\\\r\n"
                    "Version=dword:00000005\r\n"
                    "Blob=hex:01,02\r\n"
                    "@=default value\r\n");
    // The registry functions take no file argument; they read the settings file named here.
    fs::setSettingsFile(file);
    std::string v;
    EXPECT_TRUE(
        ini::regReadString(ini::HKeyLocalMachine, "software\\signal-com\\verba", "PATH", v));
    EXPECT_EQ(v, "C:\\Verba\\");
    // An empty value name stands for the key's default value, stored under "@".
    EXPECT_TRUE(ini::regReadString(ini::HKeyLocalMachine, "SOFTWARE\\Signal-COM\\Verba", "", v));
    EXPECT_EQ(v, "default value");
    const std::string key = "SOFTWARE\\Signal-COM\\Verba";
    // Values with a "dword:" or "hex:" prefix are not strings and give 13. A missing value and a
    // missing section both give 2, and a root that is not one of the known ones gives 6.
    EXPECT_EQ(ini::regReadString(ini::HKeyLocalMachine, key, "Version", v).code(), 13u);
    EXPECT_EQ(ini::regReadString(ini::HKeyLocalMachine, key, "Blob", v).code(), 13u);
    EXPECT_EQ(ini::regReadString(ini::HKeyLocalMachine, key, "None", v).code(), 2u);
    EXPECT_EQ(ini::regReadString(ini::HKeyCurrentUser, key, "Path", v).code(), 2u);
    EXPECT_EQ(ini::regReadString(0x12345678u, key, "Path", v).code(), 6u);
}

TEST_F(IniTest, TheToolReadsAndWritesTheSameWay) {
    auto r = tq::test::tqtool({"ini", "get", file, "exd", "bankname"});
    EXPECT_EQ(r.exitCode, 0);
    // The blank inside the quotes is printed too, followed by the tool's own newline.
    EXPECT_EQ(r.out, "ООО Банк \n");
    r = tq::test::tqtool({"ini", "get", file, "exd", "none", "dflt"});
    EXPECT_EQ(r.out, "dflt\n");
    // Unlike getString, the tool treats a missing file as an error even when a default is given:
    // it prints nothing and exits with a non-zero code.
    r = tq::test::tqtool({"ini", "get", file + ".none", "exd", "bankname", "dflt"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(tq::test::tqtool({"ini", "put", file, "EXD", "Word", "abc"}).exitCode, 0);
    EXPECT_EQ(readFile(file), kIni);
    EXPECT_EQ(tq::test::tqtool({"ini", "put", file, "EXD", "Word", "xyz"}).exitCode, 0);
    EXPECT_EQ(ini::getString(file, "EXD", "Word"), "xyz");
}

} // namespace
