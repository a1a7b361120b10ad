#include "formats/member_path.h"

#include "formats/arj/unarj.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(MemberPath, KeepsNamesInsideTheTargetAndRefusesTheRest) {
    struct Case {
        const char* name;
        bool ok;
        const char* relative;
    } cases[] = {
        {"a.txt", true, "a.txt"},
        {"dir/sub/a.txt", true, "dir\\sub\\a.txt"},
        {"dir\\a.txt", true, "dir\\a.txt"},
        {"./dir//a.txt", true, "dir\\a.txt"},
        {"dir/", true, "dir"},
        {"../evil", false, ""},
        {"dir/../../evil", false, ""},
        {"dir\\..\\evil", false, ""},
        {"..", false, ""},
        {"/etc/passwd", false, ""},
        {"\\windows\\evil", false, ""},
        {"C:evil", false, ""},
        {"C:\\evil", false, ""},
        {"a\x01.txt", false, ""},
        {"", false, ""},
        {".", false, ""},
        {"...", true, "..."}, // a plain (odd) file name, not a step up
    };
    for (const Case& c : cases) {
        std::string rel;
        EXPECT_EQ(tq::safeMemberPath(c.name, rel), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(rel, c.relative) << c.name;
        }
    }
}

// An archive's members written under a target folder the way the tool's arj-x does: folders
// made as the members need them (names in other letters land in the folder that is there),
// a folder whose name begins like another's made in its own right, and a name that would
// leave the target refused with the tool's failure while the others are written.
TEST(MemberPath, MembersLandInTheirFoldersUnderTheTarget) {
    namespace sfs = std::filesystem;
    tq::test::TempDir dir;
    const std::string members[][2] = {
        {"ab/one.txt", "1"},     {"AB/two.txt", "22"},      {"a/three.txt", "333"},
        {"x/y/z/four.txt", "4"}, {"../escape.txt", "evil"}, {"five.txt", "55555"},
    };
    std::vector<tq::ArjMemberIn> in;
    for (const auto& m : members)
        in.push_back({m[0], m[1].data(), static_cast<int32_t>(m[1].size()), 0, 0});
    tq::cUnArj arj;
    std::string archive;
    uint32_t length = 0;
    ASSERT_EQ(arj.mARJ_WriteMembers("T.ARJ", in, archive, length), 0);
    tq::test::writeFile(dir / "t.arj", archive.substr(0, length));

    const sfs::path out = dir / "out" / "deeper"; // made by the first member
    auto r = tq::test::tqtool({"arj-x", (dir / "t.arj").string(), out.string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("unsafe member name refused: ../escape.txt"), std::string::npos) << r.err;
    EXPECT_FALSE(sfs::exists(dir / "out" / "escape.txt"));
    EXPECT_EQ(tq::test::readFile(out / "ab" / "one.txt"), "1");
    EXPECT_EQ(tq::test::readFile(out / "ab" / "two.txt"), "22");
    EXPECT_FALSE(sfs::exists(out / "AB"));
    EXPECT_EQ(tq::test::readFile(out / "a" / "three.txt"), "333");
    EXPECT_EQ(tq::test::readFile(out / "x" / "y" / "z" / "four.txt"), "4");
    EXPECT_EQ(tq::test::readFile(out / "five.txt"), "55555");
}
