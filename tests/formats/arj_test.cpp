// ARJ archives: round trips against the arj tool in both directions, and damaged input.
#include "common/crc32.h"
#include "data/ufebs_packet_gen.h"
#include "formats/arj/arj_decode.h"
#include "formats/arj/arj_windows.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <random>
#include <sys/stat.h>

using namespace tq;
namespace sfs = std::filesystem;

namespace {

// Files that exercise the decoders: a packet larger than the dictionary (matches across
// its wrap), long runs (distance-0 matches), bytes with little to share, an empty file.
std::map<std::string, std::string> sampleFiles() {
    std::map<std::string, std::string> f;
    f["packet.xml"] = testdata::ufebsPacket(250);
    std::string runs(70000, '\0');
    for (std::size_t i = 0; i < runs.size(); ++i)
        runs[i] = (i / 3000) % 2 ? 'x' : static_cast<char>(i % 7);
    f["runs.bin"] = runs;
    std::mt19937 rng(7);
    std::string noise(9000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng() % 40);
    f["noise.bin"] = noise;
    f["empty.txt"] = "";
    f["short.txt"] = "hello";
    return f;
}

std::string readAll(const sfs::path& p) { return test::readFile(p); }

// Lists an archive and unpacks every member; the unpack results by member name.
struct Unpacked {
    int listResult = 0;
    Queue<qArjList> list;
    std::map<std::string, std::string> data;
    std::map<std::string, int> result;
};

Unpacked unpackAll(const std::string& archive) {
    Unpacked u;
    cUnArj arj;
    arj.mInit();
    u.listResult =
        arj.mARJ_ListBuff(archive.data(), static_cast<uint32_t>(archive.size()), u.list);
    for (const qArjList& r : u.list) {
        if (r.LEVEL != 2)
            continue;
        EXPECT_LE(uint64_t(r.LDATAOFFSET) + r.COMPRESSED_SIZE, archive.size());
        std::string block;
        int rc = arj.mUnARJ_Buff2Heap(archive.data() + r.LDATAOFFSET, r.COMPRESSED_SIZE, block,
                                      r.METHOD, r.LCRC, r.ORIGINAL_SIZE);
        u.result[r.SZFN.str()] = rc;
        u.data[r.SZFN.str()] = block;
    }
    return u;
}

std::string packWithArjTool(const test::TempDir& dir, int method,
                            const std::map<std::string, std::string>& files) {
    std::vector<std::string> argv{"arj", "a", "-m" + std::to_string(method), "-y", "-e",
                                  (dir / "t.arj").string()};
    for (const auto& [name, data] : files) {
        test::writeFile(dir / name, data);
        argv.push_back((dir / name).string());
    }
    test::RunResult r = test::run(argv);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return readAll(dir / "t.arj");
}

} // namespace

TEST(ArjRead, ArchivesOfTheArjToolReadBackByteExactForEveryMethod) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    const auto files = sampleFiles();
    for (int method = 0; method <= 4; ++method) {
        SCOPED_TRACE("method " + std::to_string(method));
        test::TempDir dir;
        std::string archive = packWithArjTool(dir, method, files);
        test::ScriptedUi ui; // no box is expected
        Unpacked u = unpackAll(archive);
        ASSERT_EQ(u.listResult, 0);
        ASSERT_EQ(u.list.records(), files.size() + 1);
        EXPECT_EQ(u.list[1].LEVEL, 1);
        EXPECT_EQ(u.list[1].SZFN, "t.arj");
        uint64_t sum = 0;
        bool packed = false;
        for (const auto& [name, data] : files) {
            EXPECT_EQ(u.result[name], 0) << name;
            EXPECT_TRUE(u.data[name] == data) << name;
            sum += data.size();
        }
        for (const qArjList& r : u.list)
            packed |= r.LEVEL == 2 && r.METHOD == method && method != 0;
        EXPECT_TRUE(method == 0 || packed) << "no member was packed with the method";
        EXPECT_EQ(u.list[1].ORIGINAL_SIZE, sum);
    }
}

TEST(ArjRead, TimeStampsOfUnixArchiversAreSecondsSince1970) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    test::TempDir dir;
    test::writeFile(dir / "dated.txt", "dated");
    // 15.03.2013 10:30:14 local time.
    const std::time_t when = epochFromLocal(dateFromYmd(2013, 3, 15), clockFromHms(10, 30, 14));
    // Set to the second exactly: a time taken from "now" plus a difference can cross into
    // the next second on a busy machine.
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "dated.txt").c_str(), times, 0), 0);
    test::RunResult r = test::run({"arj", "a", "-y", "-e", (dir / "u.arj").string(),
                                   (dir / "dated.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string archive = readAll(dir / "u.arj");
    Unpacked u = unpackAll(archive);
    ASSERT_EQ(u.list.records(), 2u);
    EXPECT_EQ(u.list[2].DDATE, dateFromYmd(2013, 3, 15));
    EXPECT_EQ(u.list[2].TTIME, clockFromHms(10, 30, 14));
}

// A tree packed by the arj tool with its folders: the folder entries become folders inside
// the target, empty ones too, and the files land in them.
TEST(ArjRead, FolderEntriesOfTheArjToolBecomeFolders) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    test::TempDir dir;
    sfs::create_directories(dir / "src" / "sub" / "deeper");
    sfs::create_directories(dir / "src" / "empty");
    test::writeFile(dir / "src" / "a.txt", "a");
    test::writeFile(dir / "src" / "sub" / "b.txt", "bb");
    test::writeFile(dir / "src" / "sub" / "deeper" / "c.txt", "ccc");
    test::RunResult r = test::run(
        {"sh", "-c", "cd '" + (dir / "src").string() + "' && arj a -r -a1 -y ../t.arj >/dev/null"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Unpacked u = unpackAll(readAll(dir / "t.arj"));
    ASSERT_EQ(u.listResult, 0);
    int folders = 0;
    for (const qArjList& e : u.list)
        folders += e.LEVEL == 2 && e.FILE_TYPE == 3;
    EXPECT_EQ(folders, 3);
    sfs::create_directory(dir / "out");
    r = test::tqtool({"arj-x", (dir / "t.arj").string(), (dir / "out").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(sfs::is_directory(dir / "out" / "empty"));
    EXPECT_TRUE(sfs::is_directory(dir / "out" / "sub" / "deeper"));
    EXPECT_EQ(readAll(dir / "out" / "a.txt"), "a");
    EXPECT_EQ(readAll(dir / "out" / "sub" / "b.txt"), "bb");
    EXPECT_EQ(readAll(dir / "out" / "sub" / "deeper" / "c.txt"), "ccc");
}

// Members larger than the buffers they are unpacked through (a 4 MB window, 512 KB pieces), as
// the arj tool packs them stored and with both method families: arj-x, which reads the archive
// from its file as it unpacks, gives back the same bytes. A member whose data were damaged
// leaves the file that was there as it was, and nothing else behind.
TEST(ArjRead, LargeMembersUnpackFromTheFileThroughBuffers) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    test::TempDir dir;
    std::mt19937 rng(11);
    static const char* const words[] = {"ED101 ", "Sum=\"", "40702810", "Оплата ", "\n",
                                        "<Payer/>", "№ 17 "};
    std::string text;
    while (text.size() < (6u << 20) + 12345)
        text += words[rng() % 7];
    sfs::create_directory(dir / "src");
    test::writeFile(dir / "src" / "big.txt", text);
    for (const char* method : {"-m0", "-m1", "-m4"}) {
        SCOPED_TRACE(method);
        sfs::remove(dir / "t.arj");
        test::RunResult r = test::run({"sh", "-c",
                                       "cd '" + (dir / "src").string() + "' && arj a " + method +
                                           " -y ../t.arj big.txt >/dev/null"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        sfs::remove_all(dir / "out");
        sfs::create_directory(dir / "out");
        r = test::tqtool({"arj-x", (dir / "t.arj").string(), (dir / "out").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(readAll(dir / "out" / "big.txt") == text);

        std::string bad = readAll(dir / "t.arj");
        bad[bad.size() - 1000] ^= 0x55; // in the member's data: the end header is 4 bytes
        test::writeFile(dir / "bad.arj", bad);
        test::writeFile(dir / "out" / "big.txt", "before");
        r = test::tqtool({"arj-x", (dir / "bad.arj").string(), (dir / "out").string()});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(readAll(dir / "out" / "big.txt"), "before");
        EXPECT_EQ(std::distance(sfs::directory_iterator(dir / "out"), sfs::directory_iterator()), 1);
    }
}

// Thousands of small members in many folders, as the arj tool packs them stored and packed:
// arj-x, which reads the archive a piece of its file at a time and writes member after member
// from there, gives back every member byte for byte, and holds no descriptor per folder (it
// runs with few to spare). A member whose data were damaged is not written; all the others
// are.
TEST(ArjRead, ManySmallMembersInManyFoldersUnpackByteExact) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    test::TempDir dir;
    std::mt19937 rng(23);
    static const char* const words[] = {"ED101 ", "Sum=\"", "40702810", "Оплата ", "\n", "№ 17 "};
    std::map<std::string, std::string> files; // path under the folder packed -> bytes
    for (int d = 0; d < 120; ++d)
        for (int i = 0; i < 25; ++i) {
            std::string text;
            for (unsigned n = rng() % 40; n; --n)
                text += words[rng() % 6];
            const std::string name = "d" + std::to_string(d) + "/f" + std::to_string(i) + ".txt";
            sfs::create_directories(dir / "src" / ("d" + std::to_string(d)));
            test::writeFile(dir / "src" / name, text);
            files[name] = text;
        }
    const auto unpackInto = [&](const std::string& archive, const sfs::path& out) {
        sfs::remove_all(out);
        sfs::create_directory(out);
        return test::run({"sh", "-c",
                          "ulimit -n 48 && exec \"$0\" arj-x \"$1\" \"$2\"", test::tqtoolPath(),
                          archive, out.string()});
    };
    for (const char* method : {"-m0", "-m1"}) {
        SCOPED_TRACE(method);
        sfs::remove(dir / "t.arj");
        test::RunResult r = test::run({"sh", "-c",
                                       "cd '" + (dir / "src").string() + "' && arj a -r " +
                                           method + " -y ../t.arj >/dev/null"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string archive = readAll(dir / "t.arj");
        ASSERT_GT(archive.size(), 2u << 17); // more than two of the pieces it is read in

        r = unpackInto((dir / "t.arj").string(), dir / "out");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::size_t same = 0;
        for (const auto& [name, text] : files)
            same += sfs::exists(dir / "out" / name) && readAll(dir / "out" / name) == text;
        EXPECT_EQ(same, files.size());

        // A member late in the archive, damaged in its data.
        Unpacked u = unpackAll(archive);
        ASSERT_EQ(u.listResult, 0);
        const qArjList* hit = nullptr;
        std::size_t seen = 0;
        for (const qArjList& e : u.list)
            if (e.LEVEL == 2 && e.FILE_TYPE != 3 && e.COMPRESSED_SIZE > 0 && ++seen == 2500)
                hit = &e;
        ASSERT_NE(hit, nullptr);
        std::string bad = archive;
        bad[hit->LDATAOFFSET + hit->COMPRESSED_SIZE / 2] ^= 0x55;
        test::writeFile(dir / "bad.arj", bad);
        r = unpackInto((dir / "bad.arj").string(), dir / "out");
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find("is damaged and not written"), std::string::npos) << r.err;
        same = 0;
        std::size_t missing = 0;
        for (const auto& [name, text] : files) {
            if (!sfs::exists(dir / "out" / name))
                missing += name == hit->SZFN.str();
            else
                same += readAll(dir / "out" / name) == text;
        }
        EXPECT_EQ(missing, 1u);
        EXPECT_EQ(same, files.size() - 1);
    }
}

TEST(ArjWrite, ArchivesWeWritePassTheArjToolAndListBackCleanly) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    struct Rec {
        cstring<64> NAME;
        const char* PTR = nullptr;
        int32_t SIZE = 0;
        int32_t DATE = 0, TIME = 0;
        cstring<2> MARK;
    };
    std::string big = testdata::ufebsPacket(300);
    std::string small = "Данные для архивирования";
    Queue<Rec> q;
    auto add = [&](const char* name, const std::string& d, const char* mark) {
        Rec r;
        r.NAME = name;
        r.PTR = d.data();
        r.SIZE = static_cast<int32_t>(d.size());
        r.DATE = dateFromYmd(2013, 3, 15);
        r.TIME = clockFromHms(10, 30, 14);
        r.MARK = mark;
        q.add(r);
    };
    std::string empty;
    add("PACKET.XML", big, "*");
    add("SKIPPED.TXT", small, "");
    add("ZERO.TXT", empty, "*");
    add("SMALL.TXT", small, "*");

    cUnArj arj;
    std::string archive;
    uint32_t length = 0;
    ASSERT_EQ(arj.mARJ_QueueInMem("OUT.ARJ", archive, &Rec::MARK, &Rec::TIME, &Rec::DATE,
                                  &Rec::SIZE, &Rec::PTR, &Rec::NAME, q, length),
              0);
    ASSERT_EQ(length, archive.size());

    test::TempDir dir;
    test::writeFile(dir / "out.arj", archive);
    test::RunResult t = test::run({"arj", "t", (dir / "out.arj").string()});
    EXPECT_EQ(t.exitCode, 0) << t.out;
    sfs::create_directory(dir / "x");
    test::RunResult e = test::run({"arj", "e", "-y", (dir / "out.arj").string(),
                                   (dir / "x").string() + "/"});
    EXPECT_EQ(e.exitCode, 0) << e.out;
    EXPECT_TRUE(readAll(dir / "x" / "PACKET.XML") == big);
    EXPECT_EQ(readAll(dir / "x" / "SMALL.TXT"), small);
    EXPECT_TRUE(sfs::exists(dir / "x" / "ZERO.TXT"));
    EXPECT_EQ(sfs::file_size(dir / "x" / "ZERO.TXT"), 0u);
    EXPECT_FALSE(sfs::exists(dir / "x" / "SKIPPED.TXT"));

    test::ScriptedUi ui;
    Unpacked u = unpackAll(archive);
    ASSERT_EQ(u.list.records(), 4u);
    EXPECT_EQ(u.list[1].SZFN, "OUT.ARJ");
    EXPECT_EQ(u.list[1].ORIGINAL_SIZE, big.size() + small.size());
    EXPECT_EQ(u.list[2].DDATE, dateFromYmd(2013, 3, 15));
    EXPECT_EQ(u.list[2].TTIME, clockFromHms(10, 30, 14));
    EXPECT_EQ(u.list[3].SZFN, "ZERO.TXT");
    EXPECT_EQ(u.list[3].ORIGINAL_SIZE, 0u);
    EXPECT_EQ(u.list[3].LCRC, 0u);
    EXPECT_EQ(u.result["ZERO.TXT"], 0);
}

TEST(ArjWrite, OneMemberArchiveHasTheExpectedLayoutAndKeepsCyrillicNames) {
    test::ScriptedUi ui;
    cUnArj arj;
    std::string data = "Данные для архивирования";
    ASSERT_EQ(data.size(), 24u);
    std::string archive;
    uint32_t length = 0;
    ASSERT_EQ(arj.mARJ_BuffInMem("zn_TestARJ.arj", archive, 24, data.data(), "ZN_ARJ01.txt",
                                 length),
              0);
    EXPECT_EQ(length, 146u);

    // A Cyrillic member name goes into the archive in the DOS code page and comes back.
    std::string name = "Отчёт_Банка.xml";
    ASSERT_EQ(arj.mARJ_BuffInMem("a.arj", archive, 24, data.data(), name, length), 0);
    EXPECT_NE(archive.find(cp1251ToCp866(name)), std::string::npos);
    Unpacked u = unpackAll(archive);
    ASSERT_EQ(u.list.records(), 2u);
    EXPECT_EQ(u.list[2].SZFN, name);
    EXPECT_EQ(u.data[name], data);
    EXPECT_EQ(u.list[2].DDATE, today());

    // Nothing marked: no archive, the caller's values stay.
    struct Rec {
        cstring<16> N;
        const char* P = nullptr;
        int32_t S = 0;
        cstring<2> M;
    };
    Queue<Rec> q;
    q.add(Rec{"a", data.data(), 24, ""});
    std::string untouched = "keep";
    uint32_t len = 77;
    EXPECT_EQ(arj.mARJ_QueueInMemNow("x.arj", untouched, &Rec::M, &Rec::S, &Rec::P, &Rec::N, q,
                                     len),
              0);
    EXPECT_EQ(untouched, "keep");
    EXPECT_EQ(len, 77u);
}

TEST(ArjRead, ArchiveFilesAreReadThroughTheFileUtility) {
    test::TempDir dir;
    cUnArj arj;
    std::string data = "Данные для архивирования";
    std::string archive;
    uint32_t length = 0;
    ASSERT_EQ(arj.mARJ_BuffInMem("a.arj", archive, 24, data.data(), "Отчёт.txt", length), 0);
    // A Cyrillic archive name in the program's code page, as an operator's folder would be.
    std::string file = dir.str() + "/" + utf8ToCp1251("архив.arj");
    ASSERT_TRUE(tq::fs::writeAll(file, std::string_view(archive.data(), length)));

    test::ScriptedUi ui; // no box on the good road
    Queue<qArjList> list;
    ASSERT_EQ(arj.mARJ_ListFile(file, list), 0);
    ASSERT_EQ(list.records(), 2u);
    const qArjList& m = list[2];
    std::string block;
    EXPECT_EQ(arj.mUnARJ_FileMember2Heap(file, m.LDATAOFFSET, block, m.METHOD, m.LCRC,
                                         m.ORIGINAL_SIZE, m.COMPRESSED_SIZE),
              0);
    EXPECT_EQ(block, data);
    // A member that no longer lies inside the file.
    EXPECT_EQ(arj.mUnARJ_FileMember2Heap(file, length, block, m.METHOD, m.LCRC, m.ORIGINAL_SIZE,
                                         m.COMPRESSED_SIZE),
              -2);
    EXPECT_TRUE(ui.boxes().empty());

    // An empty file is no archive; a missing one is reported by the file utility with the
    // system's error text. Both fail, and the list stays empty.
    ASSERT_TRUE(tq::fs::writeAll(dir.str() + "/empty.arj", ""));
    ui.on("Архив ARJ не прочитан", "Неверный HEADER_ID ARJ = 0", BtnOk, 1);
    EXPECT_EQ(arj.mARJ_ListFile(dir.str() + "/empty.arj", list), -2);
    EXPECT_EQ(list.records(), 0u);
    std::string missing = dir.str() + "/none.arj";
    ui.on("Ошибка чтения файла", "Error CreateFile " + missing + "|2: FILE NOT FOUND", BtnOk, 2);
    list.add(qArjList{});
    EXPECT_EQ(arj.mARJ_ListFile(missing, list), -2);
    EXPECT_EQ(list.records(), 0u);
    EXPECT_EQ(arj.mUnARJ_FileMember2Heap(missing, 0, block, 0, 0, 1, 1), -2);
    EXPECT_EQ(ui.boxes().size(), 3u);
    EXPECT_NE(test::tqtool({"arj-list", dir.str() + "/empty.arj"}).exitCode, 0);
    EXPECT_NE(test::tqtool({"arj-list", missing}).exitCode, 0);
}

TEST(ArjRead, WrongHeadersAndDamagedDataAreReported) {
    cUnArj arj;
    {
        test::ScriptedUi ui;
        ui.on("Архив ARJ не прочитан", "Неверный HEADER_ID ARJ = ", BtnOk);
        Queue<qArjList> list;
        EXPECT_EQ(arj.mARJ_ListBuff("hello world", 11, list), -2);
        EXPECT_EQ(arj.mARJ_ListBuff("", 0, list), -2);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(ui.boxes().size(), 2u);
    }
    // A stored member whose data was damaged: listed with the CRC style 2, and its unpack
    // is a failure (with the damaged bytes the caller must not use as good).
    std::string data = "stored member data, stored member data";
    std::string archive;
    uint32_t length = 0;
    ASSERT_EQ(arj.mARJ_BuffInMem("s.arj", archive, static_cast<int32_t>(data.size()), data.data(),
                                 "s.txt", length),
              0);
    archive[archive.size() - 10] ^= 0x20;
    test::ScriptedUi ui;
    ui.on("", "Ошибка CRC original:", BtnOk, 1);
    ui.on("Архив ARJ не распакован", "Ошибка CRC UnArj:", BtnOk, 1);
    Unpacked u = unpackAll(archive);
    ASSERT_EQ(u.list.records(), 2u);
    EXPECT_EQ(u.list[2].LSTYLE10, 2);
    EXPECT_EQ(u.result["s.txt"], -1);
    EXPECT_EQ(ui.boxes().size(), 2u);
}

// Damage anywhere fails the listing, and the tool with it: a cut at any byte (between two
// members too), a header failing its CRC, bytes that are not a header.
TEST(ArjRead, DamageAnywhereFailsTheListing) {
    cUnArj arj;
    std::vector<std::string> data{"first member", std::string(3000, 'x'), "third"};
    std::vector<std::string> names{"a.txt", "b.bin", "c.txt"};
    std::vector<ArjMemberIn> in;
    for (std::size_t i = 0; i < data.size(); ++i)
        in.push_back({names[i], data[i].data(), static_cast<int32_t>(data[i].size()), 0, 0});
    std::string archive;
    uint32_t length = 0;
    ASSERT_EQ(arj.mARJ_WriteMembers("t.arj", in, archive, length), 0);
    archive.resize(length);
    test::ScriptedUi ui;
    ASSERT_EQ(unpackAll(archive).listResult, 0);
    ui.allowAll();
    for (std::size_t cut = 0; cut < archive.size(); ++cut)
        EXPECT_EQ(unpackAll(archive.substr(0, cut)).listResult, -2) << "cut at " << cut;

    Unpacked good = unpackAll(archive);
    ASSERT_EQ(good.list.records(), 4u);
    const uint32_t second = good.list[2].LDATAOFFSET + good.list[2].COMPRESSED_SIZE; // b.bin
    ASSERT_EQ(archive.substr(second, 2), "\x60\xEA");
    struct Case {
        const char* what;
        std::string bytes;
        const char* box;
    };
    std::string mainCrc = archive, fileCrc = archive, garbage = archive;
    mainCrc[20] ^= 1;               // the main header's date
    fileCrc[second + 20] ^= 1;      // b.bin's original size
    garbage.insert(second, "junk"); // between a.txt and b.bin
    const Case cases[] = {
        {"main header CRC", mainCrc, "Ошибка CRC ARF header:"},
        {"file header CRC", fileCrc, "Ошибка CRC file header:"},
        {"bytes that are no header", garbage, "Неверный HEADER_ID ARJ = "},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        test::ScriptedUi strict;
        strict.on("", c.box, BtnOk, 1);
        Unpacked u = unpackAll(c.bytes);
        EXPECT_EQ(u.listResult, -2) << c.what;
        EXPECT_EQ(u.result.count("b.bin"), 0u) << c.what;
        test::writeFile(dir / "bad.arj", c.bytes);
        EXPECT_NE(test::tqtool({"arj-list", (dir / "bad.arj").string()}).exitCode, 0) << c.what;
        EXPECT_NE(test::tqtool({"arj-x", (dir / "bad.arj").string(), dir.str()}).exitCode, 0)
            << c.what;
    }
}

// Names from a UNIX host are UTF-8 where they are valid UTF-8; from DOS hosts, CP866.
TEST(ArjRead, NamesFromAUnixHostAreUtf8) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    test::TempDir dir;
    const std::string name = "Отчёт за май.txt"; // CP1251
    test::writeFile(dir / cp1251ToUtf8(name), "report");
    test::RunResult r = test::run(
        {"sh", "-c",
         "cd '" + dir.str() + "' && arj a -y u.arj '" + cp1251ToUtf8(name) + "' >/dev/null"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string archive = readAll(dir / "u.arj");
    ASSERT_EQ(uint8_t(archive[4 + 3]), 2u) << "the arj tool here is expected to write host 2";
    Unpacked u = unpackAll(archive);
    ASSERT_EQ(u.listResult, 0);
    ASSERT_EQ(u.list.records(), 2u);
    EXPECT_EQ(u.list[2].SZFN.str(), name);
    EXPECT_EQ(u.data[name], "report");
    // Our own archives say DOS-like host 11 and keep their names in CP866.
    cUnArj arj;
    std::string ours;
    uint32_t length = 0;
    ASSERT_EQ(arj.mARJ_BuffInMem("o.arj", ours, 6, "report", name, length), 0);
    ours.resize(length);
    Unpacked o = unpackAll(ours);
    ASSERT_EQ(o.list.records(), 2u);
    EXPECT_EQ(o.list[2].SZFN.str(), name);
}

TEST(ArjRead, UnpackRefusesUnknownMethodsSmallTargetsAndHugeDeclaredSizes) {
    cUnArj arj;
    test::ScriptedUi ui;
    ui.on("", "Неизвестный Метод распаковки 5", BtnOk, 1);
    ui.on("", "Unstore - Выходной буфер слишком мал", BtnOk, 1);
    ui.on("Архив ARJ не распакован", "слишком велик", BtnOk, 1);
    char target[8] = "untouch";
    EXPECT_EQ(arj.mUnARJ_BuffInMem("abcdefgh", 8, target, 5, 0, 8), -3);
    EXPECT_EQ(arj.mUnARJ_BuffInMem("abcdefgh", 8, target, 0, 0, 4), -4);
    EXPECT_STREQ(target, "untouch");
    std::string block = "old";
    EXPECT_EQ(arj.mUnARJ_Buff2Heap("abcdefgh", 8, block, 1, 0, 0xFFFFFFFFu), -5);
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(ui.boxes().size(), 3u);
}

TEST(ArjRead, TruncatedAndCorruptedArchivesFailCleanly) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    std::map<std::string, std::string> files{{"packet.xml", testdata::ufebsPacket(60)},
                                             {"short.txt", "short text, short text"}};
    for (int method : {1, 4}) {
        SCOPED_TRACE("method " + std::to_string(method));
        test::TempDir dir;
        const std::string archive = packWithArjTool(dir, method, files);
        test::ScriptedUi ui;
        ui.allowAll();
        // Every cut: the listing stops at the end of the data, and a member that is listed
        // either unpacks to its original bytes or fails.
        for (std::size_t cut = 0; cut < archive.size(); cut += cut < 300 ? 1 : 53) {
            std::string part = archive.substr(0, cut);
            Unpacked u = unpackAll(part);
            EXPECT_TRUE(u.listResult == 0 || u.listResult == -2);
            for (const auto& [name, rc] : u.result)
                if (rc == 0) {
                    EXPECT_TRUE(u.data[name] == files.at(name)) << name << " at " << cut;
                }
        }
        // Flipped bytes inside the packed data: the unpack fails its CRC, unless the byte
        // did not matter (the high byte of a block size larger than the member needs).
        Unpacked good = unpackAll(archive);
        for (const qArjList& r : good.list) {
            if (r.LEVEL != 2 || r.COMPRESSED_SIZE < 16)
                continue;
            for (uint32_t at : {0u, 3u, r.COMPRESSED_SIZE / 2, r.COMPRESSED_SIZE - 1}) {
                std::string bad = archive;
                bad[r.LDATAOFFSET + at] ^= 0x5a;
                Unpacked u = unpackAll(bad);
                std::string name = r.SZFN.str();
                EXPECT_TRUE(u.result[name] == -1 || u.data[name] == files[name])
                    << name << " byte " << at;
                if (at == r.COMPRESSED_SIZE / 2) {
                    EXPECT_EQ(u.result[name], -1);
                }
            }
        }
        // Damaged headers: sizes that point past the data are never followed.
        for (std::size_t at = 0; at < 120 && at < archive.size(); ++at) {
            std::string bad = archive;
            bad[at] = static_cast<char>(0xff);
            Unpacked u = unpackAll(bad);
            for (const auto& [name, rc] : u.result)
                if (rc == 0 && files.count(name)) {
                    EXPECT_TRUE(u.data[name] == files.at(name)) << name << " byte " << at;
                }
        }
    }
}

TEST(ArjDecode, GarbageNeverWritesPastTheTarget) {
    std::mt19937 rng(99);
    for (int round = 0; round < 400; ++round) {
        std::string packed(rng() % 300, '\0');
        for (char& c : packed)
            c = static_cast<char>(rng());
        uint32_t size = rng() % 5000;
        std::string target(size + 512, '\x77');
        ArjDecode(packed.data(), static_cast<uint32_t>(packed.size()), target.data(), size,
                  1 + round % 4);
        EXPECT_EQ(target.substr(size), std::string(512, '\x77')) << "round " << round;
    }
}

TEST(ArjDecode, ConstantCodeBlockAndMethodsOutsideTheDecoder) {
    // Block of 5 codes; pre-tree count 0 (constant 0); character count 0 with the constant
    // 'A'; position count 0 (constant 0). Every code then takes no bits.
    std::string bits = "0000000000000101" "00000" "00000" "000000000" "001000001" "00000"
                       "00000";
    std::string packed((bits.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            packed[i / 8] = static_cast<char>(packed[i / 8] | (0x80 >> (i % 8)));
    char out[6] = {};
    ArjDecode(packed.data(), static_cast<uint32_t>(packed.size()), out, 5, 1);
    EXPECT_STREQ(out, "AAAAA");

    char untouched[4] = "abc";
    ArjDecode(packed.data(), 4, untouched, 3, 0);
    ArjDecode(packed.data(), 4, untouched, 3, 5);
    EXPECT_STREQ(untouched, "abc");
}

// A packed stream cut short ends the decoding where its bits end: the zero bits read past
// the end never go on filling the target up to the declared size.
TEST(ArjDecode, AStreamCutShortStopsWhereItsBitsEnd) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    const std::string text = testdata::ufebsPacket(400);
    for (int method : {1, 4}) {
        SCOPED_TRACE("method " + std::to_string(method));
        test::TempDir dir;
        const std::string archive = packWithArjTool(dir, method, {{"p.xml", text}});
        Unpacked u = unpackAll(archive);
        ASSERT_EQ(u.list.records(), 2u);
        const qArjList& m = u.list[2];
        ASSERT_EQ(m.METHOD, method);
        std::string target(m.ORIGINAL_SIZE, '\x77');
        uint32_t produced = 0;
        ArjDecode(archive.data() + m.LDATAOFFSET, m.COMPRESSED_SIZE / 4, target.data(),
                  m.ORIGINAL_SIZE, method, &produced);
        EXPECT_EQ(target.substr(target.size() / 2), std::string(target.size() / 2, '\x77'));
        EXPECT_EQ(target.substr(0, 1000), text.substr(0, 1000));
        EXPECT_GT(produced, 1000u);
        EXPECT_LT(produced, target.size() / 2);
        EXPECT_EQ(target.substr(0, produced), text.substr(0, produced));

        // Unpacked into a block of its own, the member fails its CRC and the bytes it did
        // not produce are zero, never what the memory held before: the allocator is told to
        // hand out memory full of 0x77 (and to take the block from the heap, not fresh
        // pages, which would be zero anyway).
        test::ScriptedUi ui;
        ui.on("Архив ARJ не распакован", "Ошибка CRC UnArj:", BtnOk, 1);
        cUnArj arj;
        std::string block;
        ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
        ::mallopt(M_PERTURB, 0x88);
        const int rc = arj.mUnARJ_Buff2Heap(archive.data() + m.LDATAOFFSET, m.COMPRESSED_SIZE / 4,
                                            block, method, m.LCRC, m.ORIGINAL_SIZE);
        ::mallopt(M_PERTURB, 0);
        EXPECT_EQ(rc, -1);
        ASSERT_EQ(block.size(), m.ORIGINAL_SIZE);
        EXPECT_EQ(block.substr(0, produced), text.substr(0, produced));
        EXPECT_EQ(block.find_first_not_of('\0', produced + 8), std::string::npos);
    }
}

// A declared size beyond what the packed data of the method can give is refused before any
// block of that size is obtained.
TEST(ArjRead, DeclaredSizesBeyondWhatTheDataCanGiveAreRefused) {
    cUnArj arj;
    test::ScriptedUi ui;
    ui.on("Архив ARJ не распакован", "Архив ARJ повреждён", BtnOk, 4);
    const std::string packed(10, '\x55');
    struct Case {
        int32_t method;
        uint32_t packedSize, originalSize;
    };
    const Case cases[] = {
        {0, 10, 11},                   // stored data give themselves
        {4, 10, 10 * 8 / 9 * 256 + 1}, // method 4: 9 bits a code, 256 bytes at most
        {1, 6, 1},                     // too short for one block
        {3, 10, 65536u * 256 + 1},     // one block at most
    };
    for (const Case& c : cases) {
        std::string block = "old";
        EXPECT_EQ(
            arj.mUnARJ_Buff2Heap(packed.data(), c.packedSize, block, c.method, 0, c.originalSize),
            -1)
            << c.method;
        EXPECT_TRUE(block.empty());
    }
    EXPECT_EQ(ui.boxes().size(), 4u);
}

// A member that unpacks far tighter than any received file does (the arj tool packs 60 MB of
// zeros into about 1.5 KB) is refused before any room is taken for it, as the zip reader
// refuses one: in memory and to a file alike, with the ratio named. A member of ordinary text
// of the same archive tool still unpacks.
TEST(ArjRead, MembersPackedTighterThanTheRatioAreRefusedBeforeAnyRoomIsTaken) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    test::TempDir dir;
    sfs::create_directory(dir / "src");
    test::writeFile(dir / "src" / "zeros.txt", std::string(60u << 20, '\0'));
    test::RunResult r = test::run({"sh", "-c",
                                   "cd '" + (dir / "src").string() +
                                       "' && arj a -m1 -y ../z.arj zeros.txt >/dev/null"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string archive = readAll(dir / "z.arj");
    ASSERT_LT(archive.size(), 20000u);
    cUnArj arj;
    Queue<qArjList> list;
    ASSERT_EQ(arj.mARJ_ListBuff(archive.data(), uint32_t(archive.size()), list), 0);
    const qArjList* m = nullptr;
    for (const qArjList& e : list)
        if (e.LEVEL == 2)
            m = &e;
    ASSERT_NE(m, nullptr);
    test::ScriptedUi ui;
    ui.on("Распаковка архива ARJ", "сжат больше чем в 1000 раз", BtnOk, 2);
    struct mallinfo2 before = mallinfo2();
    std::string block = "old";
    EXPECT_EQ(arj.mUnARJ_Member2Heap(archive, *m, block), -5);
    EXPECT_TRUE(block.empty());
    struct mallinfo2 after = mallinfo2();
    EXPECT_LT(after.hblkhd, before.hblkhd + (8u << 20)); // no block of the member's size
    sfs::create_directory(dir / "out");
    sfs::create_directory(dir / "out2");
    r = test::tqtool({"arj-x", (dir / "z.arj").string(), (dir / "out").string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(sfs::exists(dir / "out" / "zeros.txt"));
    // Text packs a few times: it unpacks.
    std::string text;
    for (int i = 0; text.size() < (3u << 20); ++i)
        text += "<ED101 EDNo=\"" + std::to_string(i) + "\" Sum=\"100\"/>\n";
    test::writeFile(dir / "src" / "t.txt", text);
    r = test::run({"sh", "-c", "cd '" + (dir / "src").string() +
                                   "' && arj a -m1 -y ../t.arj t.txt >/dev/null"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = test::tqtool({"arj-x", (dir / "t.arj").string(), (dir / "out2").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(readAll(dir / "out2" / "t.txt") == text);
}

TEST(ArjDates, DosDateTimeConvertsBothWays) {
    uint32_t dos = (0x21u << 25) + (3u << 21) + (15u << 16) + (10u << 11) + (30u << 5) + 7;
    int32_t date = 0, time = 0;
    cUnArj::mDosTime2Date(dos, date, time);
    EXPECT_EQ(date, dateFromYmd(2013, 3, 15));
    EXPECT_EQ(time, clockFromHms(10, 30, 14));
    uint32_t back = 0;
    cUnArj::mDate2DosTime(date, time, back);
    EXPECT_EQ(back, dos);
}

TEST(ArjWrite, SelfTestWritesTwoArchivesTheArjToolAccepts) {
    test::TempDir dir;
    std::string old = tq::fs::startFolder();
    tq::fs::setStartFolder(dir.str());
    test::ScriptedUi ui;
    ui.on("", "zn_TestARJ", BtnOk, 2);
    cUnArj arj;
    EXPECT_EQ(arj.mTestARJ(), 0);
    tq::fs::setStartFolder(old);
    EXPECT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(std::filesystem::file_size(dir / "zn_TestARJ.arj"), 146u);
    if (test::haveProgram("arj")) {
        EXPECT_EQ(test::run({"arj", "t", (dir / "zn_TestARJ.arj").string()}).exitCode, 0);
        EXPECT_EQ(test::run({"arj", "t", (dir / "zn_TestARJ_v2.arj").string()}).exitCode, 0);
    }
}

namespace {

// Stands in for the window library: records what the archive object asks it to show.
struct RecordingWindows : ArjWindows {
    RecordingWindows() { previous = ArjWindows::bind(this); }
    ~RecordingWindows() override { ArjWindows::bind(previous); }
    ArjWindows* previous = nullptr;
    int listWindow(cUnArj&, Queue<qArjList>& list, std::string_view fileName) override {
        lists.push_back({std::string(fileName), list.records()});
        return 0;
    }
    int memberWindow(cUnArj&, const qArjList& entry, const std::string& block) override {
        members.push_back({entry.SZFN.str(), block});
        return memberAnswer;
    }
    std::vector<std::pair<std::string, std::size_t>> lists;
    std::vector<std::pair<std::string, std::string>> members;
    int memberAnswer = 0;
};

struct ViewerCall {
    void* self = nullptr;
    const qArjList* entry = nullptr;
    std::string data;
    uint32_t size = 0;
};

int recordViewerCall(void* self, const qArjList* entry, const char* data, uint32_t size) {
    auto* c = static_cast<ViewerCall*>(self);
    c->self = self;
    c->entry = entry;
    c->data.assign(data, size);
    c->size = size;
    return 77; // not used
}

} // namespace

TEST(ArjView, ListAndMemberWindowsOpenOnlyForWhatCanBeShown) {
    test::TempDir dir;
    test::ScriptedUi ui;
    RecordingWindows windows;
    cUnArj arj;
    std::string archive;
    uint32_t length = 0;
    const std::string text = std::string("Первая строка\nвторая") + '\0' + "хвост";
    ASSERT_EQ(arj.mARJ_BuffInMem("V.ARJ", archive, static_cast<int32_t>(text.size()), text.data(),
                                 "MEMBER.TXT", length),
              0);
    const std::string file = (dir / "v.arj").string();
    test::writeFile(file, archive.substr(0, length));
    test::writeFile(dir / "empty.arj", "");

    // A file lists into the window; an empty list shows nothing only when asked so. An
    // empty file is no archive, and the listing says so.
    ui.on("Архив ARJ не прочитан", "Неверный HEADER_ID ARJ = 0", BtnOk, 2);
    EXPECT_EQ(arj.mARJ_ViewFile(file, 1), 0);
    EXPECT_EQ(arj.mARJ_ViewFile((dir / "empty.arj").string(), 1), 0);
    EXPECT_EQ(arj.mARJ_ViewFile((dir / "empty.arj").string(), 0), 0);
    ASSERT_EQ(windows.lists.size(), 2u);
    EXPECT_EQ(windows.lists[0], std::make_pair(file, std::size_t{2}));
    EXPECT_EQ(windows.lists[1].second, 0u);

    Queue<qArjList> list;
    ASSERT_EQ(arj.mARJ_ListFile(file, list), 0);
    ASSERT_EQ(list.records(), 2u);
    EXPECT_EQ(arj.mARJ_ShowList(list), 0);
    EXPECT_EQ(windows.lists.back(), std::make_pair(std::string(), std::size_t{2}));

    // Viewing: the archive entry and a list without a file do nothing; a member opens with
    // its whole unpacked block (the window shows it up to the NUL).
    EXPECT_EQ(arj.mARJ_ViewEntry(file, list[1]), 0);
    EXPECT_EQ(arj.mARJ_ViewEntry("", list[2]), 0);
    EXPECT_TRUE(windows.members.empty());
    windows.memberAnswer = -2;
    EXPECT_EQ(arj.mARJ_ViewEntry(file, list[2]), -2) << "the window's answer is passed on";
    ASSERT_EQ(windows.members.size(), 1u);
    EXPECT_EQ(windows.members[0].first, "MEMBER.TXT");
    EXPECT_TRUE(windows.members[0].second == text);

    // A collapsed member (negative level) is still a member.
    qArjList collapsed = list[2];
    collapsed.LEVEL = -2;
    EXPECT_EQ(arj.mARJ_ViewEntry(file, collapsed), -2);
    EXPECT_EQ(windows.members.size(), 2u);

    // Empty members, and files that are gone or changed under the list, open no window.
    qArjList m = list[2];
    EXPECT_EQ(arj.mARJ_ViewMember(file, m, 0, m.LCRC, 0, m.COMPRESSED_SIZE, m.LDATAOFFSET), 0);
    EXPECT_EQ(arj.mARJ_ViewMember(file, m, 0, m.LCRC, m.ORIGINAL_SIZE, 0, m.LDATAOFFSET), 0);
    EXPECT_EQ(arj.mARJ_ViewMember(file, m, 0, m.LCRC, m.ORIGINAL_SIZE, m.COMPRESSED_SIZE,
                                  length),
              0);
    ui.allowAll(); // the file reader names the missing file
    EXPECT_EQ(arj.mARJ_ViewEntry((dir / "gone.arj").string(), m), 0);
    EXPECT_EQ(windows.members.size(), 2u);

    // A member that fails its CRC is still shown, after the message.
    qArjList bad = list[2];
    bad.LCRC ^= 1;
    ui.clear();
    EXPECT_EQ(arj.mARJ_ViewEntry(file, bad), -2);
    EXPECT_EQ(windows.members.size(), 3u);
    EXPECT_NE(ui.transcript().find("CRC"), std::string::npos) << ui.transcript();
}

TEST(ArjView, ExternalViewerGetsTheMemberOrItsAbsenceIsReported) {
    test::ScriptedUi ui;
    cUnArj arj;
    qArjList entry;
    entry.SZFN = "A.XML";
    const std::string block = "<a>текст</a>";

    ui.on("", "Не задан класс для запуска", BtnOk, 1);
    EXPECT_EQ(arj.mARJ_ExternalView(entry, block), -1);
    ViewerCall call;
    arj.PTRVIEWCLASS = &call;
    ui.on("", "Не задана функция для запуска", BtnOk, 1);
    EXPECT_EQ(arj.mARJ_ExternalView(entry, block), -2);
    EXPECT_EQ(ui.boxes().size(), 2u);

    arj.PTRVIEWFUNCTION = &recordViewerCall;
    EXPECT_EQ(arj.mARJ_ExternalView(entry, block), 0);
    EXPECT_EQ(call.self, &call);
    EXPECT_EQ(call.entry, &entry);
    EXPECT_EQ(call.data, block);
    EXPECT_EQ(call.size, block.size());
    EXPECT_EQ(ui.boxes().size(), 2u);
}
