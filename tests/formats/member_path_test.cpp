#include "formats/member_path.h"

#include <gtest/gtest.h>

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
        if (c.ok)
            EXPECT_EQ(rel, c.relative) << c.name;
    }
}
