// Settings the receipt search cannot work with refuse the run and are named with their values:
// no silent "nothing new" over a receive folder that is not there.
#include "platform/codepage.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tq;

namespace {

namespace sfs = std::filesystem;

TEST(IntakeSettings, AnUnusableTransportSettingIsNamedAndTheRunRefused) {
    test::TempDir dir;
    sfs::create_directories(dir / "psd");
    test::writeFile(dir / "a-file", "x");
    const std::string ini = (dir / "TQ_EXD.ini").string();
    struct Case {
        std::string settings, named; // named: what the message must hold (UTF-8)
        bool box;                    // also in a message box (a missing folder: the log only)
    };
    const Case cases[] = {
        {"szTransportType=abc", "szTransportType = \"abc\"", true},
        {"szTransportType=2\r\nszPSD_Receive=" + (dir / "nope").string(),
         "szPSD_Receive = \"" + (dir / "nope").string(), false},
        {"szTransportType=3\r\nszUTA_Receive=" + (dir / "a-file").string(),
         "szUTA_Receive = \"" + (dir / "a-file").string(), false},
        {"szTransportType=0\r\nszAstraPath=" + (dir / "no-astra").string() + "\\",
         "szAstraPath = \"" + (dir / "no-astra").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        test::writeFile(ini, "[EXD]\r\nszBankRegn=1234\r\n" + c.settings + "\r\n");
        test::RunResult r = test::tqtool({"intake", "--ini", ini});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.err.find(c.named) != std::string::npos, c.box) << r.err;
        // The exchange log says it too.
        const std::string log = cp1251ToUtf8(r.out);
        EXPECT_NE(log.find(test::utf8(u8"Настройка ") + c.named), std::string::npos) << log;
        // A refused kind of transport names the field on screen that chooses it.
        if (c.box) {
            EXPECT_NE(log.find(test::utf8(u8"выберите \"Транспорт:\" на вкладке \"Банк\"")),
                      std::string::npos)
                << log;
        }
    }
    // A receive folder that is there is searched as before.
    test::writeFile(ini, "[EXD]\r\nszBankRegn=1234\r\nszTransportType=2\r\nszPSD_Receive=" +
                             (dir / "psd").string() + "\r\n");
    test::RunResult r = test::tqtool({"intake", "--ini", ini});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

} // namespace

namespace tq {
namespace {

// A settings file the intake cannot use (empty, without its section, binary bytes) is refused,
// and the refusal says what is wrong with it.
TEST(IntakeSettings, AnUnusableSettingsFileIsRefusedSayingWhatIsWrong) {
    test::TempDir dir;
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {{"", "is empty"},
                 {"[Other]\r\nkey=1\r\n", "has no section [EXD]"},
                 {std::string("\x7f" "ELF\x02\x01\x01\0\0\0garbage", 17), "is not a text file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string ini = (dir / "TQ_EXD.ini").string();
        test::writeFile(ini, c.bytes);
        test::RunResult r = test::tqtool({"intake", "--ini", ini});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("failed (-1)\n"), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace tq
