#include "common/tcio.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

using tq::test::ScriptedUi;
using tq::test::TempDir;
using tq::test::writeFile;
namespace stdfs = std::filesystem;

namespace {

class TcioPaths : public ::testing::Test {
protected:
    void SetUp() override {
        tq::fs::setStartFolder(dir.str());
        tq::fs::setSettingsFile("TQ_EXD.ini");
        io.mInit();
    }
    TempDir dir;
    tq::tcIO io;
    ScriptedUi ui;
};

TEST_F(TcioPaths, PathParts) {
    struct Case {
        const char* path;
        const char* folder; // mGetFilePath
        const char* name;   // mGetFileName
        const char* splitFolder;
        const char* splitName;
        const char* ext;
        const char* noExt; // mDelFileExtCopy
    } cases[] = {
        {"C:\\a\\b.txt", "C:\\a", "b.txt", "C:\\a\\", "b.txt", "txt", "C:\\a\\b"},
        {"b.txt", "", "b.txt", "", "b.txt", "txt", "b"},
        {"C:\\a\\", "C:\\a", "C:\\a\\", "C:\\a\\", "C:\\a\\", "", "C:\\a\\"},
        {"/srv/in/x.tar.gz", "/srv/in", "x.tar.gz", "/srv/in/", "x.tar.gz", "gz", "/srv/in/x.tar"},
        {"C:\\v1.2\\file", "C:\\v1.2", "file", "C:\\v1.2\\", "file", "2\\file", "C:\\v1"},
        {"", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        char a[255], b[255];
        io.mGetFilePath(c.path, a, sizeof a);
        EXPECT_STREQ(a, c.folder) << c.path;
        io.mGetFileName(c.path, a, sizeof a);
        EXPECT_STREQ(a, c.name) << c.path;
        io.mSplitPath(c.path, a, sizeof a, b, sizeof b);
        EXPECT_STREQ(a, c.splitFolder) << c.path;
        EXPECT_STREQ(b, c.splitName) << c.path;
        io.mGetFileExt(c.path, a, sizeof a);
        EXPECT_STREQ(a, c.ext) << c.path;
        io.mDelFileExtCopy(c.path, a, sizeof a);
        EXPECT_STREQ(a, c.noExt) << c.path;
    }
    char small[4];
    io.mGetFileName("C:\\folder\\longname.txt", small, sizeof small);
    EXPECT_STREQ(small, "lon");

    char s[32] = "  name.ext.bak  ";
    io.mDelFileExt(s);
    EXPECT_STREQ(s, "name.ext");
    char t[32] = "noext";
    io.mDelFileExt(t);
    EXPECT_STREQ(t, "noext");
}

TEST_F(TcioPaths, Backslashes) {
    struct Case {
        const char* in;
        const char* added;
        const char* removed;
    } cases[] = {
        {"", "", ""},
        {"C:\\in", "C:\\in\\", "C:\\in"},
        {"C:\\in\\", "C:\\in\\", "C:\\in"},
        {"C:\\in   ", "C:\\in\\", "C:\\in"},
        {"C:\\in\\\\", "C:\\in\\\\", "C:\\in\\"},
    };
    for (const Case& c : cases) {
        char a[64], r[64];
        std::strcpy(a, c.in);
        std::strcpy(r, c.in);
        io.mAddBackslash(a, sizeof a);
        io.mDelBackslash(r);
        EXPECT_STREQ(a, c.added) << c.in;
        EXPECT_STREQ(r, c.removed) << c.in;
    }
    char full[4] = "abc";
    io.mAddBackslash(full, sizeof full); // no room: cut, never overrun
    EXPECT_STREQ(full, "abc");
}

TEST_F(TcioPaths, CreatePathMakesEveryMissingFolder) {
    // A drive whose folder is not there is a drive that is not there.
    EXPECT_EQ(io.mCreatePath("C:\\a\\b\\file.txt", 0), -1);
    stdfs::create_directories(dir / "drives/c");
    EXPECT_EQ(io.mCreatePath("C:\\a\\b\\file.txt", 0), 0);
    EXPECT_TRUE(stdfs::is_directory(dir / "drives/c/a/b"));
    EXPECT_FALSE(stdfs::exists(dir / "drives/c/a/b/file.txt"));
    EXPECT_EQ(io.mCreatePath("C:\\A\\B\\file.txt", 1), 0); // existing folders, found without case
    EXPECT_TRUE(stdfs::is_directory(dir / "drives/c/a/b/file.txt"));
    EXPECT_FALSE(stdfs::exists(dir / "drives/c/A"));

    EXPECT_EQ(io.mCreatePath("D:\\file.txt", 0), 0);
    EXPECT_EQ(io.mCreatePath("file.txt", 0), 0);
    EXPECT_FALSE(stdfs::exists(dir / "drives/d"));

    EXPECT_EQ(io.mCreatePath("rel\\x\\", 0), 0);
    EXPECT_TRUE(stdfs::is_directory(dir / "rel/x"));
    EXPECT_EQ(io.mCreatePath(dir.str() + "/posix/y/f.txt", 0), 0);
    EXPECT_TRUE(stdfs::is_directory(dir / "posix/y"));

    EXPECT_EQ(io.mCreatePath("\\\\server", 0), -2);
    EXPECT_EQ(io.mCreatePath("\\\\server\\share", 0), -3);
    EXPECT_EQ(io.mCreatePath("\\\\server\\share\\in\\f.txt", 0), -1); // the share is not there
    stdfs::create_directories(dir / "net/server/share");
    EXPECT_EQ(io.mCreatePath("\\\\server\\share\\in\\f.txt", 0), 0);
    EXPECT_TRUE(stdfs::is_directory(dir / "net/server/share/in"));

    writeFile(dir / "afile", "x");
    EXPECT_EQ(io.mCreatePath("afile\\sub\\f.txt", 0), -1);
    // A file where a folder should be is no folder that exists: the path cannot be made.
    EXPECT_EQ(io.mCreatePath("afile\\f.txt", 0), -1);
    EXPECT_EQ(io.mCreatePath("afile", 1), -1);
}

TEST_F(TcioPaths, VirtualDrivesFollowTheCallersFlag) {
    stdfs::create_directories(dir / "keys");
    bool defined = false;
    EXPECT_EQ(io.mVirtualDriveCreate("", dir.str() + "/keys", false, defined), 0);
    EXPECT_NE(io.mVirtualDriveCreate("K:", dir.str() + "/keys", false, defined), 0);
    EXPECT_TRUE(defined);
    EXPECT_EQ(tq::fs::toPosix("K:\\a.key"), dir.str() + "/keys/a.key");
    ui.on("", "Предыдущий диск не отключен!", tq::BtnOk, 1);
    EXPECT_EQ(io.mVirtualDriveCreate("L:", dir.str() + "/keys", false, defined), -1);
    std::string targets;
    ASSERT_TRUE(tq::fs::queryDrive("L:", targets));
    EXPECT_EQ(targets, dir.str() + "/drives/l"); // nothing mapped
    ui.on("", "Ошибка удаления виртуального диска \"K:\". Путь \"/other\"|Код = 2", tq::BtnOk, 1);
    EXPECT_EQ(io.mVirtualDriveRemove("K:", "/other", false, defined), 0);
    EXPECT_TRUE(defined);
    EXPECT_NE(io.mVirtualDriveRemove("K:", dir.str() + "/keys", false, defined), 0);
    EXPECT_FALSE(defined);
    EXPECT_EQ(io.mVirtualDriveRemove("K:", dir.str() + "/keys", false, defined), 0);
    bool other = false;
    EXPECT_EQ(io.mVirtualDriveCreate("KK", "x", true, other), 0);
    EXPECT_FALSE(other);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST_F(TcioPaths, DriveTypeNames) {
    char s[64];
    const char* want[] = {"Невозможно определить тип",
                          "Корневая директория не существует",
                          "Съёмный диск",
                          "Локальный диск",
                          "Сетевой диск",
                          "Компакт-Диск",
                          "РАМ диск"};
    for (int k = 0; k <= 6; ++k) {
        io.mDriveTypeName(k, s, sizeof s);
        EXPECT_STREQ(s, want[k]);
    }
    io.mDriveTypeName(9, s, sizeof s);
    EXPECT_STREQ(s, "Тип 9");
}

TEST_F(TcioPaths, NetConnectAndRegistry) {
    // The operator reads what failed in Russian; the system call and its text follow.
    ui.on("Ошибка подключения сетевого ресурса",
          "\\\\bank\\exd\" не подключён.|Проверьте имя сервера и ресурса и доступ к ним."
          "||Подробности: WNetAddConnection2|Error connect to  \"\\\\bank\\exd\"|67: BAD NET NAME",
          tq::BtnOk, 1);
    EXPECT_EQ(io.mNetConnect("\\\\bank\\exd", "secret", "user"), 67);
    EXPECT_EQ(ui.transcript().find("secret"), std::string::npos);
    stdfs::create_directories(dir / "net/bank/exd");
    EXPECT_EQ(io.mNetConnect("\\\\bank\\exd", "", ""), 0);

    writeFile(dir / "TQ_EXD.ini",
              "[HKEY_CURRENT_USER\\Software\\Bank]\r\nRoot=C:\\Bank\r\nN=dword:00000001\r\n");
    char buf[8];
    EXPECT_EQ(io.mRegReadStr(tq::ini::HKeyCurrentUser, "Software\\Bank", buf, sizeof buf, "root"),
              0);
    EXPECT_STREQ(buf, "C:\\Bank");
    EXPECT_EQ(io.mRegReadStr(tq::ini::HKeyCurrentUser, "Software\\Bank", buf, sizeof buf, "N"), -1);
    EXPECT_EQ(io.mRegReadStr(tq::ini::HKeyCurrentUser, "Software\\None", buf, sizeof buf, "Root"),
              -1);
}

} // namespace
