#include "common/grp.h"
#include "common/tcio.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

using tq::test::ScriptedUi;
using tq::test::TempDir;
using tq::test::writeFile;
namespace stdfs = std::filesystem;

namespace {

struct Line {
    tq::cstring<64> TEXT;
    int32_t N = 0;
};
TQ_RECORD(Line, TQ_FIELD(TEXT), TQ_FIELD(N))

std::vector<std::string> texts(const tq::Queue<Line>& q) {
    std::vector<std::string> v;
    for (const Line& l : q)
        v.push_back(l.TEXT.str());
    return v;
}

class TcioLists : public ::testing::Test {
protected:
    void SetUp() override {
        tq::fs::setStartFolder(dir.str());
        io.mInit();
    }
    // A tree with mixed case, Cyrillic names, hidden files and a link back up.
    void makeTree() {
        writeFile(dir / "in/a.xml", "1");
        writeFile(dir / "in/B.XML", "22");
        writeFile(dir / "in/c.txt", "333");
        writeFile(dir / "in/d.doc", "4444");
        writeFile(dir / "in/.hidden.xml", "h");
        writeFile(dir / "in/Sub/e.xml", "55555");
        writeFile(dir / "in/Sub/Deep/f.Txt", "666666");
        writeFile(dir / "in/Sub/Deep/g", "7");
        writeFile(dir / stdfs::u8path(tq::cp1251ToUtf8("in/Отчёт.XML")), "8");
        stdfs::create_directories(dir / "in/empty.xml"); // a folder, never listed as a file
        stdfs::create_directory_symlink(dir / "in", dir / "in/Sub/loop");
    }
    // What find(1) lists for the same question, as full names in CP1251.
    std::multiset<std::string> find(bool recursive, const std::vector<std::string>& masks) {
        std::vector<std::string> argv{"find", dir.str() + "/in"};
        if (!recursive)
            argv.insert(argv.end(), {"-maxdepth", "1"});
        argv.insert(argv.end(), {"-type", "f", "!", "-name", ".*", "("});
        for (std::size_t k = 0; k < masks.size(); ++k) {
            if (k)
                argv.push_back("-o");
            argv.insert(argv.end(), {"-iname", masks[k]});
        }
        argv.push_back(")");
        auto r = tq::test::run(argv);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::multiset<std::string> out;
        std::istringstream s(r.out);
        for (std::string l; std::getline(s, l);)
            out.insert(tq::utf8ToCp1251(l));
        return out;
    }
    std::multiset<std::string> listed(const tq::Queue<tq::tqFiles>& q) {
        std::multiset<std::string> out;
        for (const tq::tqFiles& f : q) {
            std::string n = f.SZFULLNAME.str();
            std::replace(n.begin(), n.end(), '\\', '/');
            out.insert(n);
        }
        return out;
    }
    TempDir dir;
    tq::tcIO io;
    ScriptedUi ui;
};

TEST_F(TcioLists, ListingsAgreeWithFind) {
    makeTree();
    std::string folder = dir.str() + "/in\\";
    struct Case {
        bool recursive;
        const char* masks;
        std::vector<std::string> findMasks;
    } cases[] = {
        {true, "*.xml", {"*.xml"}},
        {false, "*.XML", {"*.xml"}},
        {true, "*.xml|*.txt", {"*.xml", "*.txt"}},
        {true, "", {"*"}},
        {true, "отчёт*", {tq::cp1251ToUtf8("отчёт*")}},
        {true, "?.*", {"?.*", "?"}},
        {true, "..\\*.xml", {"no-such-name"}}, // a mask names files of its folder only
    };
    for (const Case& c : cases) {
        tq::Queue<tq::tqFiles> q;
        EXPECT_EQ(io.mDir2Queue(q, folder, !c.recursive, c.masks), 1);
        EXPECT_EQ(listed(q), find(c.recursive, c.findMasks)) << c.masks;
    }
    // The tool prints the same listing with sizes and last-write times as find sees them.
    auto r = tq::test::tqtool({"dir", folder, "*.*"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto f = tq::test::run({"find", dir.str() + "/in", "-type", "f", "!", "-name", ".*", "-printf",
                            "%p\t%s\t%Td.%Tm.%TY\t%TT\n"});
    std::multiset<std::string> mine, theirs;
    std::istringstream a(r.out), b(f.out);
    for (std::string l; std::getline(a, l);) {
        std::replace(l.begin(), l.end(), '\\', '/');
        mine.insert(l);
    }
    for (std::string l; std::getline(b, l);)
        theirs.insert(tq::utf8ToCp1251(l.substr(0, l.rfind('.')))); // seconds without fraction
    EXPECT_EQ(mine, theirs);
}

// Below a POSIX folder (as a caller gets it from the settings or a picker) every full name is
// a path the disk has as written, subfolders included: what find(1) gives, byte for byte.
TEST_F(TcioLists, FullNamesBelowAPosixFolderAreRealPaths) {
    makeTree();
    for (std::string folder : {dir.str() + "/in", dir.str() + "/in/"}) {
        tq::Queue<tq::tqFiles> q;
        EXPECT_EQ(io.mDir2Queue(q, folder, false, "*.xml|*.txt"), 1);
        std::multiset<std::string> got;
        for (const tq::tqFiles& f : q) {
            got.insert(f.SZFULLNAME.str());
            EXPECT_TRUE(stdfs::is_regular_file(stdfs::u8path(tq::cp1251ToUtf8(f.SZFULLNAME.str()))))
                << f.SZFULLNAME.str();
        }
        EXPECT_EQ(got, find(true, {"*.xml", "*.txt"})) << folder;
    }
}

TEST_F(TcioLists, DeepestFoldersFirstThenMasksInOrder) {
    writeFile(dir / "in/a.txt", "");
    writeFile(dir / "in/b.xml", "");
    writeFile(dir / "in/s/c.xml", "");
    writeFile(dir / "in/s/t/d.txt", "");
    tq::Queue<tq::tqFiles> q;
    io.mDir2Queue(q, "in\\", false, "*.xml|*.txt", 42);
    std::vector<std::string> got;
    for (const auto& f : q) {
        got.push_back(f.SZFULLNAME.str());
        EXPECT_EQ(f.FLAG, 42);
        EXPECT_EQ(f.RECS, 0);
        EXPECT_TRUE(f.SZDESC.empty());
        EXPECT_EQ(f.SZFULLNAME.view().substr(f.SZFULLNAME.size() - f.NAME.size()), f.NAME.view());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"in\\s\\t\\d.txt", "in\\s\\c.xml", "in\\b.xml",
                                             "in\\a.txt"}));
    // A file that matches two masks is there twice; the queue is appended to.
    io.mDir2Queue(q, "in", true, "*.*|*.xml");
    EXPECT_EQ(q.records(), 4u + 3u);
    // Several folders: the queue starts empty, folders in the order given, missing ones skip.
    io.mDirs2Queue(q, "in\\s\\|nowhere\\|in\\s\\t\\", true, "*.*");
    ASSERT_EQ(q.records(), 2u);
    EXPECT_STREQ(q[1].SZFULLNAME.c_str(), "in\\s\\c.xml");
    EXPECT_STREQ(q[2].SZFULLNAME.c_str(), "in\\s\\t\\d.txt");
}

// A listing that reads its files gives the rows the plain listing of the folder gives, with
// each row's bytes beside it: a file listed under two masks hands them to its first row, and a
// file too large for the reading is read by its caller.
TEST_F(TcioLists, AListingThatReadsGivesTheSameRowsAndTheirBytes) {
    makeTree();
    writeFile(dir / "in/big.xml", std::string(100, 'x'));
    tq::Queue<tq::tqFiles> plain, read;
    io.mDir2Queue(plain, "in", true, "*.xml|*.*");
    std::vector<std::optional<std::string>> bytes{std::string("left over")};
    io.mDir2QueueRead(read, "in", "*.xml|*.*", tq::fs::ReadAhead{64, 1 << 20}, bytes);
    ASSERT_EQ(read.records(), plain.records());
    ASSERT_EQ(bytes.size(), read.records());
    std::set<std::string> seen;
    for (std::size_t i = 1; i <= read.records(); ++i) {
        const tq::tqFiles& f = read[i];
        SCOPED_TRACE(f.SZFULLNAME.str());
        EXPECT_EQ(f.SZFULLNAME.view(), plain[i].SZFULLNAME.view());
        EXPECT_EQ(f.SIZE, plain[i].SIZE);
        EXPECT_EQ(f.DATE, plain[i].DATE);
        EXPECT_EQ(f.ATTRIB, plain[i].ATTRIB);
        const std::optional<std::string>& b = bytes[i - 1];
        const bool first = seen.insert(f.SZFULLNAME.str()).second;
        if (first && f.SIZE <= 64) {
            ASSERT_TRUE(b);
            std::string onDisk;
            ASSERT_TRUE(tq::fs::readAll(f.SZFULLNAME.view(), onDisk));
            EXPECT_EQ(*b, onDisk);
        } else {
            EXPECT_FALSE(b);
        }
    }
    EXPECT_TRUE(seen.count("in\\big.xml"));
}

// Names on disk may hold what our paths read as separators. Such a name joined to its folder
// would point outside it ("in\..\..\x.xml"), so the listing must not hand it out, nor list a
// sub-folder of such a name (which would list the folders above instead).
TEST_F(TcioLists, NamesThatWouldLeaveTheirFolderAreNotListed) {
    writeFile(dir / "outside.xml", "o");
    writeFile(dir / "in/ok.xml", "1");
    writeFile(dir / "in/..\\..\\outside.xml", "2");
    writeFile(dir / "in/C:x.xml", "3");
    writeFile(dir / "C:x.xml", "3"); // from the start folder this would name drive C
    stdfs::create_directories(dir / "in/..\\..");
    writeFile(dir / "in/..\\../inner.xml", "5");
    for (std::string folder : {"in\\", ""}) {
        tq::Queue<tq::tqFiles> q;
        io.mDir2Queue(q, folder, false, "*.xml");
        std::vector<std::string> got;
        for (const auto& f : q)
            got.push_back(f.SZFULLNAME.str());
        if (folder.empty()) {
            // From the start folder: its own file and the one good file below; nothing else.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, (std::vector<std::string>{"in\\ok.xml", "outside.xml"}));
        } else {
            EXPECT_EQ(got, (std::vector<std::string>{"in\\ok.xml"}));
        }
    }
}

// The full name has a field of 254 characters. A longer one cut to fit would name another
// file (here the cut leaves exactly the name of its neighbour), so it is not listed.
TEST_F(TcioLists, FullNamesThatDoNotFitTheirFieldAreNotListed) {
    std::string folder = "in\\" + std::string(200, 'd') + "\\";
    std::string disk = "in/" + std::string(200, 'd') + "/";
    const std::size_t room = 254 - folder.size();
    std::string shortName = std::string(room - 4, 'x') + ".xml"; // exactly fills the field
    writeFile(dir / (disk + shortName), "keep");
    writeFile(dir / (disk + shortName + ".bak"), "cut");
    tq::Queue<tq::tqFiles> q;
    io.mDir2Queue(q, folder, true, "*.*");
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q[1].SZFULLNAME.str(), folder + shortName);
    EXPECT_EQ(q[1].SIZE, 4);
}

TEST_F(TcioLists, TextsToQueues) {
    tq::Queue<Line> q;
    io.mStr2Queue("1|2|3", q, false, "|");
    EXPECT_EQ(texts(q), (std::vector<std::string>{"1", "2", "3"}));
    io.mStr2Queue("1|2|", q, false, "|");
    EXPECT_EQ(texts(q), (std::vector<std::string>{"1", "2"}));
    io.mStr2Queue("", q, false, "|");
    EXPECT_TRUE(q.empty());
    io.mList2Queue("a||b  |c   ", q, false);
    EXPECT_EQ(texts(q), (std::vector<std::string>{"a", "", "b", "c"}));
    io.mText2Queue("x\r\ny", q, true);
    EXPECT_EQ(texts(q), (std::vector<std::string>{"a", "", "b", "c", "x", "y"}));
    io.mStr2Queue("a<>b<>c", q, false, "<>");
    EXPECT_EQ(texts(q), (std::vector<std::string>{"a", "b", "c"}));
    // Pieces longer than the record's field are cut by the field.
    io.mStr2Queue(std::string(3000, 'z') + "|q", q, false, "|");
    ASSERT_EQ(q.records(), 2u);
    EXPECT_EQ(q[1].TEXT.size(), 63u);
}

TEST_F(TcioLists, FilesToQueues) {
    writeFile(dir / "crlf.txt", "one\r\ntwo\r\n\r\nfour");
    writeFile(dir / "lf.txt", "a\nb\n");
    writeFile(dir / "oem.txt", tq::cp1251ToCp866("Привет\r\nмир"));
    tq::Queue<Line> q;
    EXPECT_EQ(io.mFile2Queue("crlf.txt", q, 0), 0);
    EXPECT_EQ(texts(q), (std::vector<std::string>{"one", "two", "", "four"}));
    EXPECT_EQ(io.mFile2Queue("lf.txt", q, 2), 0); // LF lines, appended
    EXPECT_EQ(texts(q), (std::vector<std::string>{"one", "two", "", "four", "a", "b"}));
    EXPECT_EQ(io.mFile2Queue("oem.txt", q, 1), 0);
    EXPECT_EQ(texts(q), (std::vector<std::string>{"Привет", "мир"}));
    EXPECT_EQ(io.mFile2Queue("missing.txt", q, 0), -1);
    EXPECT_EQ(q.records(), 2u);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(TcioLists, StringsToArrays) {
    tq::cstring<255> arr[10];
    EXPECT_EQ(io.mStr2Array("a;b;c", 10, ";", 1, arr), 3);
    EXPECT_EQ(arr[0], "a");
    EXPECT_EQ(arr[1], "b");
    EXPECT_EQ(arr[2], "c");
    tq::cstring<255> two[2];
    EXPECT_EQ(io.mStr2Array("a;b;c", 2, ";", 1, two), 2);
    EXPECT_EQ(two[0], "a");
    EXPECT_EQ(two[1], "b;c");
    EXPECT_EQ(io.mStr2Array("a;b;c", 0, ";", 1, two), -1);
    tq::cstring<255> one[1];
    EXPECT_EQ(io.mStr2Array("a;b;c", 1, ";", 1, one), 3);
    EXPECT_EQ(one[0], "a");
    tq::cstring<4> narrow[3];
    EXPECT_EQ(io.mStr2Array("abcdef ;gh", 3, ";", 2, narrow), 3);
    EXPECT_EQ(narrow[1], "abc"); // starts at element 2, cut to the element
    EXPECT_EQ(narrow[2], "gh");
    tq::cGRP grp;
    tq::cstring<255> g[3];
    EXPECT_EQ(grp.mStr2Array("x,y", 3, ",", 1, g[0].data(), 255), 2);
    EXPECT_EQ(g[1], "y");
}

struct Row {
    tq::cstring<16> CODE;
    int32_t COUNT = 0;
    tq::string<8> NAME;
};
TQ_RECORD(Row, TQ_FIELD(CODE), TQ_FIELD(COUNT), TQ_FIELD(NAME))

struct Wide {
    int32_t F[17];
};
TQ_RECORD(Wide, TQ_FIELD(F))

struct Seventeen {
    int32_t A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, A15, A16, A17;
};
TQ_RECORD(Seventeen, TQ_FIELD(A1), TQ_FIELD(A2), TQ_FIELD(A3), TQ_FIELD(A4), TQ_FIELD(A5),
          TQ_FIELD(A6), TQ_FIELD(A7), TQ_FIELD(A8), TQ_FIELD(A9), TQ_FIELD(A10), TQ_FIELD(A11),
          TQ_FIELD(A12), TQ_FIELD(A13), TQ_FIELD(A14), TQ_FIELD(A15), TQ_FIELD(A16), TQ_FIELD(A17))

TEST_F(TcioLists, DelimitedFilesIntoRecordFields) {
    writeFile(dir / "rows.txt", "A1;12;Иванов\r\nB2;x;Петров-Водкин\r\nC3\r\n");
    tq::cGRP grp;
    tq::Queue<Row> q;
    EXPECT_EQ(grp.mFile2QueFields("rows.txt", q, ";", "\r\n"), 0);
    ASSERT_EQ(q.records(), 3u);
    EXPECT_EQ(q[1].CODE, "A1");
    EXPECT_EQ(q[1].COUNT, 12);
    EXPECT_EQ(q[1].NAME, "Иванов");
    EXPECT_EQ(q[2].COUNT, 0);
    EXPECT_EQ(q[2].NAME, "Петров-В");
    EXPECT_EQ(q[3].CODE, "C3");
    EXPECT_TRUE(q[3].NAME.empty());

    tq::Queue<Seventeen> s;
    s.add(Seventeen{});
    ui.on("Ошибка чтения полей файла", "Превышен лимит полей: 17||Подробности: cGRP.mFile2QueFields",
          tq::BtnOk, 1);
    EXPECT_EQ(grp.mFile2QueFields("rows.txt", s, ";", "\r\n"), 0);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(ui.boxes().size(), 1u);
}

} // namespace
