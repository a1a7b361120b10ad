// Start-up rules: the settings file, the automatic-recognition switch, the UFEBS-only value.
#include "platform/clock.h"
#include "shell/startup.h"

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

} // namespace
