/*
 * Checks tcIO's heap blocks, whole-file and buffer reads, writes, file times, sizes by pattern and
 * CRC on real files. The fixture makes a fresh temporary folder the start folder, so bare names
 * given to tcIO resolve there, while writeFile and readFile reach the same files by full path. An
 * expected message box is registered in ui before the call that fails, and the box counts show
 * that quiet calls added none. Two tests use system files to force a short read and a full disk,
 * and skip where those are absent.
 */
#include "common/crc32.h"
#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using tq::test::readFile;
using tq::test::ScriptedUi;
using tq::test::TempDir;
using tq::test::writeFile;

namespace {

class TcioFiles : public ::testing::Test {
protected:
    void SetUp() override {
        tq::fs::setStartFolder(dir.str());
        io.mInit();
    }
    // Declared first, so the folder is created before io and ui and removed only after both are
    // gone.
    TempDir dir;
    tq::tcIO io;
    ScriptedUi ui;
};

TEST_F(TcioFiles, HeapBlocksAreZeroFilledAndFreedReferencesCleared) {
    EXPECT_EQ(io.mHeapAlloc(0), nullptr);
    char* b = io.mHeapAlloc(64);
    ASSERT_NE(b, nullptr);
    for (int k = 0; k < 64; ++k)
        ASSERT_EQ(b[k], 0);
    io.mHeapFree(b);
    EXPECT_EQ(b, nullptr);
    io.mHeapFree(b); // nothing to free: stays 0
    EXPECT_EQ(b, nullptr);
}

TEST_F(TcioFiles, WholeFileReadsEndWithNulAndKeepTheReserve) {
    writeFile(dir / "empty.txt", "");
    writeFile(dir / "a.txt", "hello");
    std::size_t size = 99;
    // An empty file is a success: the block is not null and holds just the closing NUL. Null is
    // left to mean failure, so callers must test the pointer, not the size.
    char* b = io.ReadFile("empty.txt", size);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(b[0], 0);
    io.mHeapFree(b);

    b = io.mFile2MemSize("A.TXT", size, 695);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_STREQ(b, "hello");
    // The block has 5 bytes of content, 695 of reserve and one NUL, 701 in all, so indexes 5 to
    // 700 must be zero.
    for (int k = 5; k < 5 + 695 + 1; ++k)
        ASSERT_EQ(b[k], 0) << k;
    io.mHeapFree(b);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(TcioFiles, OpenFailuresAreShownUnlessQuiet) {
    // Starts at 7 so that the 0 checked below proves the failed call reset it.
    std::size_t size = 7;
    EXPECT_EQ(io.ReadFile("missing.txt", size, true), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(ui.boxes().empty());

    // What failed in words first, the call and the system's text after.
    ui.on("Ошибка чтения файла",
          "Файл missing.txt не найден.|Проверьте имя файла и путь к нему.||Подробности: "
          "tcIO.ReadFile|Error CreateFile missing.txt|2: FILE NOT FOUND",
          tq::BtnOk, 1);
    EXPECT_EQ(io.ReadFile("missing.txt", size, false), nullptr);
    ui.on("Ошибка открытия файла", "tcIO.Open_File|Ошибка открытия:|\"no\\x.txt\"|3: PATH NOT FOUND", tq::BtnOk, 1);
    EXPECT_EQ(io.Open_File("no\\x.txt"), nullptr);
    EXPECT_EQ(io.Open_File("no\\x.txt", true), nullptr);
    ui.on("Ошибка чтения файла", "tcIO.File2Buff|Error CreateFile", tq::BtnOk, 1);
    char buf[8];
    EXPECT_EQ(io.File2BuffVerbose("missing.txt", buf, sizeof buf), 0);
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].icon, tq::Icon::Error);
}

// A file that gives fewer bytes than its size says (a kernel attribute file: 4,096 bytes by
// its size, a few by its content) is a failed read, and that is shown even when quiet.
TEST_F(TcioFiles, ShortReadIsAFailureShownEvenWhenQuiet) {
    const char* name = "/sys/devices/system/cpu/online";
    std::error_code ec;
    // On an error file_size returns the largest value of its type, which is not 4096 either, so a
    // missing file also leads to the skip.
    if (std::filesystem::file_size(name, ec) != 4096 || ec)
        GTEST_SKIP() << "no attribute file to read short";
    ui.on("Ошибка чтения файла", std::string("Error read all file ") + name + "|Size = 4096", tq::BtnOk,
          1);
    ui.on("Ошибка чтения файла", "Error read all file", tq::BtnOk, 1);
    std::size_t size = 1;
    EXPECT_EQ(io.ReadFile(name, size, true), nullptr);
    EXPECT_EQ(io.mFile2MemSize(name, size, 10, true), nullptr);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST_F(TcioFiles, BufferReadsCutAndTerminate) {
    writeFile(dir / "long.txt", "0123456789");
    writeFile(dir / "empty.txt", "");
    char buf[5];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(io.File2Buff("long.txt", buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "0123");
    std::memset(buf, 'x', sizeof buf);
    // On an empty file File2Buff still writes the NUL, but File2BuffVerbose further down leaves
    // the buffer untouched. Both return 0, so after the verbose call a caller must check the
    // result before using the text.
    EXPECT_EQ(io.File2Buff("empty.txt", buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], 0);
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(io.File2BuffVerbose("empty.txt", buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], 'x'); // nothing read: the buffer is left as it was
    EXPECT_EQ(io.File2BuffVerbose("long.txt", buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "0123");
}

TEST_F(TcioFiles, WritesAndTheirResults) {
    // No folder named out exists, so the .. has to be resolved in the path's text before the disk
    // sees it.
    EXPECT_EQ(io.Buff2File("out\\..\\a.bin", "abc", 3), 0);
    EXPECT_EQ(readFile(dir / "a.bin"), "abc");
    EXPECT_EQ(io.Buff2File("a.bin", "x", 1), 0); // truncates
    EXPECT_EQ(readFile(dir / "a.bin"), "x");
    // The quiet write has its own result codes: 1 for success, 0 for a failed write and -1 when
    // the file cannot be opened. Buff2File gives 0, 254 and -1 for the same cases, so their
    // results must not be tested alike.
    EXPECT_EQ(io.mBuff2FileQuiet("b.bin", "bb", 2), 1);
    EXPECT_EQ(io.mBuff2FileQuiet("nofolder\\b.bin", "bb", 2), -1);
    EXPECT_EQ(io.mBuff2FileByBlock("c.bin", "ccc", 3), 0);
    EXPECT_EQ(readFile(dir / "c.bin"), "ccc");
    ui.on("Ошибка записи файла", "tcIO.Buff2File|Error CreateFile nofolder\\x|3: PATH NOT FOUND", tq::BtnOk, 1);
    ui.on("Ошибка записи файла", "tcIO.mBuff2FileByBlock|Error CreateFile", tq::BtnOk, 1);
    EXPECT_EQ(io.Buff2File("nofolder\\x", "a", 1), -1);
    EXPECT_EQ(io.mBuff2FileByBlock("nofolder\\x", "a", 1), -1);
    // No folder is ever created by a write.
    EXPECT_FALSE(std::filesystem::exists(dir / "nofolder"));
}

TEST_F(TcioFiles, FullDiskIsAFailureNotASuccess) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP();
    ui.on("Ошибка записи файла", "tcIO.Buff2File|Error WriteFile /dev/full|112: DISK FULL", tq::BtnOk, 1);
    // /dev/full can be opened, but each write to it fails for lack of space, so this reaches the
    // write error and not the open error.
    EXPECT_EQ(io.Buff2File("/dev/full", "abc", 3), 254);
    EXPECT_EQ(io.mBuff2FileQuiet("/dev/full", "abc", 3), 0);
    ui.on("Ошибка записи файла", "tcIO.mBuff2FileByBlock|Error WriteFile /dev/full|112: DISK FULL", tq::BtnOk, 1);
    EXPECT_EQ(io.mBuff2FileByBlock("/dev/full", "abc", 3), 254);
}

TEST_F(TcioFiles, HandlesAndTimes) {
    tq::fs::File* h = io.Create_File("h.txt");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(io.Write_File(h, "data", 4), 4);
    int32_t date = tq::dateFromYmd(2021, 12, 31), time = tq::clockFromHms(23, 59, 58, 77);
    // Set after the write, because a later write would move the file's time to the present again.
    io.mSetFileTimeByHandle(h, date, time);
    io.Close_File(h);
    EXPECT_EQ(h, nullptr);
    io.Close_File(h);

    int32_t size, t, d;
    // The results come back as size, time, date, whereas the calls that set times take the date
    // first.
    io.mGetFileSize("H.TXT", size, t, d);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(d, date);
    EXPECT_EQ(t, tq::clockFromHms(23, 59, 58)); // hundredths are dropped

    EXPECT_EQ(io.mBuff2FileDated("d.txt", "x", 1, tq::dateFromYmd(2020, 2, 29),
                                 tq::clockFromHms(1, 2, 3)),
              1);
    io.mGetFileSize("d.txt", size, t, d);
    EXPECT_EQ(d, tq::dateFromYmd(2020, 2, 29));
    EXPECT_EQ(t, tq::clockFromHms(1, 2, 3));
    EXPECT_EQ(io.mSetFileTime("d.txt", date, tq::clockFromHms(10, 0, 0)), 0);
    io.mGetFileSize("d.txt", size, t, d);
    EXPECT_EQ(t, tq::clockFromHms(10, 0, 0));

    ui.on("Ошибка открытия файла", "d2.txt", tq::BtnOk, 1);
    EXPECT_EQ(io.mSetFileTime("d2.txt", date, time), -1);
}

TEST_F(TcioFiles, FileSizeOfAPatternNeedsExactlyOneMatch) {
    writeFile(dir / "in/a1.xml", "1");
    writeFile(dir / "in/a2.xml", "22");
    std::filesystem::create_directories(dir / "in/a3.xml"); // a folder never counts
    // Values other than 0 show that the call clears its results. No match gives zeros without a
    // box; two matches, a1.xml and a2.xml, give zeros and a box.
    int32_t size = 5, t = 5, d = 5;
    io.mGetFileSize("in\\a2.*", size, t, d);
    EXPECT_EQ(size, 2);
    io.mGetFileSize("in\\b*.xml", size, t, d);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(d, 0);
    ui.on("", "mGetFileSize() не определен!", tq::BtnOk, 1);
    size = 5;
    io.mGetFileSize("in\\a*.xml", size, t, d);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(TcioFiles, FileCrc) {
    // The usual CRC-32 check text. Its published value 0xCBF43926 with every bit flipped is
    // 0x340BC6D9, which the call must return.
    writeFile(dir / "c.bin", "123456789");
    // The CRC-32 register without its final inversion: 0xCBF43926 inverted.
    EXPECT_EQ(io.mFileCRC32("c.bin"), 0xCBF43926u ^ 0xFFFFFFFFu);
    ui.on("Ошибка чтения файла", "Error CreateFile", tq::BtnOk, 1);
    EXPECT_EQ(io.mFileCRC32("none.bin"), 0u);
}

} // namespace
