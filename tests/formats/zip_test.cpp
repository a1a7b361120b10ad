// Zip, gzip and cabinet bindings through the libraries they load by name.
#include "formats/cabinet/cab.h"
#include "formats/zip/bszip.h"
#include "formats/zlib/zlibwapi.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "support/address_limit.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace tq;
namespace stdfs = std::filesystem;

namespace {

// Program paths are CP1251; the temporary folders are ASCII.
std::string p(const stdfs::path& x) {
    return x.string();
}

void pythonZip(const stdfs::path& zip, const std::string& entries) {
    std::string script =
        "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n" + entries + "z.close()\n";
    test::RunResult r = test::run({"/usr/bin/python3", "-c", script, p(zip)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

} // namespace

TEST(Zip, ListsAndExtractsWhatTheZipToolMadeWithAndWithoutPassword) {
    if (!test::haveProgram("zip"))
        GTEST_SKIP() << "zip not installed";
    test::TempDir dir;
    test::writeFile(dir / "Plain.TXT", "plain text");
    test::writeFile(dir / "secret.xml", "<secret/>");
    stdfs::create_directory(dir / "sub");
    test::writeFile(dir / "sub" / "inner.txt", "inner");
    ASSERT_EQ(test::run({"zip", "-j", "-q", p(dir / "a.zip"), p(dir / "Plain.TXT")}).exitCode, 0);
    ASSERT_EQ(
        test::run({"zip", "-j", "-q", "-P", "s3cret", p(dir / "a.zip"), p(dir / "secret.xml")})
            .exitCode,
        0);
    test::RunResult sub =
        test::run({"sh", "-c", "cd '" + dir.str() + "' && zip -q a.zip sub/inner.txt"});
    ASSERT_EQ(sub.exitCode, 0);

    test::ScriptedUi ui;
    cBSZIP zip;
    Queue<qZipList> list;
    ASSERT_EQ(zip.mZipList(p(dir / "a.zip"), list), 0);
    ASSERT_EQ(list.records(), 3u);
    EXPECT_EQ(list[1].NAME, "Plain.TXT");
    EXPECT_EQ(list[1].SIZE, 10);
    EXPECT_EQ(list[1].ENCR.view(), "");
    EXPECT_EQ(list[2].NAME, "secret.xml");
    EXPECT_EQ(list[2].ENCR.view(), "!");
    EXPECT_EQ(list[3].NAME, "inner.txt");
    EXPECT_EQ(list[3].PATH, "sub\\");
    EXPECT_GT(list[1].DATE, 0);

    stdfs::create_directory(dir / "out");
    // Any letter case finds the member; a name not in the zip writes nothing and is no error.
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "a.zip"), "plain.txt", p(dir / "out")), 0);
    EXPECT_EQ(test::readFile(dir / "out" / "Plain.TXT"), "plain text");
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "a.zip"), "SECRET.XML", p(dir / "out"), "s3cret"), 0);
    EXPECT_EQ(test::readFile(dir / "out" / "secret.xml"), "<secret/>");
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "a.zip"), "none.txt", p(dir / "out")), 0);
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir / "out"), {}), 2);

    // A wrong password is an extraction failure, reported with the library's text, and
    // leaves no file behind.
    stdfs::remove(dir / "out" / "secret.xml");
    ui.on("Ошибка распаковки архива ZIP", "Файл на распаковку: secret.xml", BtnOk, 1);
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "a.zip"), "secret.xml", p(dir / "out"), "wrong"), -2);
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir / "out"), {}), 1);

    ui.on("Ошибка открытия архива ZIP", "Ошибка открытия файла: ", BtnOk, 1);
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "missing.zip"), "a", p(dir / "out")), -1);
    EXPECT_EQ(zip.mZipList(p(dir / "missing.zip"), list), -2);
}

TEST(Zip, ZipsWeWritePassUnzipAndKeepCyrillicNames) {
    if (!test::haveProgram("unzip"))
        GTEST_SKIP() << "unzip not installed";
    test::TempDir dir;
    std::string name = "Отчёт.xml"; // CP1251
    std::string diskName = cp1251ToUtf8(name);
    test::writeFile(dir / diskName, "<report/>");
    test::writeFile(dir / "second.txt", std::string(50000, 'z'));
    test::ScriptedUi ui;
    cBSZIP zip;
    std::string zipPath = p(dir / "out.zip");
    ASSERT_EQ(zip.mEnZip2Files(utf8ToCp1251(p(dir / diskName)), p(dir / "second.txt"), zipPath), 0);
    test::RunResult t = test::run({"unzip", "-t", zipPath});
    EXPECT_EQ(t.exitCode, 0) << t.out;
    EXPECT_EQ(test::run({"unzip", "-p", zipPath, "second.txt"}).out, std::string(50000, 'z'));
    // The name is stored in the DOS code page without the UTF-8 flag, and reads back.
    EXPECT_NE(test::readFile(dir / "out.zip").find(cp1251ToCp866(name)), std::string::npos);
    Queue<qZipList> list;
    ASSERT_EQ(zip.mZipList(zipPath, list), 0);
    ASSERT_EQ(list.records(), 2u);
    EXPECT_EQ(list[1].NAME, name);

    ASSERT_EQ(zip.mEnZipFile(p(dir / "one.zip"), p(dir / "second.txt")), 0);
    EXPECT_EQ(test::run({"unzip", "-t", p(dir / "one.zip")}).exitCode, 0);
    // Packing again replaces the archive whole and keeps its permissions; nothing is left
    // beside it.
    ::chmod((dir / "one.zip").c_str(), 0640);
    test::writeFile(dir / "third.txt", "third");
    ASSERT_EQ(zip.mEnZipFile(p(dir / "one.zip"), p(dir / "third.txt")), 0);
    EXPECT_EQ(test::run({"unzip", "-Z1", p(dir / "one.zip")}).out, "third.txt\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "one.zip").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    for (const auto& e : stdfs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    ui.on("", "", BtnOk); // nothing to pack: the library's failure comes back as the code
    EXPECT_EQ(zip.mEnZipFile(p(dir / "two.zip"), p(dir / "absent.txt")), -3);
}

// An archive the zip tool made, changed in place: a file added and a member deleted. The
// members that stay are copied from the old file into the new one, which replaces it whole.
TEST(Zip, AnArchiveChangedInPlaceKeepsItsOtherMembers) {
    if (!test::haveProgram("zip") || !test::haveProgram("unzip"))
        GTEST_SKIP() << "zip or unzip not installed";
    test::TempDir dir;
    std::string big(3 << 20, '\0');
    for (std::size_t k = 0; k < big.size(); ++k)
        big[k] = static_cast<char>((k * 2654435761u) >> 13);
    test::writeFile(dir / "big.bin", big);
    test::writeFile(dir / "small.txt", "small");
    test::writeFile(dir / "added.txt", "added text");
    ASSERT_EQ(
        test::run({"zip", "-j", "-q", p(dir / "a.zip"), p(dir / "big.bin"), p(dir / "small.txt")})
            .exitCode,
        0);

    test::ScriptedUi ui;
    cBSZIP zip;
    ASSERT_EQ(zip.mInit(), 0);
    ASSERT_EQ(zip.mOpenZipFile(p(dir / "a.zip")), 0);
    ASSERT_EQ(zip.mOrderFile(p(dir / "added.txt"), "sub\\added.txt"), 0);
    ASSERT_EQ(zip.mCompressFiles("", 0), 0);
    test::RunResult t = test::run({"unzip", "-t", p(dir / "a.zip")});
    EXPECT_EQ(t.exitCode, 0) << t.out;
    EXPECT_EQ(test::run({"unzip", "-p", p(dir / "a.zip"), "big.bin"}).out, big);
    EXPECT_EQ(test::run({"unzip", "-p", p(dir / "a.zip"), "sub/added.txt"}).out, "added text");

    using SelectFn = int (*)(int, int);
    using DeleteFn = int (*)();
    auto select = reinterpret_cast<SelectFn>(dyn::getProcAddress(zip.DLLHANDLE, "zSelectFile"));
    auto remove = reinterpret_cast<DeleteFn>(dyn::getProcAddress(zip.DLLHANDLE, "zDeleteFiles"));
    ASSERT_TRUE(select && remove);
    ASSERT_EQ(zip.mOpenZipFile(p(dir / "a.zip")), 0);
    ASSERT_EQ(zip.mGetTotalFiles(), 3);
    ASSERT_EQ(select(1, 1), 0); // small.txt
    ASSERT_EQ(remove(), 0);
    EXPECT_EQ(test::run({"unzip", "-Z1", p(dir / "a.zip")}).out, "big.bin\nsub/added.txt\n");
    EXPECT_EQ(test::run({"unzip", "-p", p(dir / "a.zip"), "big.bin"}).out, big);

    // Every member deleted: no empty archive stays behind.
    ASSERT_EQ(zip.mOpenZipFile(p(dir / "a.zip")), 0);
    ASSERT_EQ(select(0, 1), 0);
    ASSERT_EQ(select(1, 1), 0);
    ASSERT_EQ(remove(), 0);
    EXPECT_FALSE(stdfs::exists(dir / "a.zip"));
    for (const auto& e : stdfs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST(Zip, HostileMemberNamesAreRefusedAndNothingLandsOutside) {
    test::TempDir dir;
    pythonZip(dir / "evil.zip",
              "z.writestr('../evil', 'x')\nz.writestr('/tmp/tq_abs_evil', 'x')\n"
              "z.writestr('ok/../../evil2', 'x')\nz.writestr('good.txt', 'fine')\n"
              "z.writestr('\\u0418\\u043c\\u044f.txt', 'utf8 name')\n");
    stdfs::create_directories(dir / "in" / "target");
    std::string target = p(dir / "in" / "target");
    test::ScriptedUi ui;
    ui.on("Ошибка распаковки архива ZIP", "Недопустимое имя файла", BtnOk);
    cBSZIP zip;
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "evil.zip"), "evil", target), -2);
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "evil.zip"), "tq_abs_evil", target), -2);
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "evil.zip"), "evil2", target), -2);
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "evil.zip"), "good.txt", target), 0);
    // A name with the UTF-8 flag comes out in CP1251.
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "evil.zip"), "имя.TXT", target), 0);
    EXPECT_EQ(test::readFile(dir / "in" / "target" / cp1251ToUtf8("Имя.txt")), "utf8 name");
    EXPECT_FALSE(stdfs::exists(dir / "in" / "evil"));
    EXPECT_FALSE(stdfs::exists(dir / "evil"));
    EXPECT_FALSE(stdfs::exists(dir / "evil2"));
    EXPECT_FALSE(stdfs::exists("/tmp/tq_abs_evil"));
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir / "in" / "target"), {}), 2);

    // The test-support tool extracts the rest and fails for the refused members.
    stdfs::create_directory(dir / "x");
    test::RunResult r = test::tqtool({"zip-x", p(dir / "evil.zip"), p(dir / "x")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(stdfs::exists(dir / "x" / "good.txt"));
    EXPECT_FALSE(stdfs::exists(dir / "evil"));
}

// Names that a UNIX host's zip tool stored as UTF-8 without the flag read as UTF-8; the
// same bytes from a DOS host stay CP866.
TEST(Zip, NamesFromAUnixHostAreUtf8) {
    if (!test::haveProgram("zip"))
        GTEST_SKIP() << "zip not installed";
    test::TempDir dir;
    const std::string name = "Отчёт за май.txt"; // CP1251
    test::writeFile(dir / cp1251ToUtf8(name), "report");
    test::RunResult r = test::run(
        {"sh", "-c", "cd '" + dir.str() + "' && zip -q u.zip '" + cp1251ToUtf8(name) + "'"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    cBSZIP zip;
    Queue<qZipList> list;
    ASSERT_EQ(zip.mZipList(p(dir / "u.zip"), list), 0);
    ASSERT_EQ(list.records(), 1u);
    EXPECT_EQ(list[1].NAME, name);
    stdfs::create_directory(dir / "out");
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "u.zip"), name, p(dir / "out")), 0);
    EXPECT_EQ(test::readFile(dir / "out" / cp1251ToUtf8(name)), "report");
}

// Many names for one packed stream: the archive is refused before anything is unpacked.
TEST(Zip, MembersWhoseDataOverlapAreRefused) {
    test::TempDir dir;
    const std::string script = R"(import zipfile, io, struct, sys
buf = io.BytesIO()
z = zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED)
z.writestr('00.txt', bytes(1 << 20))
z.close()
b = buf.getvalue()
e = b.rfind(b'PK\x05\x06')
size, off = struct.unpack('<II', b[e + 12:e + 20])
cd = b[off:off + size]
n = 99
recs = b''.join(cd.replace(b'00.txt', b'%02d.txt' % i) for i in range(n))
open(sys.argv[1], 'wb').write(b[:off] + recs +
     struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, n, n, len(recs), off, 0))
)";
    ASSERT_EQ(test::run({"/usr/bin/python3", "-c", script, p(dir / "bomb.zip")}).exitCode, 0);
    stdfs::create_directory(dir / "out");
    test::ScriptedUi ui;
    ui.on("Ошибка открытия архива ZIP", "пересекаются", BtnOk, 1);
    cBSZIP zip;
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "bomb.zip"), "05.txt", p(dir / "out")), -1);
    Queue<qZipList> list;
    EXPECT_EQ(zip.mZipList(p(dir / "bomb.zip"), list), -2);
    test::RunResult r = test::tqtool({"zip-x", p(dir / "bomb.zip"), p(dir / "out")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(stdfs::is_empty(dir / "out"));
    // One name per stream is a sound archive.
    pythonZip(dir / "ok.zip", "z.writestr('a.txt', 'a')\nz.writestr('b.txt', 'b')\n");
    EXPECT_EQ(test::tqtool({"zip-x", p(dir / "ok.zip"), p(dir / "out")}).exitCode, 0);
}

// A member whose packed data give less than it states, or other bytes, fails: libzip hands
// out what the data gave, and the size and CRC the archive states are held against it.
TEST(Zip, AMemberThatIsNotWhatItStatesFails) {
    test::TempDir dir;
    const std::string script = R"(import zipfile, struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
how = sys.argv[3]
for sig, size_at, crc_at in ((b'PK\x03\x04', 18, 14), (b'PK\x01\x02', 20, 16)):
    at = data.find(sig)
    if how == 'empty':
        data[at + size_at:at + size_at + 4] = struct.pack('<I', 0)
    else:
        data[at + crc_at] ^= 1
open(sys.argv[2], 'wb').write(data)
)";
    pythonZip(dir / "good.zip", "z.writestr('report.xml', '<r>' + 'x' * 3000 + '</r>', "
                                "zipfile.ZIP_DEFLATED)\n");
    for (const char* how : {"empty", "crc"}) {
        const stdfs::path bad = dir / (std::string(how) + ".zip");
        ASSERT_EQ(test::run({"/usr/bin/python3", "-c", script, p(dir / "good.zip"), p(bad), how})
                      .exitCode,
                  0);
        const stdfs::path out = dir / (std::string("out_") + how);
        stdfs::create_directory(out);
        test::RunResult r = test::tqtool({"zip-x", p(bad), p(out)});
        EXPECT_NE(r.exitCode, 0) << how;
        EXPECT_TRUE(stdfs::is_empty(out)) << how;
        test::ScriptedUi ui;
        ui.on("Ошибка распаковки архива ZIP", "Файл на распаковку: report.xml", BtnOk, 1);
        cBSZIP zip;
        EXPECT_EQ(zip.mUnZipOneFile(p(bad), "report.xml", p(out)), -2) << how;
        EXPECT_TRUE(stdfs::is_empty(out)) << how;
    }
}

// An extraction stops at its total size and at its packing ratio, leaving nothing of the
// member it was writing.
TEST(Zip, ExtractionStopsAtItsSizeAndRatioLimits) {
    test::TempDir dir;
    const std::string script = R"(import zipfile, os, sys
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('small.txt', b'x' * 1000)
z.writestr('zeros.bin', bytes(64 << 20))
z.writestr('random.bin', os.urandom(3 << 20))
z.close()
)";
    ASSERT_EQ(test::run({"/usr/bin/python3", "-c", script, p(dir / "z.zip")}).exitCode, 0);
    stdfs::create_directory(dir / "out");
    test::ScriptedUi ui;
    // Default ratio 1:1000: the zeros are refused, the rest unpacks.
    test::RunResult r = test::tqtool({"zip-x", p(dir / "z.zip"), p(dir / "out")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("MaxRatio"), std::string::npos) << r.err;
    EXPECT_FALSE(stdfs::exists(dir / "out" / "zeros.bin"));
    EXPECT_EQ(stdfs::file_size(dir / "out" / "random.bin"), 3u << 20);
    EXPECT_EQ(stdfs::file_size(dir / "out" / "small.txt"), 1000u);

    // Settings: 2 MB in all and a ratio the zeros pass. The random member's declared size
    // is over what is left; nothing of it is written.
    const std::string old = tq::fs::settingsFile();
    test::writeFile(dir / "TQ_EXD.ini", "[Zip]\r\nMaxUnpackMB=2\r\nMaxRatio=100000\r\n");
    tq::fs::setSettingsFile(p(dir / "TQ_EXD.ini"));
    stdfs::remove_all(dir / "out");
    stdfs::create_directory(dir / "out");
    cBSZIP zip;
    ui.on("Ошибка распаковки архива ZIP", "MaxUnpackMB", BtnOk, 2);
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "z.zip"), "random.bin", p(dir / "out")), -2);
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "z.zip"), "zeros.bin", p(dir / "out")), -2);
    EXPECT_EQ(zip.mUnZipOneFile(p(dir / "z.zip"), "small.txt", p(dir / "out")), 0);
    tq::fs::setSettingsFile(old);
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir / "out"), {}), 1);
}

TEST(Zip, AttachmentsOpenOnlyAsDocumentsFromAPrivateFolder) {
    test::TempDir dir;
    pythonZip(dir / "att.zip",
              "z.writestr('letter.pdf', '%PDF-1.4')\nz.writestr('run.exe', 'MZ')\n");
    test::ScriptedUi ui;
    ui.on("Ошибка архива ZIP", "не открыт", BtnOk, 1);
    cBSZIP zip;
    EXPECT_EQ(zip.mUnZipAndOpen(p(dir / "att.zip"), "run.exe"), -1);
    EXPECT_TRUE(ui.opened.empty());
    EXPECT_EQ(zip.mUnZipAndOpen(p(dir / "att.zip"), "letter.pdf"), 0);
    ASSERT_EQ(ui.opened.size(), 1u);
    stdfs::path opened = stdfs::path(cp1251ToUtf8(ui.opened[0]).c_str());
    std::string s = ui.opened[0];
    std::replace(s.begin(), s.end(), '\\', '/');
    EXPECT_EQ(test::readFile(s), "%PDF-1.4");
    EXPECT_NE(s.find("tq_zip_"), std::string::npos);
    stdfs::remove_all(stdfs::path(s).parent_path());
}

TEST(Zip, AMissingLibraryFailsEveryAttemptWithItsMessage) {
    test::ScriptedUi ui;
    ui.on("Ошибка загрузки библиотеки",
          "Библиотека nosuch.dll не загружена: действие не выполнено.||Подробности: Dll not "
          "loaded|nosuch.dll",
          BtnOk, 2);
    cBSZIP zip;
    zip.DLLNAME = "nosuch.dll";
    Queue<qZipList> list;
    EXPECT_EQ(zip.mZipList("x.zip", list), -1);
    EXPECT_EQ(zip.mEnZipFile("x.zip", "y"), -1);
    EXPECT_EQ(ui.boxes().size(), 2u);

    ui.on("Ошибка библиотеки ZIP",
          "нет функции zCloseZipFile: действие не выполнено.||Подробности: "
          "Function \"zCloseZipFile\"wasn't found in",
          BtnOk, 1);
    cBSZIP empty; // never initialised: every wrapper reports its missing entry
    EXPECT_EQ(empty.mCloseZipFile(), -99);
}

TEST(Zlib, GzipFilesAndBuffersThroughTheLibraryLoadedByName) {
    test::TempDir dir;
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + " of the gzip test\n";
    test::writeFile(dir / "t.txt", text);
    ASSERT_EQ(test::run({"gzip", "-k", p(dir / "t.txt")}).exitCode, 0);

    cZLibwAPI z;
    ASSERT_EQ(z.mInit(), 0);
    void* f = z.mGZOpen(p(dir / "t.txt.gz"), "rb");
    ASSERT_NE(f, nullptr);
    std::string got;
    char buf[4096];
    int n;
    while ((n = z.mGZRead(f, buf, sizeof buf)) > 0) {
        got.append(buf, static_cast<std::size_t>(n));
        if (n < 4096)
            break;
    }
    z.mGZClose(f);
    EXPECT_TRUE(got == text);
    EXPECT_EQ(test::tqtool({"gz-cat", p(dir / "t.txt.gz")}).out, text);
    EXPECT_EQ(z.mGZOpen(p(dir / "absent.gz"), "rb"), nullptr);

    unsigned long bound = z.mCompressBound(text.size());
    std::string packed(bound, '\0');
    unsigned long packedLen = bound;
    ASSERT_EQ(z.mCompress2(packed.data(), packedLen, text.data(), text.size(), -1), 0);
    EXPECT_LT(packedLen, text.size());
    std::string back(text.size(), '\0');
    unsigned long backLen = back.size();
    ASSERT_EQ(z.mUncompress(back.data(), backLen, packed.data(), packedLen), 0);
    EXPECT_EQ(backLen, text.size());
    EXPECT_TRUE(back == text);
    // A target too small is zlib's own error, passed through.
    unsigned long small = 10;
    EXPECT_NE(z.mUncompress(back.data(), small, packed.data(), packedLen), 0);

    test::ScriptedUi ui;
    ui.on("Ошибка загрузки библиотеки", "||Подробности: Dll not loaded|nosuch.dll", BtnOk, 1);
    cZLibwAPI missing;
    missing.DLLNAME = "nosuch.dll";
    EXPECT_EQ(missing.mInit(), -1);
}

// Where a gzip file is expected, a stream cut anywhere, a damaged trailer or a file that is
// not gzip at all is a failure: never part of the data, never the file as its own content.
TEST(Zlib, DamagedOrForeignGzipFailsEveryRead) {
    test::TempDir dir;
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\n";
    test::writeFile(dir / "t.txt", text);
    ASSERT_EQ(test::run({"gzip", "-k", p(dir / "t.txt")}).exitCode, 0);
    const std::string gz = test::readFile(dir / "t.txt.gz");
    std::string badCrc = gz;
    badCrc[gz.size() - 8] ^= 1;
    std::string badData = gz;
    badData[gz.size() / 2] ^= 0x55;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut in the header", gz.substr(0, 6)},
        {"cut in the data", gz.substr(0, gz.size() / 2)},
        {"cut in the trailer", gz.substr(0, gz.size() - 4)},
        {"one byte short", gz.substr(0, gz.size() - 1)},
        {"trailer CRC wrong", badCrc},
        {"data damaged", badData},
        {"plain text", text},
        {"empty", ""},
    };
    cZLibwAPI z;
    ASSERT_EQ(z.mInit(), 0);
    auto readAll = [&](const std::string& path, std::string& out) {
        void* f = z.mGZOpen(path, "rb");
        if (!f)
            return -2;
        char buf[4096];
        int n;
        while ((n = z.mGZRead(f, buf, sizeof buf)) > 0) {
            out.append(buf, static_cast<std::size_t>(n));
            if (n < 4096)
                break;
        }
        z.mGZClose(f);
        return n < 0 ? -1 : 0;
    };
    std::string whole;
    EXPECT_EQ(readAll(p(dir / "t.txt.gz"), whole), 0);
    EXPECT_TRUE(whole == text);
    for (const Case& c : cases) {
        test::writeFile(dir / "bad.gz", c.bytes);
        std::string got;
        EXPECT_LT(readAll(p(dir / "bad.gz"), got), 0) << c.what;
        EXPECT_NE(test::tqtool({"gz-cat", p(dir / "bad.gz")}).exitCode, 0) << c.what;
    }
}

// A gigabyte of zeros packed into a few megabytes streams through in bounded memory.
TEST(Zlib, AGigabyteGzipStreamsInBoundedMemory) {
    // One fixed-Huffman deflate block: a literal 0, then matches of 258 at distance 1.
    struct Bits {
        std::string out;
        uint32_t acc = 0;
        int n = 0;
        void put(uint32_t v, int bits) {
            acc |= v << n;
            for (n += bits; n >= 8; n -= 8, acc >>= 8)
                out += static_cast<char>(acc & 0xFF);
        }
        void code(uint32_t c, int len) { // Huffman codes go most significant bit first
            uint32_t r = 0;
            for (int i = 0; i < len; ++i)
                r |= ((c >> i) & 1u) << (len - 1 - i);
            put(r, len);
        }
    } b;
    const uint32_t total = 1u << 30;
    b.put(1, 1);     // last block
    b.put(1, 2);     // fixed codes
    b.code(0x30, 8); // literal 0
    uint32_t left = total - 1;
    for (; left >= 258; left -= 258) {
        b.code(0xC5, 8); // length 258
        b.code(0, 5);    // distance 1
    }
    ASSERT_EQ(left, 3u);
    b.code(1, 7); // length 3
    b.code(0, 5);
    b.code(0, 7); // end of block
    b.put(0, 7);  // to the byte
    std::string gz("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10);
    gz += b.out;
    const uint32_t crc = 0x5B64C2B0; // CRC-32 of 2^30 zero bytes
    for (uint32_t v : {crc, total})
        for (int i = 0; i < 4; ++i)
            gz += static_cast<char>((v >> (8 * i)) & 0xFF);
    test::TempDir dir;
    test::writeFile(dir / "big.gz", gz);
    test::writeFile(dir / "cut.gz", gz.substr(0, gz.size() - 4));
    // Under a 256 MB address-space limit: holding the content would fail.
    auto gzCat = [&](const std::string& name) {
        return test::run({"/bin/sh", "-c",
                          test::addressLimit(262144) + "exec \"$0\" gz-cat \"$1\" > /dev/null",
                          tq::test::tqtoolPath(), p(dir / name)});
    };
    test::RunResult good = gzCat("big.gz");
    EXPECT_EQ(good.exitCode, 0) << good.err;
    test::RunResult cut = gzCat("cut.gz");
    EXPECT_NE(cut.exitCode, 0);
    EXPECT_NE(cut.err.find("damaged gzip data"), std::string::npos) << cut.err;
}

TEST(Cabinet, TheTrialSetsUpAContextAndLeavesNothingBehind) {
    test::ScriptedUi ui;
    ui.allowAll();
    cCAB cab;
    ASSERT_EQ(cab.mInit(), 0);
    EXPECT_FALSE(cab.SZVER.empty());
    ASSERT_NE(cab.PQCAB, nullptr);
    EXPECT_EQ(cab.mInitCab(), 0);
    std::string t = ui.transcript();
    for (const char* step : {"fnFCIGetNextCabinet", "fnFCIAlloc", "fnFCIGetTempFile", "fnFCIOpen",
                             "fnFCIClose", "fnFCIDelete", "fnFCIFree", "Done"})
        EXPECT_NE(t.find(step), std::string::npos) << step;
    ASSERT_FALSE(cab.lastTempFile.empty());
    EXPECT_FALSE(stdfs::exists(cab.lastTempFile));
}
