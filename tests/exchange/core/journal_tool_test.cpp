// The journal through the test-support tool: separate processes share one journal folder.
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tq;

namespace {

TEST(JournalTool, InitAddDumpAndRebuildAcrossProcesses) {
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
    auto add = test::tqtool(
        {"journal", "add-sent", dir.str(), "0409101", "1234", "20240101", "20240101120000", "5"});
    ASSERT_EQ(add.exitCode, 0) << add.err;
    EXPECT_EQ(add.out, "1\n");
    // The same report again gives the same record.
    EXPECT_EQ(test::tqtool({"journal", "add-sent", dir.str(), "0409101", "1234", "20240101",
                            "20240101120000", "5"})
                  .out,
              "1\n");
    auto dump = test::tqtool({"journal", "dump", dir.str(), "ZN_EXDSent"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("ID=1\tID_List=1\tlCtrlSum=5\tOKUD=0409101"), std::string::npos);
    EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 1);

    // An older-layout forms file is rebuilt by the next opening; the old one is kept.
    ASSERT_EQ(test::tqtool({"journal", "make-v1", dir.str(), "px_EXDList"}).exitCode, 0);
    auto init = test::tqtool({"journal", "init", dir.str()});
    EXPECT_EQ(init.exitCode, 0) << init.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "px_EXDList.sqlite.bak_v1"));
    EXPECT_NE(test::tqtool({"journal", "dump", dir.str(), "nosuch"}).exitCode, 0);
}

} // namespace
