#include "formats/member_path.h"

#include "formats/arj/unarj.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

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

// Extraction under the power-cut model: cut before each of its writes, syncs, renames and links,
// the folder holds only what was synced; each member is then whole under its name or not
// there, and the file a member replaces is the old one or the new one, never a part or empty.
#include "support/powercut.h"

TEST(MemberTargetPowerCut, ExtractedMembersAreWholeOrAbsentAfterACut) {
    if (std::string why = tq::test::PowerCut::missing(); !why.empty())
        GTEST_SKIP() << why;
    tq::test::TempDir dir;
    std::vector<std::string> names{"a.txt", "b.txt", "c.txt"};
    std::map<std::string, std::string> bytes;
    std::vector<std::string> pack{"arj-pack", (dir / "t.arj").string()};
    for (std::size_t i = 0; i < names.size(); ++i) {
        bytes[names[i]] = std::string(3000 + 1000 * i, char('a' + i));
        tq::test::writeFile(dir / names[i], bytes[names[i]]);
        pack.push_back((dir / names[i]).string());
    }
    ASSERT_EQ(tq::test::tqtool(pack).exitCode, 0);
    const sfs::path out = dir / "out";
    sfs::create_directories(out);
    const std::string old = "the file that was there";
    auto reset = [&] {
        sfs::remove_all(out);
        sfs::create_directories(out);
        tq::test::writeFile(out / "b.txt", old);
        ::sync();
    };
    tq::test::PowerCut cut(dir.path(), {out});
    reset();
    cut.snapshot();
    // TQ_TQTOOL names another build of the tool, as for tqtool().
    const char* other = std::getenv("TQ_TQTOOL");
    const std::vector<std::string> argv{other && *other ? std::string(other) : tq::test::tqtoolPath(),
                                        "arj-x", (dir / "t.arj").string(), out.string()};
    const int points = cut.points(argv);
    ASSERT_GT(points, 0);
    int lost = 0;
    // Each point twice: the folder as last synced, and with the names the file system may have
    // written on its own by then (the bytes still only as synced).
    for (int round = 0; round < 2 * points; ++round) {
        const int n = round / 2 + 1;
        SCOPED_TRACE("power cut #" + std::to_string(n) + " of " + std::to_string(points) +
                     (round % 2 ? ", names as they stand" : ""));
        reset();
        cut.snapshot();
        cut.cutAt(argv, n);
        cut.rebuild(round % 2 == 1);
        bool bad = false;
        for (const std::string& name : names) {
            if (!sfs::exists(out / name)) {
                bad = bad || name == "b.txt"; // the old one is never gone
                continue;
            }
            const std::string have = tq::test::readFile(out / name);
            const bool ok = have == bytes[name] || (name == "b.txt" && have == old);
            bad = bad || !ok;
            EXPECT_TRUE(ok) << name << ": " << have.size() << " bytes";
        }
        EXPECT_FALSE(bad);
        lost += bad;
    }
    std::printf("power cut of arj-x: %d points, %d rounds, %d with losses\n", points, 2 * points,
                lost);
}
