#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/fs_folder_reader.h"
#include "platform/fs_lock_file.h"
#include "platform/fs_plain_file.h"
#include "platform/fs_posix.h"
#include "platform/fs_ring.h"
#include "platform/fs_walk.h"
#include "platform/ini.h"
#include "support/crash_env.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace fs = tq::fs;
namespace stdfs = std::filesystem;
using tq::test::readFile;
using tq::test::TempDir;
using tq::test::writeFile;

namespace {

class FsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::setStartFolder(dir.str());
        fs::setSettingsFile("TQ_EXD.ini");
    }
    void TearDown() override {
        while (fs::removeDrive("Q:", ""))
            ;
    }
    TempDir dir;
};

// A named pipe put where a file stands is refused at once by every open of a file, for reading
// as for writing: none waits for someone to open the pipe's other end. Each call runs on a thread
// of its own; one that still waits after some seconds is let go by opening that end, and fails.
TEST_F(FsTest, APipeWhereAFileStandsIsRefusedAtOnceByEveryOpen) {
    const stdfs::path in = dir / "in";
    stdfs::create_directories(in);
    writeFile(in / "plain.xml", "<a/>");
    const std::string pipe = (in / "pipe.xml").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::FolderReader reader;
    ASSERT_TRUE(reader.open("in"));
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"File::open Read", [] { fs::File f; return !f.open("in\\pipe.xml", fs::Mode::Read); }},
        {"File::open ReadExclusive",
         [] { fs::File f; return !f.open("in\\pipe.xml", fs::Mode::ReadExclusive); }},
        {"File::open ReadWrite",
         [] { fs::File f; return !f.open("in\\pipe.xml", fs::Mode::ReadWrite); }},
        {"File::open Create", [] { fs::File f; return !f.open("in\\pipe.xml", fs::Mode::Create); }},
        {"File::open Append", [] { fs::File f; return !f.open("in\\pipe.xml", fs::Mode::Append); }},
        {"readAll", [] { std::string t; return !fs::readAll("in\\pipe.xml", t); }},
        {"readAllPlain", [] { std::string t; return !fs::readAllPlain("in\\pipe.xml", t, 100); }},
        {"FolderReader::readAll",
         [&] { std::string t; return !reader.readAll("pipe.xml", t, 0, 100); }},
        {"FolderReader::openFile",
         [&] {
             fs::File f;
             uint64_t size = 0;
             return !reader.openFile("pipe.xml", f, size);
         }},
        {"copyFile from it", [] { return !fs::copyFile("in\\pipe.xml", "in\\copy.xml"); }},
        {"copyFile onto it", [] { return !fs::copyFile("in\\plain.xml", "in\\pipe.xml"); }},
        {"writeAll", [] { return !fs::writeAll("in\\pipe.xml", "x"); }},
        {"LockFile", [] { fs::LockFile l; return !l.lock("in\\pipe.xml", false); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        std::atomic<int> result{-1};
        std::thread t([&, call = call] { result = call() ? 1 : 0; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (result < 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool waited = result < 0;
        if (waited) {
            const int other = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
            t.join();
            ::close(other);
        } else {
            t.join();
        }
        EXPECT_FALSE(waited) << "the call waited on the pipe";
        EXPECT_EQ(result, 1) << "the pipe was taken for a file";
        EXPECT_TRUE(stdfs::is_fifo(pipe));
    }
    // A plain file still opens, and a device reads as it did (the flag does not stay on it).
    fs::File f;
    ASSERT_TRUE(f.open("in\\plain.xml", fs::Mode::Read));
    ASSERT_TRUE(f.open("/dev/zero", fs::Mode::Read));
    char buf[8];
    std::size_t got = 0;
    ASSERT_TRUE(f.read(buf, sizeof buf, got));
    EXPECT_EQ(got, sizeof buf);
}

TEST_F(FsTest, DriveLettersMapToTheirFoldersUnlessTheSettingsSayOtherwise) {
    EXPECT_EQ(fs::toPosix("C:\\EXD\\in\\a.xml"), dir.str() + "/drives/c/EXD/in/a.xml");
    EXPECT_EQ(fs::toPosix("d:file.txt"), dir.str() + "/drives/d/file.txt");

    stdfs::create_directories(dir / "elsewhere");
    writeFile(dir / "TQ_EXD.ini",
              "[Global]\r\nOnlyUFEBS=0\r\n[Drives]\r\nC=elsewhere\r\nE=/var/tmp\r\n");
    fs::reloadDrives();
    EXPECT_EQ(fs::toPosix("C:\\x.txt"), dir.str() + "/elsewhere/x.txt");
    EXPECT_EQ(fs::toPosix("e:\\x"), "/var/tmp/x");
    EXPECT_EQ(fs::toPosix("D:\\x"), dir.str() + "/drives/d/x");
}

TEST_F(FsTest, RelativeAndPosixPathsAndDotDot) {
    EXPECT_EQ(fs::toPosix("EXD_Log\\TQ_EXD_20240101.log"),
              dir.str() + "/EXD_Log/TQ_EXD_20240101.log");
    EXPECT_EQ(fs::toPosix("/usr/bin/env"), "/usr/bin/env");
    // A folder setting with the program's separator appended still names the same place.
    EXPECT_EQ(fs::toPosix(dir.str() + "/a\\b.txt"), dir.str() + "/a/b.txt");
    // ".." never climbs out of a drive.
    EXPECT_EQ(fs::toPosix("C:\\..\\..\\etc\\passwd"), dir.str() + "/drives/c/etc/passwd");
    EXPECT_EQ(fs::toPosix("C:\\a\\..\\b"), dir.str() + "/drives/c/b");
}

TEST_F(FsTest, ComponentsAreFoundWithoutRegardToCase) {
    stdfs::create_directories(dir / "drives/c/Exd/IN");
    writeFile(dir / "drives/c/Exd/IN/Report.XML", "x");
    EXPECT_EQ(fs::toPosix("C:\\EXD\\in\\report.xml"), dir.str() + "/drives/c/Exd/IN/Report.XML");
    EXPECT_TRUE(fs::exists("c:\\exd\\in\\REPORT.xml"));
    // A missing tail keeps its spelling: new files are made as named.
    EXPECT_EQ(fs::toPosix("C:\\exd\\New\\f.txt"), dir.str() + "/drives/c/Exd/New/f.txt");
    // Exact names win over other spellings.
    writeFile(dir / "drives/c/Exd/IN/report.xml", "y");
    EXPECT_EQ(fs::toPosix("C:\\EXD\\IN\\report.xml"), dir.str() + "/drives/c/Exd/IN/report.xml");
}

// What the lookup keeps of a folder follows the folder: names this layer made, and names
// other programs add or remove once the folder's time of change moves on.
TEST_F(FsTest, TheCaseInsensitiveLookupFollowsChangesToTheFolder) {
    ASSERT_TRUE(fs::createFolder("many"));
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(fs::writeAll("many\\F" + std::to_string(i) + ".TXT", std::to_string(i)));
    std::string text;
    for (int i = 0; i < 3000; i += 7) {
        ASSERT_TRUE(fs::readAll("MANY\\f" + std::to_string(i) + ".txt", text)) << i;
        EXPECT_EQ(text, std::to_string(i));
    }
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir / "many"), {}), 3000);
    // Writing an existing name in other letters replaces the file, not a second one.
    ASSERT_TRUE(fs::writeAll("many\\f5.txt", "five"));
    EXPECT_EQ(readFile(dir / "many" / "F5.TXT"), "five");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir / "many"), {}), 3000);

    // Changes by others: the folder's time of change has a coarse clock, so they come a
    // little later than the layer's last look.
    auto later = [] { ::usleep(30000); };
    later();
    writeFile(dir / "many" / "Outside.Txt", "o");
    stdfs::remove(dir / "many" / "F7.TXT");
    ASSERT_TRUE(fs::readAll("many\\OUTSIDE.TXT", text));
    EXPECT_EQ(text, "o");
    EXPECT_FALSE(fs::readAll("many\\f7.txt", text));
    later();
    stdfs::remove(dir / "many" / "F8.TXT");
    writeFile(dir / "many" / "f8.TxT", "eight");
    ASSERT_TRUE(fs::readAll("many\\F8.TXT", text));
    EXPECT_EQ(text, "eight");
    // Two spellings of one name side by side: each is found as written.
    later();
    writeFile(dir / "many" / "f9.txt", "nine");
    ASSERT_TRUE(fs::readAll("many\\f9.txt", text));
    EXPECT_EQ(text, "nine");
    ASSERT_TRUE(fs::readAll("many\\F9.TXT", text));
    EXPECT_EQ(text, "9");
}

// Many files into one folder: names are found without regard to case from one reading of
// the folder, the names the writer made itself included; only plain names are taken.
TEST_F(FsTest, AFolderWriterFindsNamesWithoutRegardToCase) {
    stdfs::create_directories(dir / "in");
    writeFile(dir / "in" / "Report.TXT", "old");
    writeFile(dir / "in" / "a.txt", "lower");
    writeFile(dir / "in" / "A.TXT", "upper");
    // Literals here are CP1251; names on disk are UTF-8.
    const std::string report = tq::cp1251ToUtf8("Отчет.xml");
    writeFile(dir / "in" / report, "old");
    fs::FolderWriter w;
    EXPECT_EQ(w.open("missing").code(), 2u);
    EXPECT_EQ(w.writeAll("x.txt", "x").code(), 6u);
    ASSERT_TRUE(w.open("IN"));
    struct Write {
        const char* name;
        const char* data;
        uint32_t code;
    } writes[] = {
        {"REPORT.txt", "new", 0}, {"A.TXT", "UPPER", 0},    {"a.txt", "LOWER", 0},
        {"New.txt", "1", 0},      {"NEW.TXT", "2", 0},      {"ОТЧЕТ.XML", "new", 0},
        {"..", "x", 123},         {"sub\\x.txt", "x", 123}, {"c:x.txt", "x", 123},
    };
    for (const Write& c : writes)
        EXPECT_EQ(w.writeAll(c.name, c.data).code(), c.code) << c.name;
    EXPECT_EQ(readFile(dir / "in" / "Report.TXT"), "new");
    EXPECT_EQ(readFile(dir / "in" / "A.TXT"), "UPPER");
    EXPECT_EQ(readFile(dir / "in" / "a.txt"), "LOWER");
    EXPECT_EQ(readFile(dir / "in" / "New.txt"), "2");
    EXPECT_EQ(readFile(dir / "in" / report), "new");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir / "in"), {}), 5);
    // The layer's own lookup sees what the writer made.
    std::string text;
    ASSERT_TRUE(fs::readAll("in\\new.TXT", text));
    EXPECT_EQ(text, "2");
}

// A batch of files: nothing of it stands in the folder before commit(), which puts each in
// place under its name (found without regard to case, the last of two spellings winning, a
// file there replaced) and leaves no temporary behind; a writer dropped before its commit
// leaves the folder as it was.
TEST_F(FsTest, ABatchOfFilesAppearsAtItsCommitOrNotAtAll) {
    stdfs::create_directories(dir / "in");
    writeFile(dir / "in" / "Report.TXT", "old");
    const auto entries = [&] { return std::distance(stdfs::directory_iterator(dir / "in"), {}); };
    {
        fs::FolderWriter w;
        ASSERT_TRUE(w.open("in"));
        w.setBatched(true);
        ASSERT_TRUE(w.writeAll("dropped.txt", "x"));
    }
    EXPECT_EQ(entries(), 1);
    fs::FolderWriter w;
    ASSERT_TRUE(w.open("in"));
    w.setBatched(true);
    for (const auto& [name, data] : {std::pair{"REPORT.txt", "new"}, std::pair{"New.txt", "1"},
                                     std::pair{"NEW.TXT", "2"}, std::pair{"b.txt", "b"}})
        ASSERT_TRUE(w.writeAll(name, data)) << name;
    EXPECT_EQ(w.writeAll("sub\\x.txt", "x").code(), 123u);
    EXPECT_EQ(readFile(dir / "in" / "Report.TXT"), "old");
    EXPECT_FALSE(stdfs::exists(dir / "in" / "b.txt"));
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(readFile(dir / "in" / "Report.TXT"), "new");
    EXPECT_EQ(readFile(dir / "in" / "New.txt"), "2");
    EXPECT_EQ(readFile(dir / "in" / "b.txt"), "b");
    EXPECT_EQ(entries(), 3);
    ASSERT_TRUE(w.commit()); // nothing left to put in place
}

// A file written in pieces stands under its name whole or not at all: while it is written and
// after a failed fill nothing new is in the folder, a file already there is replaced only by a
// whole one, and a link planted under the name is replaced, never followed.
TEST_F(FsTest, AFileWrittenInPiecesAppearsWholeOrNotAtAll) {
    stdfs::create_directories(dir / "out");
    stdfs::create_directories(dir / "elsewhere");
    writeFile(dir / "out" / "old.txt", "old");
    writeFile(dir / "elsewhere" / "target.txt", "kept");
    stdfs::create_symlink(dir / "elsewhere" / "target.txt", dir / "out" / "planted.txt");
    fs::FolderWriter w;
    ASSERT_TRUE(w.open("out"));
    struct Fill {
        stdfs::path folder;
        bool fails;
    };
    auto fill = [](fs::File& f, void* c) -> tq::Status {
        auto& how = *static_cast<Fill*>(c);
        // Midway, nothing but what stood there before is in the folder.
        EXPECT_EQ(std::distance(stdfs::directory_iterator(how.folder), {}), 2);
        if (tq::Status st = f.writeAll("first ", 6); !st)
            return st;
        return how.fails ? tq::Status(112) : f.writeAll("second", 6);
    };
    Fill ok{dir / "out", false}, bad{dir / "out", true};
    EXPECT_EQ(w.writeWith("failed.txt", fill, &bad).code(), 112u);
    EXPECT_EQ(w.writeWith("old.txt", fill, &bad).code(), 112u);
    EXPECT_EQ(readFile(dir / "out" / "old.txt"), "old");
    EXPECT_FALSE(stdfs::exists(dir / "out" / "failed.txt"));
    ASSERT_TRUE(w.writeWith("new.txt", fill, &ok));
    EXPECT_EQ(readFile(dir / "out" / "new.txt"), "first second");
    Fill again{dir / "out", false};
    auto fill3 = [](fs::File& f, void*) -> tq::Status { return f.writeAll("whole", 5); };
    ASSERT_TRUE(w.writeWith("old.txt", fill3, &again));
    EXPECT_EQ(readFile(dir / "out" / "old.txt"), "whole");
    ASSERT_TRUE(w.writeWith("planted.txt", fill3, &again));
    EXPECT_FALSE(stdfs::is_symlink(dir / "out" / "planted.txt"));
    EXPECT_EQ(readFile(dir / "out" / "planted.txt"), "whole");
    EXPECT_EQ(readFile(dir / "elsewhere" / "target.txt"), "kept");
    // Nothing temporary is left behind.
    std::vector<std::string> names;
    for (const auto& e : stdfs::directory_iterator(dir / "out"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.txt", "old.txt", "planted.txt"}));
}

// A folder writer writes into the folder it opened: when that folder is moved away and a link
// to another folder is planted under its path, files still go into the folder opened, in one
// piece and in pieces, and nothing reaches the other folder. A writer moved into another
// keeps the folder; the one it was moved from writes nowhere.
TEST_F(FsTest, AFolderWriterKeepsToTheFolderItOpened) {
    stdfs::create_directories(dir / "out");
    stdfs::create_directories(dir / "elsewhere");
    fs::FolderWriter w;
    ASSERT_TRUE(w.open("out"));
    ASSERT_TRUE(w.writeAll("before.txt", "before"));
    stdfs::rename(dir / "out", dir / "moved");
    stdfs::create_directory_symlink(dir / "elsewhere", dir / "out");
    auto fill = [](fs::File& f, void*) -> tq::Status { return f.writeAll("pieces", 6); };
    ASSERT_TRUE(w.writeAll("whole.txt", "whole"));
    ASSERT_TRUE(w.writeWith("pieces.txt", fill, nullptr));
    fs::FolderWriter moved(std::move(w));
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(w.writeWith("lost.txt", fill, nullptr).code(), 6u);
    ASSERT_TRUE(moved.writeWith("after.txt", fill, nullptr));
    // The name taken is replaced through a temporary name in the same folder.
    ASSERT_TRUE(moved.writeWith("before.txt", fill, nullptr));
    fs::FolderWriter assigned;
    assigned = std::move(moved);
    ASSERT_TRUE(assigned.writeAll("assigned.txt", "assigned"));
    EXPECT_TRUE(stdfs::is_empty(dir / "elsewhere"));
    std::vector<std::string> names;
    for (const auto& e : stdfs::directory_iterator(dir / "moved"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"after.txt", "assigned.txt", "before.txt",
                                               "pieces.txt", "whole.txt"}));
    EXPECT_EQ(readFile(dir / "moved" / "whole.txt"), "whole");
    EXPECT_EQ(readFile(dir / "moved" / "pieces.txt"), "pieces");
    EXPECT_EQ(readFile(dir / "moved" / "before.txt"), "pieces");
}

TEST_F(FsTest, AFolderReaderListsWhatTheListingGivesButTheDosBits) {
    stdfs::create_directories(dir / "in" / "Sub");
    writeFile(dir / "in" / "b.txt", "bb");
    writeFile(dir / "in" / "A.txt", "a");
    writeFile(dir / "in" / ".hidden", "h");
    writeFile(dir / "in" / "ro.txt", "read only");
    writeFile(dir / "in" / tq::cp1251ToUtf8("Счет.xml"), "account");
    stdfs::permissions(dir / "in" / "ro.txt", stdfs::perms::owner_write,
                       stdfs::perm_options::remove);
    stdfs::create_symlink("b.txt", dir / "in" / "link.txt");
    stdfs::create_symlink("nowhere", dir / "in" / "dangling");
    stdfs::last_write_time(dir / "in" / "A.txt",
                           stdfs::last_write_time(dir / "in" / "A.txt") - std::chrono::hours(30));
    std::vector<fs::Entry> listed, read;
    ASSERT_TRUE(fs::list("in", listed));
    fs::FolderReader r;
    EXPECT_EQ(r.list(read).code(), 6u);
    ASSERT_TRUE(r.open("in"));
    ASSERT_TRUE(r.list(read));
    ASSERT_EQ(read.size(), 8u);
    ASSERT_EQ(read.size(), listed.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(listed[i].name);
        EXPECT_EQ(read[i].name, listed[i].name);
        EXPECT_EQ(read[i].info.size, listed[i].info.size);
        EXPECT_EQ(read[i].info.date, listed[i].info.date);
        EXPECT_EQ(read[i].info.time, listed[i].info.time);
        EXPECT_EQ(read[i].info.attrib, listed[i].info.attrib);
    }
}

// A listing looks each entry's DOS attributes up inside the open folder: it gives the bits a
// look-up of the entry's whole path gives, for files with every kind of stored value (none, each
// bit, a value that is no number, one too long to keep), a link followed to its file, a dangling
// link, a folder and a Cyrillic name.
TEST_F(FsTest, AListingGivesTheDosBitsOfEachEntryAsItsPathDoes) {
    const stdfs::path in = dir / "dos";
    stdfs::create_directories(in / "Sub");
    struct File {
        const char* name;
        const char* value; // user.DOSATTRIB as stored, nullptr for none
        uint32_t attrib;   // what the listing gives
    } files[] = {
        {"plain.txt", nullptr, fs::AttrArchive},
        {"hidden.txt", "0x2", fs::AttrHidden},
        {"system.txt", "0x4", fs::AttrSystem},
        {"archive.txt", "0x20", fs::AttrArchive},
        {"none.txt", "0x0", 0},
        {"all.txt", "0x27", fs::AttrArchive | fs::AttrHidden | fs::AttrSystem},
        {"junk.txt", "zz", fs::AttrArchive},
        {"long.txt", "0x0000000000000000000000000000000000000002", fs::AttrArchive},
        {"Скрытый.xml", "0x2", fs::AttrHidden},
    };
    for (const File& f : files) {
        const stdfs::path at = in / tq::cp1251ToUtf8(f.name);
        writeFile(at, f.name);
        if (f.value) {
            ASSERT_EQ(::setxattr(at.c_str(), "user.DOSATTRIB", f.value, std::strlen(f.value), 0),
                      0)
                << f.name;
        }
    }
    stdfs::create_symlink("hidden.txt", in / "link.txt");
    stdfs::create_symlink("nowhere", in / "dangling");
    std::vector<fs::Entry> listed;
    ASSERT_TRUE(fs::list("dos", listed));
    ASSERT_EQ(listed.size(), std::size(files) + 3);
    auto attribOf = [&](const std::string& name) -> uint32_t {
        for (const fs::Entry& e : listed)
            if (e.name == name)
                return e.info.attrib;
        ADD_FAILURE() << name << " not listed";
        return ~0u;
    };
    for (const File& f : files)
        EXPECT_EQ(attribOf(f.name), f.attrib) << f.name;
    EXPECT_EQ(attribOf("link.txt"), fs::AttrHidden | fs::AttrLink);
    EXPECT_EQ(attribOf("dangling"), fs::AttrSystem | fs::AttrLink);
    EXPECT_EQ(attribOf("Sub"), fs::AttrDirectory);
    for (const fs::Entry& e : listed) {
        if (e.name == "dangling")
            continue;
        fs::Info byPath;
        ASSERT_TRUE(fs::stat("dos\\" + e.name, byPath)) << e.name;
        EXPECT_EQ(e.info.attrib, byPath.attrib) << e.name;
    }
}

// A listing that reads its files lists every entry as the plain listing does, and holds the
// bytes of exactly the plain files it could take whole: none of a link, a pipe, a folder, a
// file over the size for each, nor past the total.
TEST_F(FsTest, AListingThatReadsItsFilesListsWhatThePlainListingLists) {
    const stdfs::path in = dir / "ahead";
    stdfs::create_directories(in / "Sub");
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty.xml", ""},           {"a.xml", "<a/>"},      {"exact.xml", "0123456789"},
        {"over.xml", "0123456789!"}, {"hidden.xml", "<h/>"}, {"Счёт.xml", "\xd1\xf7"},
    };
    for (const auto& [name, text] : files)
        writeFile(in / tq::cp1251ToUtf8(name), text);
    ASSERT_EQ(::setxattr((in / "hidden.xml").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
    stdfs::create_symlink("a.xml", in / "link.xml");
    stdfs::create_symlink("nowhere", in / "dangling.xml");
    ASSERT_EQ(::mkfifo((in / "pipe.xml").c_str(), 0600), 0);
    auto textOf = [&](const std::string& name) -> const std::string* {
        for (const auto& [n, t] : files)
            if (n == name)
                return &t;
        return nullptr;
    };

    std::vector<fs::Entry> plain;
    ASSERT_TRUE(fs::list("ahead", plain));
    for (const std::size_t total : {std::size_t(1000), std::size_t(14)}) {
        SCOPED_TRACE(total);
        std::vector<fs::Entry> read;
        ASSERT_TRUE(fs::list("ahead", read, {}, fs::ReadAhead{10, total}));
        ASSERT_EQ(read.size(), plain.size());
        std::size_t taken = 0, files = 0;
        for (std::size_t i = 0; i < read.size(); ++i) {
            const fs::Entry& e = read[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(e.name, plain[i].name);
            EXPECT_EQ(e.info.size, plain[i].info.size);
            EXPECT_EQ(e.info.date, plain[i].info.date);
            EXPECT_EQ(e.info.time, plain[i].info.time);
            EXPECT_EQ(e.info.attrib, plain[i].info.attrib);
            EXPECT_FALSE(plain[i].bytes);
            const std::string* text = textOf(e.name);
            if (!text || text->size() > 10) {
                EXPECT_FALSE(e.bytes);
                continue;
            }
            if (e.bytes) {
                EXPECT_EQ(*e.bytes, *text);
                taken += e.bytes->size();
                ++files;
            }
        }
        // Every file that fits is read when the total has room for all of them; otherwise no
        // more than the total.
        EXPECT_LE(taken, total);
        if (total == 1000)
            EXPECT_EQ(files, 5u);
        else
            EXPECT_LT(files, 5u);
    }
}

// A folder of many files is read a batch at a time through the system's ring of calls: the same
// entries, attributes and bytes as one file at a time, the budget taken in the same order, and
// no descriptor left open. Three batches and a part, with an empty file, files over the size
// for each, a hidden one, links, a pipe and a folder among them.
TEST_F(FsTest, AListingReadInBatchesGivesWhatOneFileAtATimeGives) {
    const stdfs::path in = dir / "many";
    stdfs::create_directories(in / "Sub");
    for (int i = 0; i < 110; ++i) {
        const std::string text(static_cast<std::size_t>(i % 13), static_cast<char>('a' + i % 26));
        writeFile(in / ("f" + std::to_string(i) + ".xml"), text);
    }
    ASSERT_EQ(::setxattr((in / "f7.xml").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
    stdfs::create_symlink("f1.xml", in / "link.xml");
    stdfs::create_symlink("nowhere", in / "dangling.xml");
    ASSERT_EQ(::mkfifo((in / "pipe.xml").c_str(), 0600), 0);
    const auto openFiles = [] {
        return std::distance(stdfs::directory_iterator("/proc/self/fd"),
                             stdfs::directory_iterator());
    };
    for (const std::size_t total : {std::size_t(1) << 20, std::size_t(300)}) {
        SCOPED_TRACE(total);
        std::vector<fs::Entry> byOne, byRing;
        fs::detail::FileRing::setAllowed(false);
        ASSERT_TRUE(fs::list("many", byOne, {}, fs::ReadAhead{10, total}));
        fs::detail::FileRing::setAllowed(true);
        const auto before = openFiles();
        ASSERT_TRUE(fs::list("many", byRing, {}, fs::ReadAhead{10, total}));
        EXPECT_EQ(openFiles(), before);
        ASSERT_EQ(byRing.size(), byOne.size());
        ASSERT_EQ(byRing.size(), 110u + 4u);
        std::size_t withBytes = 0;
        for (std::size_t i = 0; i < byOne.size(); ++i) {
            const fs::Entry &a = byOne[i], &b = byRing[i];
            SCOPED_TRACE(a.name);
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.info.size, a.info.size);
            EXPECT_EQ(b.info.date, a.info.date);
            EXPECT_EQ(b.info.time, a.info.time);
            EXPECT_EQ(b.info.attrib, a.info.attrib);
            ASSERT_EQ(b.bytes.has_value(), a.bytes.has_value());
            if (a.bytes) {
                EXPECT_EQ(*b.bytes, *a.bytes);
                ++withBytes;
            }
        }
        // The 16 files of 11 and 12 bytes are over the size for each; a tight total leaves
        // further files out.
        if (total == 300)
            EXPECT_LT(withBytes, 94u);
        else
            EXPECT_EQ(withBytes, 94u);
    }
}

// Entries come in the order of their names without regard to case, in the code page's letters,
// names of one key in the order of their bytes: names sharing a long head among them, one that is
// the head alone, and one that is all another's head.
TEST_F(FsTest, AListingGivesItsNamesInTheOrderOfTheirLetters) {
    const stdfs::path in = dir / "order";
    stdfs::create_directories(in);
    const std::vector<std::string> expected = {
        "SBC0123_20240301_",
        "SBC0123_20240301_0001.xml",
        "sbc0123_20240301_0001.xml.bak",
        "SBC0123_20240301_0002.XML",
        "sbc0123_20240301_0002.xml",
        "SBC0123_20240301_A.xml",
        "sbc0123_20240301_b.xml",
        "SBC0123_20240301_Б.xml",
        "SBC0123_20240301_в.xml",
        "SBC0123_20240301_Я.xml",
        "SBC0124.xml",
    };
    // Without the last name every name begins with the first one; with it they share less.
    for (const std::size_t n : {expected.size() - 1, expected.size()}) {
        SCOPED_TRACE(n);
        for (std::size_t i = n; i-- > 0;)
            writeFile(in / tq::cp1251ToUtf8(expected[i]), "x");
        std::vector<fs::Entry> listed;
        ASSERT_TRUE(fs::list("order", listed));
        std::vector<std::string> names;
        for (const fs::Entry& e : listed)
            names.push_back(e.name);
        EXPECT_EQ(names, std::vector<std::string>(expected.begin(), expected.begin() + n));
    }
}

TEST_F(FsTest, AFolderReaderReadsWholeFilesWhateverTheListingSaid) {
    stdfs::create_directories(dir / "in" / "sub");
    const std::string big(100000, 'b');
    writeFile(dir / "in" / "Report.TXT", "report");
    writeFile(dir / "in" / tq::cp1251ToUtf8("Счет.xml"), "account");
    writeFile(dir / "in" / "big.bin", big);
    writeFile(dir / "in" / "empty.txt", "");
    fs::FolderReader r;
    std::string out = "stale";
    EXPECT_EQ(r.readAll("Report.TXT", out, 6, 100).code(), 6u);
    EXPECT_EQ(r.open("missing").code(), 2u);
    ASSERT_TRUE(r.open("IN"));
    struct Read {
        const char* name;
        std::size_t expected, limit;
        uint32_t code;
        std::string text;
    } reads[] = {
        {"Report.TXT", 6, 100, 0, "report"},
        {"REPORT.txt", 6, 100, 0, "report"},  // another spelling on disk
        {"Report.TXT", 2, 100, 0, "report"},  // grown since the listing
        {"Report.TXT", 50, 100, 0, "report"}, // shrunk since the listing
        {"СЧЕТ.XML", 7, 100, 0, "account"},
        {"big.bin", 10, 200000, 0, big}, // grown well past the first read
        {"big.bin", 100000, 100000, 0, big},
        {"big.bin", 100000, 99999, 112, ""}, // over the limit: nothing kept
        {"big.bin", 10, 5000, 112, ""},
        {"empty.txt", 0, 100, 0, ""},
        {"nosuch.txt", 5, 100, 2, ""},
        {"..", 0, 100, 123, ""},
        {"sub\\x.txt", 0, 100, 123, ""},
    };
    for (const Read& c : reads) {
        out = "stale";
        EXPECT_EQ(r.readAll(c.name, out, c.expected, c.limit).code(), c.code) << c.name;
        EXPECT_EQ(out, c.text) << c.name << " " << c.expected;
    }
    EXPECT_FALSE(r.readAll("sub", out, 0, 100).ok());
    EXPECT_EQ(out, "");
}

// A file opened by its name inside an open folder is the file File::open finds by the whole
// path, with the same refusals: the name as written or in another spelling on disk, Cyrillic
// names in UTF-8 and names another tool wrote in CP1251 bytes, a link followed as an open
// follows it, a folder refused, a missing file and names that are no plain names.
TEST_F(FsTest, AFileOpenedInsideItsFolderIsTheOneItsPathOpens) {
    const stdfs::path in = dir / "in";
    stdfs::create_directories(in / "sub");
    writeFile(in / "Report.TXT", "report");
    writeFile(in / tq::cp1251ToUtf8("Счет.xml"), "account");
    writeFile(in / std::string("\xD1\xF7\xE5\xF2.txt"), "raw bytes"); // "Счет.txt" in CP1251
    writeFile(in / "empty.txt", "");
    stdfs::create_symlink("Report.TXT", in / "link.txt");
    fs::FolderReader r;
    fs::File f;
    uint64_t size = 7;
    EXPECT_EQ(r.openFile("Report.TXT", f, size).code(), 6u);
    ASSERT_TRUE(r.open("IN\\"));
    for (const char* name :
         {"Report.TXT", "REPORT.txt", "Счет.xml", "СЧЕТ.XML", "Счет.txt", "empty.txt", "link.txt",
          "sub", "nosuch.txt", "..", ".", "sub\\x", "a:b", ""}) {
        SCOPED_TRACE(name);
        fs::File whole;
        const tq::Status want = whole.open(std::string("in\\") + name, fs::Mode::Read);
        const tq::Status got = r.openFile(name, f, size);
        if (!fs::isPlainName(name)) {
            EXPECT_EQ(got.code(), 123u);
            EXPECT_FALSE(f.isOpen());
            continue;
        }
        ASSERT_EQ(got.code(), want.code());
        EXPECT_EQ(f.isOpen(), got.ok());
        if (!got)
            continue;
        uint64_t wholeSize = 0;
        ASSERT_TRUE(whole.size(wholeSize));
        EXPECT_EQ(size, wholeSize);
        EXPECT_EQ(f.posixPath(), whole.posixPath());
        std::string a(size + 1, '?'), b(size + 1, '?');
        std::size_t na = 0, nb = 0;
        ASSERT_TRUE(f.read(a.data(), a.size(), na));
        ASSERT_TRUE(whole.read(b.data(), b.size(), nb));
        EXPECT_EQ(a.substr(0, na), b.substr(0, nb));
        EXPECT_EQ(na, size);
    }
    // A pipe where a file stood is refused at once, as a folder is: the open does not wait for
    // a writer.
    ASSERT_EQ(::mkfifo((in / "pipe.xml").c_str(), 0600), 0);
    EXPECT_EQ(r.openFile("pipe.xml", f, size).code(), 5u);
    EXPECT_FALSE(f.isOpen());
    // A file that goes while the folder is open is missing like any other.
    ASSERT_TRUE(r.openFile("empty.txt", f, size));
    stdfs::remove(in / "empty.txt");
    EXPECT_EQ(r.openFile("empty.txt", f, size).code(), 2u);
    EXPECT_FALSE(f.isOpen());
}

// A file opened with the size its listing gave is read as it is opened only while it still holds
// just those bytes; any other file is the one openFile opens, with openFile's refusals and its
// size as it stands, and reads whole from its start: one grown or shrunk since the listing, one
// in another spelling on disk, a link to a file, a pipe, a folder, devices that give nothing or
// fill any room, a missing file and names that are no plain names.
TEST_F(FsTest, AFileOpenedWithItsListedSizeIsReadAtOnceOnlyWhileItHoldsJustThat) {
    const stdfs::path in = dir / "in";
    stdfs::create_directories(in / "sub");
    writeFile(in / "Report.TXT", "report");
    writeFile(in / tq::cp1251ToUtf8("Счет.xml"), "account");
    stdfs::create_symlink("Report.TXT", in / "link.txt");
    stdfs::create_symlink("/dev/null", in / "null.xml");
    stdfs::create_symlink("/dev/zero", in / "zero.xml");
    ASSERT_EQ(::mkfifo((in / "pipe.xml").c_str(), 0600), 0);
    fs::FolderReader r;
    ASSERT_TRUE(r.open("in"));
    struct Open {
        const char* name;
        uint64_t listed;
        std::size_t got; // read as it was opened
        const char* text;
    } opens[] = {
        {"Report.TXT", 6, 6, "report"},
        {"Report.TXT", 2, 0, "report"},  // grown since the listing
        {"Report.TXT", 50, 0, "report"}, // shrunk since the listing
        {"Report.TXT", 0, 0, "report"},  // no size listed
        {"REPORT.txt", 6, 0, "report"},  // another spelling on disk
        {"Счет.xml", 7, 7, "account"},
        {"link.txt", 6, 6, "report"},
        {"null.xml", 4, 0, nullptr},
        {"zero.xml", 4, 0, nullptr},
        {"pipe.xml", 4, 0, nullptr},
        {"sub", 4, 0, nullptr},
        {"nosuch.txt", 4, 0, nullptr},
        {"..", 4, 0, nullptr},
        {"sub\\x.txt", 4, 0, nullptr},
    };
    for (const Open& c : opens) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.listed));
        fs::File plain, f;
        uint64_t plainSize = 0, size = 99;
        const tq::Status want = r.openFile(c.name, plain, plainSize);
        std::string buf(c.listed + 1, '?');
        std::size_t got = 99;
        const tq::Status st = r.openListed(c.name, c.listed, buf.data(), got, f, size);
        ASSERT_EQ(st.code(), want.code());
        EXPECT_EQ(got, c.got);
        EXPECT_EQ(f.isOpen(), st.ok());
        if (!c.text) {
            EXPECT_FALSE(st.ok());
            continue;
        }
        ASSERT_TRUE(st);
        EXPECT_EQ(size, plainSize);
        EXPECT_EQ(f.posixPath(), plain.posixPath());
        std::string text = buf.substr(0, got);
        if (!got) {
            text.assign(size + 1, '?');
            std::size_t n = 0;
            ASSERT_TRUE(f.read(text.data(), text.size(), n));
            text.resize(n);
        }
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(FsTest, CyrillicNamesRoundTripBetweenCp1251AndUtf8) {
    std::string name = "Заголовок.xml";                    // CP1251 in the binary
    ASSERT_FALSE(fs::writeAll("Отчёты\\" + name, "data")); // folder not there yet
    ASSERT_TRUE(fs::createFolder("Отчёты"));
    ASSERT_TRUE(fs::writeAll("Отчёты\\" + name, "data"));
    // On disk the names are UTF-8.
    stdfs::path onDisk = dir.path() / stdfs::u8path(tq::cp1251ToUtf8("Отчёты")) /
                         stdfs::u8path(tq::cp1251ToUtf8(name));
    EXPECT_EQ(readFile(onDisk), "data");
    // Listing gives them back in CP1251, and case does not matter for Cyrillic either.
    std::vector<fs::Entry> entries;
    ASSERT_TRUE(fs::list("ОТЧЁТЫ", entries, "заголовок.*"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, name);
    EXPECT_EQ(fs::fromPosix(onDisk.string()), dir.str() + "/Отчёты/" + name);
}

TEST_F(FsTest, NamesWrittenInCp1251BytesByOtherToolsCanBeOpened) {
    std::string raw = "Квитанция.txt"; // CP1251 bytes: not UTF-8
    writeFile(dir.path() / raw, "k");
    std::vector<fs::Entry> entries;
    ASSERT_TRUE(fs::list("", entries, "*.txt"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, raw);
    std::string text;
    ASSERT_TRUE(fs::readAll("КВИТАНЦИЯ.TXT", text));
    EXPECT_EQ(text, "k");
}

TEST_F(FsTest, MasksMatchWithoutCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"a.xml", "*.xml", true},
        {"A.XML", "*.xml", true},
        {"a.xmlx", "*.xml", false},
        {"abc", "*.*", true},
        {"abc", "a*.*", true},
        {"abc.d", "a?c.*", true},
        {"ac.d", "a?c.*", false},
        {"kwtb_1.txt", "KWT*", true},
        {"ОТЧЁТ.txt", "отчёт*", true},
        {"x.arj", "*.ARJ", true},
        {"abc", "*.", true},
        {"ab.c", "*.", false},
        {"a.xml", "..\\*.xml", false},
        {"a.xml", "x/*.xml", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
        {"xml", "*.xml", false},
        {".xml", "*.xml", true},
        {"a.xml.bak", "*.xml", false},
        {"акт.XML", "*.xml", true},
        {"Акт_Счёт", "*СЧЁТ", true},
        {"Акт_Счет", "*СЧЁТ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs::matchMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
    EXPECT_TRUE(fs::matchMasks("b.txt", "*.xml|*.txt"));
    EXPECT_FALSE(fs::matchMasks("b.doc", "*.xml|*.txt"));
    EXPECT_TRUE(fs::matchMasks("b.doc", ""));
}

// Separators, control characters, the characters Windows keeps out of names and names longer
// than the disk holds (counted in the UTF-8 bytes a CP1251 name takes there) are refused.
TEST_F(FsTest, PlainNamesStayInsideTheirFolderAndFitTheDisk) {
    const std::string cyr128(128, '\xC0'); // 128 letters "А": 256 bytes on disk
    const std::vector<std::string> bad = {
        "", ".", "..", "..\\x", "a/b", "C:x", "a\nb", "a\tb", "a\rb", std::string("a\0b", 3),
        "a\x7F", "\\\\srv\\s", "a<b", "a>b", "a|b", "a\"b", "a*b", "a?b", std::string(256, 'x'),
        std::string(300, 'x'), cyr128, "x\xB9" + std::string(253, 'x')};
    for (const std::string& name : bad)
        EXPECT_FALSE(fs::isPlainName(name)) << name.size() << ": " << name;
    const std::vector<std::string> good = {
        "a.xml", "..a", "Заголовок.xml", "a b.txt", "a&b'c;d.xml", std::string(255, 'x'),
        std::string(127, '\xC0') + "x", "Ромашка_12_3_aUZ1_R.xml"};
    for (const std::string& name : good)
        EXPECT_TRUE(fs::isPlainName(name)) << name.size() << ": " << name;
}

TEST_F(FsTest, RuntimeDrivesStandInFrontAndAreRemovedByExactTarget) {
    stdfs::create_directories(dir / "keys1");
    stdfs::create_directories(dir / "keys2");
    EXPECT_EQ(fs::driveType("Q:\\"), 1);
    ASSERT_TRUE(fs::defineDrive("Q:", dir.str() + "/keys1"));
    ASSERT_TRUE(fs::defineDrive("q:", dir.str() + "/keys2"));
    EXPECT_EQ(fs::toPosix("Q:\\k.key"), dir.str() + "/keys2/k.key");
    EXPECT_EQ(fs::driveType("Q:\\"), 3);
    std::string targets;
    ASSERT_TRUE(fs::queryDrive("Q:", targets));
    EXPECT_EQ(targets, dir.str() + "/keys2" + std::string(1, '\0') + dir.str() + "/keys1");
    EXPECT_EQ(fs::queryDrive("Q", targets).code(), 87u);
    EXPECT_EQ(fs::removeDrive("Q:", dir.str() + "/keys3").code(), 2u);
    ASSERT_TRUE(fs::removeDrive("Q:", dir.str() + "/KEYS2"));
    EXPECT_EQ(fs::toPosix("Q:\\k.key"), dir.str() + "/keys1/k.key");
    ASSERT_TRUE(fs::removeDrive("Q:", dir.str() + "/keys1"));
    EXPECT_EQ(fs::toPosix("Q:\\k.key"), dir.str() + "/drives/q/k.key");
    EXPECT_EQ(fs::defineDrive("QQ", "x").code(), 87u);
}

// A file others put in our folders is read only when it is a plain file: a link to a file
// elsewhere, a pipe (never waited on), a device and a folder are refused with error 5; a file
// in a folder reached through a link is still read.
TEST_F(FsTest, PlainReadingRefusesLinksPipesDevicesAndFolders) {
    stdfs::create_directories(dir / "in");
    stdfs::create_directories(dir / "elsewhere");
    writeFile(dir / "in" / "plain.txt", "receipt");
    writeFile(dir / "elsewhere" / "secret.txt", "secret");
    stdfs::create_symlink(dir / "elsewhere" / "secret.txt", dir / "in" / "link.txt");
    stdfs::create_symlink("nowhere", dir / "in" / "dangling.txt");
    ASSERT_EQ(::mkfifo((dir / "in" / "pipe.txt").c_str(), 0600), 0);
    stdfs::create_directory(dir / "in" / "folder.txt");
    stdfs::create_directory_symlink(dir / "in", dir / "via");
    struct Case {
        std::string path;
        uint32_t code;
        const char* text;
    } cases[] = {
        {(dir / "in" / "plain.txt").string(), 0, "receipt"},
        {"in\\PLAIN.TXT", 0, "receipt"},
        {(dir / "via" / "plain.txt").string(), 0, "receipt"},
        {(dir / "in" / "link.txt").string(), 5, ""},
        {(dir / "in" / "dangling.txt").string(), 5, ""},
        {(dir / "in" / "pipe.txt").string(), 5, ""},
        {(dir / "in" / "folder.txt").string(), 5, ""},
        {"/dev/null", 5, ""},
        {(dir / "in" / "missing.txt").string(), 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string out = "left over";
        EXPECT_EQ(fs::readAllPlain(c.path, out).code(), c.code);
        EXPECT_EQ(out, c.code == 0 ? std::string(c.text) : std::string());
    }
    // A file above the limit is not kept.
    std::string big = "left over";
    EXPECT_EQ(fs::readAllPlain((dir / "in" / "plain.txt").string(), big, 6).code(), 112u);
    EXPECT_EQ(big, "");
    EXPECT_TRUE(fs::readAllPlain((dir / "in" / "plain.txt").string(), big, 7));
    // The ordinary reading follows the link, as it always did.
    std::string out;
    ASSERT_TRUE(fs::readAll((dir / "in" / "link.txt").string(), out));
    EXPECT_EQ(out, "secret");
}

TEST_F(FsTest, NetworkSharesAreFoldersOfTheTable) {
    EXPECT_EQ(fs::toPosix("\\\\srv\\exch\\in\\a.txt"), dir.str() + "/net/srv/exch/in/a.txt");
    EXPECT_EQ(fs::toPosix("\\\\srv\\exch\\..\\..\\x"), dir.str() + "/net/srv/exch/x");
    EXPECT_EQ(tq::ini::netConnect("\\\\srv\\exch").code(), 67u);
    stdfs::create_directories(dir / "net/srv/exch");
    EXPECT_TRUE(tq::ini::netConnect("\\\\SRV\\Exch"));
    EXPECT_EQ(fs::driveType("\\\\srv\\exch\\"), 4);
    writeFile(dir / "TQ_EXD.ini", "[Drives]\r\n\\\\srv\\exch=/var/tmp\r\n");
    fs::reloadDrives();
    EXPECT_EQ(fs::toPosix("\\\\SRV\\EXCH\\a"), "/var/tmp/a");
}

TEST_F(FsTest, ErrorsCarryTheWin32Codes) {
    fs::File f;
    EXPECT_EQ(f.open("missing.txt", fs::Mode::Read).code(), 2u);
    EXPECT_EQ(f.open("nofolder\\missing.txt", fs::Mode::Read).code(), 3u);
    EXPECT_EQ(f.open(dir.str(), fs::Mode::Read).code(), 5u); // a folder is no file
    ASSERT_TRUE(fs::writeAll("a.txt", "1"));
    EXPECT_EQ(f.open("a.txt", fs::Mode::CreateNew).code(), 80u);
    EXPECT_EQ(fs::createFolder("a.txt").code(), 183u);
    // Opened for writing, a folder is no file either.
    ASSERT_TRUE(fs::createFolder("sub"));
    for (fs::Mode m : {fs::Mode::Create, fs::Mode::ReadWrite, fs::Mode::Append})
        EXPECT_EQ(f.open("SUB", m).code(), 5u);
    EXPECT_EQ(f.open("sub", fs::Mode::CreateNew).code(), 80u);
    // Every missing folder of a path is made; a file on the way or at the end is error 3.
    struct Folders {
        const char* path;
        uint32_t code;
    } folders[] = {
        {"sub", 0},   {"SUB\\x\\y\\z", 0}, {"sub\\X\\Y\\w", 0},
        {"a.txt", 3}, {"a.txt\\below", 3}, {"sub\\x\\y\\z\\..\\..\\v", 0},
    };
    for (const Folders& c : folders)
        EXPECT_EQ(fs::createFolders(c.path).code(), c.code) << c.path;
    EXPECT_TRUE(stdfs::is_directory(dir / "sub/x/y/z"));
    EXPECT_TRUE(stdfs::is_directory(dir / "sub/x/y/w"));
    EXPECT_TRUE(stdfs::is_directory(dir / "sub/x/v"));
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir / "sub"), {}), 1);
    EXPECT_EQ(fs::win32FromErrno(ENOSPC), 112u);
    EXPECT_EQ(fs::win32FromErrno(EACCES), 5u);
}

TEST_F(FsTest, RenameReplacesOnlyWhenAskedAndCopyKeepsTheTime) {
    ASSERT_TRUE(fs::writeAll("a.txt", "A"));
    ASSERT_TRUE(fs::writeAll("b.txt", "B"));
    EXPECT_EQ(fs::rename("a.txt", "b.txt").code(), 183u);
    EXPECT_EQ(readFile(dir / "b.txt"), "B");
    ASSERT_TRUE(fs::rename("a.txt", "B.TXT", true)); // same file, found without case
    EXPECT_EQ(readFile(dir / "b.txt"), "A");
    EXPECT_FALSE(stdfs::exists(dir / "a.txt"));

    int32_t date = tq::dateFromYmd(2023, 5, 17), time = tq::clockFromHms(13, 45, 10);
    ASSERT_TRUE(fs::setTimes("b.txt", date, time));
    ASSERT_TRUE(fs::copyFile("b.txt", "c.txt"));
    EXPECT_FALSE(fs::copyFile("b.txt", "c.txt", true));
    fs::Info info;
    ASSERT_TRUE(fs::stat("c.txt", info));
    EXPECT_EQ(info.date, date);
    EXPECT_EQ(info.time, time);
    EXPECT_EQ(info.size, 1u);
    EXPECT_EQ(info.attrib & fs::AttrArchive, fs::AttrArchive);
}

TEST_F(FsTest, AtomicReplaceLeavesNoTemporaryAndKeepsPermissions) {
    writeFile(dir / "TQ_EXD.ini", "old");
    ::chmod((dir / "TQ_EXD.ini").c_str(), 0640);
    ASSERT_TRUE(fs::writeAtomic("tq_exd.INI", "new contents"));
    EXPECT_EQ(readFile(dir / "TQ_EXD.ini"), "new contents");
    struct stat st;
    ASSERT_EQ(::stat((dir / "TQ_EXD.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int files = 0;
    for (auto& e : stdfs::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // A target that cannot be replaced keeps its content and leaves nothing behind.
    stdfs::create_directories(dir / "ro");
    writeFile(dir / "ro/f.txt", "keep");
    ::chmod((dir / "ro").c_str(), 0555);
    if (::access((dir / "ro").c_str(), W_OK) != 0) { // not root
        EXPECT_EQ(fs::writeAtomic("ro\\f.txt", "lost").code(), 5u);
        EXPECT_EQ(readFile(dir / "ro/f.txt"), "keep");
    }
    ::chmod((dir / "ro").c_str(), 0755);
}

// A file handed over is new or not there: written whole under its name, never over a file
// there (error 80, that file untouched), and nothing of the attempt left beside it.
TEST_F(FsTest, ANewFileNeverReplacesOneThereAndLeavesNothingBehind) {
    ASSERT_TRUE(fs::writeNew("out.001", "first"));
    EXPECT_EQ(readFile(dir / "out.001"), "first");
    EXPECT_EQ(fs::writeNew("out.001", "second").code(), 80u);
    EXPECT_EQ(readFile(dir / "out.001"), "first");
    stdfs::create_directories(dir / "taken.002");
    EXPECT_FALSE(fs::writeNew("taken.002", "x"));
    int entries = 0;
    for (auto& e : stdfs::directory_iterator(dir.path()))
        entries += e.path().filename().string()[0] == '.';
    EXPECT_EQ(entries, 0) << "no temporary stays";
}

TEST_F(FsTest, TemporaryFilesGetUniqueNames) {
    std::string a, b;
    ASSERT_TRUE(fs::createTempFile("", "zn_gzip", a));
    ASSERT_TRUE(fs::createTempFile("", "zn_gzip", b));
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
}

TEST_F(FsTest, HandlesReadWriteSeekAndSize) {
    fs::File f;
    ASSERT_TRUE(f.open("h.bin", fs::Mode::Create));
    ASSERT_TRUE(f.writeAll("0123456789", 10));
    ASSERT_TRUE(f.close());
    ASSERT_TRUE(f.open("h.bin", fs::Mode::ReadWrite));
    uint64_t size = 0;
    ASSERT_TRUE(f.size(size));
    EXPECT_EQ(size, 10u);
    ASSERT_TRUE(f.seek(4));
    char buf[16] = {};
    std::size_t got = 0;
    ASSERT_TRUE(f.read(buf, sizeof buf, got));
    EXPECT_EQ(got, 6u);
    EXPECT_STREQ(buf, "456789");
    ASSERT_TRUE(f.open("h.bin", fs::Mode::Append));
    ASSERT_TRUE(f.writeAll("AB", 2));
    ASSERT_TRUE(f.close());
    // A closed handle says so with every call.
    EXPECT_EQ(f.read(buf, sizeof buf, got).code(), 6u);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(f.size(size).code(), 6u);
    EXPECT_EQ(f.seek(0).code(), 6u);
    EXPECT_EQ(readFile(dir / "h.bin"), "0123456789AB");
}

TEST_F(FsTest, ReadAllGivesEveryByteWhateverTheSizeTheFileTells) {
    // Sizes about the first room (4 KB, or the size and a byte) and past one read's step; the
    // bytes are every value, NULs among them.
    for (const std::size_t n : {0u, 1u, 4095u, 4096u, 4097u, 65536u, 65537u, 300001u}) {
        std::string bytes(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
        writeFile(dir / "all.bin", bytes);
        std::string out = "left from before";
        ASSERT_TRUE(fs::readAll("all.bin", out)) << n;
        EXPECT_EQ(out.size(), n);
        EXPECT_TRUE(out == bytes) << n;
        // The plain reading takes the same road, up to its limit and not a byte past it.
        const std::string path = (dir / "all.bin").string();
        std::string plain = "left from before";
        ASSERT_TRUE(fs::readAllPlain(path, plain, n)) << n;
        EXPECT_TRUE(plain == bytes) << n;
        if (n > 0) {
            EXPECT_EQ(fs::readAllPlain(path, plain, n - 1).code(), 112u) << n;
            EXPECT_TRUE(plain.empty()) << n;
        }
    }
    // A file that tells no size (as the system's own files do) is read to its end all the same,
    // past the first room: the test's own memory map runs to many kilobytes.
    std::string maps;
    ASSERT_TRUE(fs::readAll("/proc/self/maps", maps));
    EXPECT_GT(maps.size(), 4096u);
    EXPECT_EQ(maps.back(), '\n');
    EXPECT_NE(maps.find("[stack]"), std::string::npos);
    // A file that is not there gives nothing.
    std::string none = "x";
    EXPECT_FALSE(fs::readAll("absent.bin", none));
    EXPECT_TRUE(none.empty());
}

TEST_F(FsTest, AtomicFilesReplaceTheTargetOnlyOnCommit) {
    writeFile(dir / "t.dbf", "old");
    ::chmod((dir / "t.dbf").c_str(), 0640);
    auto regularFiles = [&] {
        int n = 0;
        for (auto& e : stdfs::directory_iterator(dir.path()))
            n += e.is_regular_file();
        return n;
    };
    {
        fs::AtomicFile f;
        ASSERT_TRUE(f.open("T.DBF"));
        ASSERT_TRUE(f.file().writeAll("header-and-records", 18));
        EXPECT_EQ(readFile(dir / "t.dbf"), "old");
        // Dropped without commit: the old file stays and the temporary one goes.
    }
    EXPECT_EQ(readFile(dir / "t.dbf"), "old");
    EXPECT_EQ(regularFiles(), 1);

    fs::AtomicFile f;
    ASSERT_TRUE(f.open("t.dbf"));
    ASSERT_TRUE(f.file().writeAll("header-and-records", 18));
    // A count patched in at the front once the records are written.
    ASSERT_TRUE(f.file().seek(0));
    ASSERT_TRUE(f.file().writeAll("HEAD", 4));
    ASSERT_TRUE(f.commit());
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(readFile(dir / "t.dbf"), "HEADer-and-records");
    struct stat st;
    ASSERT_EQ(::stat((dir / "t.dbf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(regularFiles(), 1);

    EXPECT_EQ(f.open("nofolder\\x.dbf").code(), 3u);
    stdfs::create_directories(dir / "sub");
    EXPECT_EQ(f.open("sub").code(), 5u);
    EXPECT_FALSE(f.commit());
}

// A move to another file system: the whole file or nothing at the target, never a temporary
// left beside it; a target that is there is kept; a full disk fails with its code and keeps the
// source.
TEST_F(FsTest, MoveToAnotherFileSystemLandsWholeOrNotAtAll) {
    tq::test::ScratchFileSystem other(dir.path());
    if (!other.ok())
        GTEST_SKIP() << other.why();
    const std::string data = tq::test::randomBytes(300000, 7);
    writeFile(dir / "src.bin", data);
    const std::string target = (other.path() / "dst.bin").string();
    ASSERT_TRUE(fs::rename("src.bin", target));
    EXPECT_EQ(readFile(target), data);
    EXPECT_FALSE(stdfs::exists(dir / "src.bin"));

    writeFile(dir / "src.bin", "other");
    EXPECT_EQ(fs::rename("src.bin", target).code(), 183u);
    EXPECT_EQ(readFile(target), data);
    EXPECT_EQ(readFile(dir / "src.bin"), "other");
    ASSERT_TRUE(fs::rename("src.bin", target, true));
    EXPECT_EQ(readFile(target), "other");
    EXPECT_TRUE(tq::test::temporariesUnder(other.path()).empty());

    tq::test::ScratchFileSystem small(dir.path(), 128 * 1024);
    if (!small.ok())
        GTEST_SKIP() << small.why();
    writeFile(dir / "big.bin", data);
    EXPECT_EQ(fs::rename("big.bin", (small.path() / "big.bin").string()).code(), 112u);
    EXPECT_EQ(readFile(dir / "big.bin"), data);
    EXPECT_EQ(std::distance(stdfs::directory_iterator(small.path()), {}), 0);
}

// What a killed writer left is removed by the next writer into the folder; the temporary of a
// writer at work, and files that only look alike, stay.
TEST_F(FsTest, TemporariesOfKilledWritersAreRemoved) {
    const std::string dead = ".KVT_2401.zip.tmp-0123456789abcdef";
    fs::AtomicFile working;
    ASSERT_TRUE(working.open("KVT_2401.zip"));
    for (const char* name : {".KVT_2401.zip.tmp-0123456789abcdef", ".x.tmp-00000000000000ff",
                             ".x.tmp-short", "x.tmp-0123456789abcdef", ".x.tmp-0123456789ABCDEF"})
        writeFile(dir / name, "left");
    std::string live;
    for (auto& e : stdfs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind(".KVT_2401.zip.tmp-", 0) == 0 &&
            e.path().filename() != dead)
            live = e.path().filename().string();
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(fs::removeStaleTemps("", "KVT_2401.zip"), 1);
    EXPECT_FALSE(stdfs::exists(dir / dead));
    EXPECT_TRUE(stdfs::exists(dir / live));
    EXPECT_TRUE(stdfs::exists(dir / ".x.tmp-00000000000000ff"));
    EXPECT_EQ(fs::removeStaleTemps(""), 1);
    EXPECT_FALSE(stdfs::exists(dir / ".x.tmp-00000000000000ff"));
    for (const char* name : {".x.tmp-short", "x.tmp-0123456789abcdef", ".x.tmp-0123456789ABCDEF"})
        EXPECT_TRUE(stdfs::exists(dir / name)) << name;
    ASSERT_TRUE(working.commit());

    // A writer of a new folder clears it first.
    stdfs::create_directories(dir / "sub");
    writeFile(dir / "sub" / ".a.txt.tmp-0123456789abcdef", "left");
    ASSERT_TRUE(fs::writeAtomic("sub\\b.txt", "b"));
    EXPECT_FALSE(stdfs::exists(dir / "sub" / ".a.txt.tmp-0123456789abcdef"));
}

TEST_F(FsTest, LockFilesExcludeEachOtherUntilLetGo) {
    fs::LockFile a, b;
    ASSERT_TRUE(a.lock("run.lock"));
    EXPECT_EQ(b.lock("run.lock", false).code(), 32u);
    EXPECT_FALSE(b.held());
    a.unlock();
    EXPECT_TRUE(b.lock("run.lock", false));
    // Another process waits for it.
    auto r = tq::test::run({"flock", "-n", (dir / "run.lock").string(), "true"});
    EXPECT_NE(r.exitCode, 0);
    b.unlock();
    r = tq::test::run({"flock", "-n", (dir / "run.lock").string(), "true"});
    EXPECT_EQ(r.exitCode, 0);
}

// What goes into a temporary file may be a secret: it is the owner's alone until it is in
// place, where it gets the mode asked for, the replaced file's, or a new file's usual one.
TEST_F(FsTest, AtomicTemporariesAreOwnerOnlyUntilTheyTakeTheirModeInPlace) {
    const mode_t oldMask = ::umask(027);
    auto modeOf = [](const stdfs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 01000u;
    };
    auto temporary = [&] {
        for (auto& e : stdfs::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".tmp-") != std::string::npos)
                return e.path();
        return stdfs::path();
    };
    struct Case {
        const char* name;
        int oldMode; // -1: no file before
        bool privateWrite;
        unsigned want;
    };
    for (const Case& c : {Case{"new.ini", -1, false, 0640u}, Case{"kept.ini", 0664, false, 0664u},
                          Case{"secret.txt", 0644, true, 0600u}, Case{"fresh.txt", -1, true, 0600u}}) {
        SCOPED_TRACE(c.name);
        if (c.oldMode >= 0) {
            writeFile(dir / c.name, "old");
            ::chmod((dir / c.name).c_str(), mode_t(c.oldMode));
        }
        fs::AtomicFile f;
        ASSERT_TRUE(f.open(c.name, c.privateWrite ? 0600 : -1));
        ASSERT_TRUE(f.file().writeAll("secret", 6));
        ASSERT_FALSE(temporary().empty());
        EXPECT_EQ(modeOf(temporary()), 0600u);
        ASSERT_TRUE(f.commit());
        EXPECT_TRUE(temporary().empty());
        EXPECT_EQ(modeOf(dir / c.name), c.want);
    }
    ::umask(oldMask);
}

TEST_F(FsTest, MappedFilesShareTheirBytesWithTheFile) {
    writeFile(dir / "m.bin", "0123456789");
    fs::File rw;
    ASSERT_TRUE(rw.open("m.bin", fs::Mode::ReadWrite));
    fs::MappedFile a;
    ASSERT_TRUE(a.map(rw, true));
    ASSERT_TRUE(rw.close()); // the mapping outlives the handle
    ASSERT_EQ(a.size(), 10u);

    fs::File ro;
    ASSERT_TRUE(ro.open("m.bin", fs::Mode::Read));
    fs::MappedFile b;
    ASSERT_TRUE(b.map(ro, false));
    a.data()[0] = '*';
    EXPECT_EQ(b.data()[0], '*'); // a second mapping sees the change at once
    a.unmap();
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(readFile(dir / "m.bin"), "*123456789");

    // A read-only handle gives no writable mapping; an empty file none at all.
    fs::MappedFile c;
    EXPECT_EQ(c.map(ro, true).code(), 5u);
    writeFile(dir / "empty.bin", "");
    fs::File e;
    ASSERT_TRUE(e.open("empty.bin", fs::Mode::Read));
    EXPECT_EQ(c.map(e, false).code(), 1006u);
    fs::File closed;
    EXPECT_FALSE(c.map(closed, false));
}

TEST_F(FsTest, TemporaryFoldersArePrivateAndUnique) {
    {
        const tq::test::EnvVar tmp("TMPDIR", (dir.str() + "/").c_str());
        EXPECT_EQ(fs::toPosix(fs::tempFolder()), dir.str());
    }
    {
        const tq::test::EnvVar tmp("TMPDIR", "relative"); // not a place to trust
        EXPECT_EQ(fs::tempFolder(), "/tmp");
    }

    std::string a, b;
    ASSERT_TRUE(fs::createTempFolder(dir.str(), "tq_zip_", a));
    ASSERT_TRUE(fs::createTempFolder(dir.str(), "tq_zip_", b));
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::isDir(a));
    EXPECT_EQ(fs::toPosix(a).rfind(dir.str() + "/tq_zip_", 0), 0u);
    struct stat st;
    ASSERT_EQ(::stat(fs::toPosix(a).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(fs::createTempFolder("missing\\deeper", "x", a).code(), 3u);
}

// The path texts: folders with and without their separator, and the parts of a path.
TEST(FsPathText, SeparatorsAtTheEndOfAFolder) {
    struct Case {
        std::string_view in;
        std::string any, backslashOnly, slash, own, withoutOne, withoutAll;
    };
    const Case cases[] = {
        {"", "", "", "", "", "", ""},
        {"C:\\", "C:\\", "C:\\", "C:\\", "C:\\", "C:", "C:"},
        {"C:\\EXD", "C:\\EXD\\", "C:\\EXD\\", "C:\\EXD/", "C:\\EXD\\", "C:\\EXD", "C:\\EXD"},
        {"C:\\EXD\\\\", "C:\\EXD\\\\", "C:\\EXD\\\\", "C:\\EXD\\\\", "C:\\EXD\\\\", "C:\\EXD\\",
         "C:\\EXD"},
        {"EXD", "EXD\\", "EXD\\", "EXD/", "EXD\\", "EXD", "EXD"},
        {"C:\\EXD/", "C:\\EXD/", "C:\\EXD/\\", "C:\\EXD/", "C:\\EXD/", "C:\\EXD/", "C:\\EXD/"},
        {"/tmp/in", "/tmp/in\\", "/tmp/in\\", "/tmp/in/", "/tmp/in/", "/tmp/in", "/tmp/in"},
        {"/tmp/a\\b", "/tmp/a\\b\\", "/tmp/a\\b\\", "/tmp/a\\b/", "/tmp/a\\b\\", "/tmp/a\\b",
         "/tmp/a\\b"},
        {"\\", "\\", "\\", "\\", "\\", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        EXPECT_EQ(fs::withBackslash(c.in), c.any);
        EXPECT_EQ(fs::withBackslash(c.in, fs::kBackslash), c.backslashOnly);
        EXPECT_EQ(fs::withSlash(c.in), c.slash);
        EXPECT_EQ(fs::withSeparator(c.in), c.own);
        EXPECT_EQ(fs::withoutBackslash(c.in), c.withoutOne);
        EXPECT_EQ(fs::withoutSeparators(c.in), c.withoutAll);
        EXPECT_EQ(fs::endsWithSeparator(c.in), !c.in.empty() && c.any == c.in);
    }
    EXPECT_EQ(fs::withoutBackslash("C:\\EXD/", fs::kSeparators), "C:\\EXD");
    EXPECT_EQ(fs::withoutSeparators("/tmp/in/\\/", fs::kSeparators), "/tmp/in");
    EXPECT_FALSE(fs::endsWithSeparator("C:\\EXD/", fs::kBackslash));
}

// A name goes to and from the disk as the conversions give it: a name of plain ASCII (every
// ASCII byte) as it stands, names with any other byte converted.
TEST(FsPathText, NamesGoToAndFromTheDiskAsTheConversionsGiveThem) {
    std::string everyAscii;
    for (int c = 1; c < 0x80; ++c)
        everyAscii += static_cast<char>(c);
    const std::string names[] = {"",
                                 "ED206_05_1.xml",
                                 everyAscii,
                                 "Счет.xml",                   // CP1251
                                 tq::cp1251ToUtf8("Счет.xml"), // UTF-8 on disk
                                 "a\xFF\x62",                 // no UTF-8
                                 std::string("name\x7F\x80")};
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_EQ(fs::detail::diskToCp1251(n), tq::isValidUtf8(n) ? tq::utf8ToCp1251(n) : n);
        EXPECT_EQ(fs::detail::cp1251ToDisk(n), tq::cp1251ToUtf8(n));
    }
}

TEST(FsPathText, FolderAndNameOfAPath) {
    struct Case {
        std::string_view in;
        std::string folder, name, backslashFolder, backslashName;
    };
    const Case cases[] = {
        {"", "", "", "", ""},
        {"a.xml", "", "a.xml", "", "a.xml"},
        {"C:\\in\\a.xml", "C:\\in\\", "a.xml", "C:\\in\\", "a.xml"},
        {"C:\\", "C:\\", "", "C:\\", ""},
        {"C:\\in\\", "C:\\in\\", "", "C:\\in\\", ""},
        {"C:a.xml", "", "C:a.xml", "", "C:a.xml"},
        {"/tmp/in/a.xml", "/tmp/in/", "a.xml", "", "/tmp/in/a.xml"},
        {"C:\\in/sub\\a.xml", "C:\\in/sub\\", "a.xml", "C:\\in/sub\\", "a.xml"},
        {"C:\\in\\sub/a.xml", "C:\\in\\sub/", "a.xml", "C:\\in\\", "sub/a.xml"},
        {"\\\\server\\share\\a", "\\\\server\\share\\", "a", "\\\\server\\share\\", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        EXPECT_EQ(fs::folderOf(c.in), c.folder);
        EXPECT_EQ(fs::nameOf(c.in), c.name);
        EXPECT_EQ(fs::folderOf(c.in, fs::kBackslash), c.backslashFolder);
        EXPECT_EQ(fs::nameOf(c.in, fs::kBackslash), c.backslashName);
        const fs::PathParts parts = fs::splitPath(c.in);
        EXPECT_EQ(std::string(parts.folder) + std::string(parts.name), c.in);
    }
}

// One walk names every file under the root: nested folders, a Cyrillic name in CP1251; never
// through a link (to a file or a folder), never into the skipped folder even by another path;
// a root that is the skipped folder gives its subfolders' files only; a missing root fails.
TEST_F(FsTest, WalkFileNamesFollowsNoLinkAndLeavesTheSkippedFolderOut) {
    const stdfs::path a = dir / "arh";
    stdfs::create_directories(a / "2024" / "03" / "G0");
    stdfs::create_directories(a / "in");
    stdfs::create_directories(dir / "outside");
    writeFile(a / "top.xml", "x");
    writeFile(a / "2024" / "03" / "G0" / "deep.xml", "x");
    writeFile(a / "2024" / "03" / "G0" / "счет.xml", "x");
    writeFile(a / "in" / "waiting.xml", "x");
    writeFile(dir / "outside" / "foreign.xml", "x");
    stdfs::create_directory_symlink(dir / "outside", a / "linkdir");
    stdfs::create_symlink(dir / "outside" / "foreign.xml", a / "link.xml");
    stdfs::create_directory_symlink(a / "in", dir / "inlink");

    auto walk = [](const std::string& root, const std::string& skip) {
        std::vector<std::string> names;
        tq::Status st = fs::walkFileNames(
            root, skip,
            [](std::string_view n, void* v) {
                static_cast<std::vector<std::string>*>(v)->emplace_back(n);
            },
            &names);
        std::sort(names.begin(), names.end());
        return std::make_pair(st.ok(), names);
    };
    const std::string cyr = "счет.xml"; // the tests are compiled to CP1251
    EXPECT_EQ(walk(a.string(), (dir / "inlink").string()),
              std::make_pair(true, std::vector<std::string>{"deep.xml", "top.xml", cyr}));
    EXPECT_EQ(
        walk(a.string(), ""),
        std::make_pair(true, std::vector<std::string>{"deep.xml", "top.xml", "waiting.xml", cyr}));
    EXPECT_EQ(walk(a.string(), a.string()),
              std::make_pair(true, std::vector<std::string>{"deep.xml", "waiting.xml", cyr}));
    EXPECT_FALSE(walk((dir / "nosuch").string(), "").first);
}

// Folders of more entries than one read of the system gives, and subfolders met halfway
// through them, are walked whole: every file once, the rest of a folder after its subfolder.
TEST_F(FsTest, WalkFileNamesReadsLargeFoldersWhole) {
    const stdfs::path a = dir / "arh";
    const std::string pad(60, 'p');
    std::set<std::string> want;
    auto fill = [&](const stdfs::path& folder, int files, const std::string& tag) {
        stdfs::create_directories(folder);
        for (int i = 0; i < files; ++i) {
            const std::string name = tag + std::to_string(i) + pad + ".xml";
            writeFile(folder / name, "");
            want.insert(name);
        }
    };
    fill(a, 700, "top");
    for (int g = 0; g < 3; ++g)
        fill(a / ("G" + std::to_string(g)), 600, "g" + std::to_string(g) + "_");
    fill(a / "G1" / "inner", 900, "in");
    std::multiset<std::string> got;
    ASSERT_TRUE(fs::walkFileNames(
                    a.string(), "",
                    [](std::string_view n, void* v) {
                        static_cast<std::multiset<std::string>*>(v)->emplace(n);
                    },
                    &got)
                    .ok());
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin(), want.end()));
}

// The subfolders of a folder come as the full listing's folders do: links to folders among
// them, files, links to files and dangling links not, in the listing's order; a missing folder
// fails.
TEST_F(FsTest, ListFoldersGivesTheFoldersTheFullListingGives) {
    const stdfs::path a = dir / "in";
    for (const char* d : {"b", "A", "Счета", "c"})
        stdfs::create_directories(a / d);
    writeFile(a / "file.xml", "x");
    writeFile(dir / "target.xml", "x");
    stdfs::create_directories(dir / "above");
    stdfs::create_directory_symlink(dir / "above", a / "up");
    stdfs::create_symlink(dir / "target.xml", a / "tofile");
    stdfs::create_symlink(dir / "gone", a / "dangling");

    std::vector<fs::Entry> all;
    ASSERT_TRUE(fs::list(a.string(), all));
    std::vector<std::string> expected;
    for (const fs::Entry& e : all)
        if (e.info.attrib & fs::AttrDirectory)
            expected.push_back(e.name);
    std::vector<std::string> names;
    ASSERT_TRUE(fs::listFolders(a.string(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c", "up", "Счета"}));
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(fs::listFolders((dir / "nosuch").string(), names));
}

} // namespace
