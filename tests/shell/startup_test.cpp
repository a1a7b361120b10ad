// Start-up rules: the settings file, the automatic-recognition switch, the UFEBS-only value.
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/ui_port.h"
#include "shell/startup.h"
#include "support/scripted_ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using tq::shell::settingsFilePath;

TEST(Startup, SettingsFileRule) {
    const struct {
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {{}, "/home/op/TQ_EXD.ini"},
        {{""}, "/home/op/TQ_EXD.ini"},
        {{"   "}, "/home/op/TQ_EXD.ini"},
        {{"EXD_AutoParse=1 08:00 20:00"}, "/home/op/TQ_EXD.ini"},
        {{"/etc/tq/Банк.ini  "}, "/etc/tq/Банк.ini"},
        {{"/etc/tq/bank.ini", "EXD_AutoParse=1 08:00 20:00"}, "/etc/tq/bank.ini"},
        {{"d:\\exd\\TQ_EXD.ini"}, "d:\\exd\\TQ_EXD.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsFilePath(c.args, "/home/op"), c.expected)
            << (c.args.empty() ? std::string("(none)") : c.args[0]);
    EXPECT_EQ(settingsFilePath({}, "/home/op/"), "/home/op/TQ_EXD.ini");
}

// A settings file that is no settings file stops the start, named with what is wrong; one
// not there yet, empty or of the first day's two lines starts the program.
TEST(Startup, ASettingsFileThatIsNoTextStopsTheStartAndIsNamed) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        return folder + "/" + name;
    };
    tq::test::ScriptedUi ui;
    EXPECT_TRUE(tq::shell::settingsFileFit(folder + "/missing.ini")) << ui.transcript();
    EXPECT_TRUE(tq::shell::settingsFileFit(put("empty.ini", ""))) << ui.transcript();
    EXPECT_TRUE(tq::shell::settingsFileFit(put("first.ini", "[Global]\r\nOnlyUFEBS=0\r\n\x1A")))
        << ui.transcript();

    const std::string binary = put("binary.ini", std::string("MZ\x90\0\x03\0\0\0", 8));
    ui.on("TQ_EXD", "Файл настроек " + binary + " не текстовый", tq::BtnOk, 1);
    EXPECT_FALSE(tq::shell::settingsFileFit(binary)) << ui.transcript();
    ui.on("TQ_EXD", "Файл настроек " + folder + " не читается", tq::BtnOk, 1);
    EXPECT_FALSE(tq::shell::settingsFileFit(folder)) << ui.transcript();
}

TEST(Startup, AutoParseSwitchAndValue) {
    using tq::clockFromHms;
    using tq::shell::autoParseValue;
    using tq::shell::parseAutoParse;
    EXPECT_EQ(autoParseValue({"/x.ini", "EXD_AutoParse=1 08:30 19:45"}), "1 08:30 19:45");
    EXPECT_EQ(autoParseValue({"exd_autoparse=1", "08:30", "19:45"}), "1 08:30 19:45")
        << "unquoted on the command line";
    EXPECT_EQ(autoParseValue({"/x.ini"}), "");
    EXPECT_EQ(autoParseValue({"EXD_AutoParse="}), "");

    const struct {
        const char* value;
        int flag;
        int32_t from, until;
    } cases[] = {
        {"1 08:30 19:45", 1, clockFromHms(8, 30, 0), clockFromHms(19, 45, 0)},
        {"0 00:00 23:59", 0, clockFromHms(0, 0, 0), clockFromHms(23, 59, 0)},
        {"1-08:00-20:00", 1, clockFromHms(8, 0, 0), clockFromHms(20, 0, 0)}, // separators unread
        {"x 08:30 19:45", 0, clockFromHms(8, 30, 0), clockFromHms(19, 45, 0)},
        {"1 8:30 19:45", 1, 0, 0}, // shifted: neither part is a time
        {"1 25:00 ab:cd", 1, 0, 0},
        {"1", 1, 0, 0},
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        tq::shell::AutoParse a = parseAutoParse(c.value);
        EXPECT_EQ(a.flag, c.flag) << c.value;
        EXPECT_EQ(a.from, c.from) << c.value;
        EXPECT_EQ(a.until, c.until) << c.value;
    }
}

TEST(Startup, OnlyUfebsValue) {
    QTemporaryDir dir;
    std::string ini = dir.path().toStdString() + "/TQ_EXD.ini";
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"[Global]\r\nOnlyUFEBS=1\r\n", 1},  {"[global]\r\nonlyufebs = 2 \r\n", 2},
        {"[Global]\r\nOnlyUFEBS=да\r\n", 0}, {"[Global]\r\nOnlyUFEBS=1x\r\n", 0},
        {"[EXD]\r\nOnlyUFEBS=1\r\n", 0},
    };
    for (const auto& c : cases) {
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(tq::shell::readOnlyUFEBS(ini), c.expected) << c.text;
    }
    EXPECT_EQ(tq::shell::readOnlyUFEBS(dir.path().toStdString() + "/none.ini"), 0);
}

// One program per start folder: a second one is told who runs and chooses; the lock goes with
// the process that held it, also when that process was killed, and is held against another
// process (util-linux flock(1) takes the same kind of lock).
TEST(Startup, SecondProgramOnOneStartFolderIsAskedAndTheLockGoesWithItsProcess) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const QString lockFile = dir.path() + QStringLiteral("/TQ_EXD.lock");
    tq::test::ScriptedUi ui;

    // Another process holds the folder: the operator is asked, "Нет" ends the start.
    QProcess other;
    other.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec 9<>\"$0\"; flock -n 9 || exit 3; echo $$ >&9; echo ready; "
                                "exec sleep 60"),
                 lockFile});
    ASSERT_TRUE(other.waitForReadyRead(10000)) << other.readAllStandardError().toStdString();
    const qint64 pid = other.processId();
    {
        tq::InstanceLock second;
        ui.on("TQ_EXD", "уже запущена из этой папки (процесс " + std::to_string(pid) + ")",
              tq::BtnNo, 1);
        EXPECT_FALSE(tq::shell::takeStartFolder(second, folder)) << ui.transcript();
        ui.on("TQ_EXD", "Запустить вторую программу?", tq::BtnYes, 1);
        EXPECT_TRUE(tq::shell::takeStartFolder(second, folder)) << ui.transcript();
        // The second program runs without the lock: the file stays the first one's.
        EXPECT_TRUE(QFile::exists(lockFile));
    }
    EXPECT_TRUE(QFile::exists(lockFile));

    // The first process is killed: its lock went with it, the next start takes the folder
    // without a question (the stale file is taken over).
    other.kill();
    ASSERT_TRUE(other.waitForFinished(10000));
    {
        // A stale file holding a longer number than this process's.
        QFile f(lockFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("123456789012345\n");
    }
    const std::size_t asked = ui.boxes().size();
    {
        tq::InstanceLock first;
        EXPECT_TRUE(tq::shell::takeStartFolder(first, folder));
        EXPECT_EQ(ui.boxes().size(), asked);
        // The stale number is replaced whole by this process's.
        QFile f(lockFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + "\n");
        // Held by this program: a second one in the same folder is asked.
        tq::InstanceLock second;
        EXPECT_EQ(second.acquire(folder), tq::InstanceLock::Result::Held);
        EXPECT_GT(second.holder(), 0);
    }
    // Released on exit: the file is gone and the folder is free.
    EXPECT_FALSE(QFile::exists(lockFile));
    tq::InstanceLock again;
    EXPECT_EQ(again.acquire(folder), tq::InstanceLock::Result::Acquired);
}

} // namespace
