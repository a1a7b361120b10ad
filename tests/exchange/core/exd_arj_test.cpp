// Archives through the system's arj tool: volumes of a fixed size read back whole by arj
// itself, marked files archived in memory, and names that would leave the working folder.
#include "journal_fixture.h"

#include "platform/clock.h"
#include "platform/ini.h"

#include <random>

using namespace tq;
using tq::test::JournalFixture;

namespace {

struct Arj : JournalFixture {
    void SetUp() override {
        if (!std::filesystem::exists("/usr/bin/arj"))
            GTEST_SKIP() << "the arj tool is not installed";
        JournalFixture::SetUp();
    }
    static std::string noise(std::size_t n, unsigned seed) {
        std::mt19937 g(seed);
        std::string s(n, '\0');
        for (char& c : s)
            c = char(g());
        return s;
    }
    static tqGroupMember file(std::string name, std::string data) {
        tqGroupMember m;
        m.name = std::move(name);
        m.data = std::move(data);
        m.date = dateFromYmd(2024, 5, 6);
        m.time = clockFromHms(7, 8, 10);
        return m;
    }
};

TEST_F(Arj, VolumesHoldEveryFileAndArjReadsThemBack) {
    std::vector<tqGroupMember> files = {file("report1.xml", noise(150000, 1)),
                                        file("C:\\in\\report2.xml", noise(90000, 2))};
    Queue<tqRunMsg> log;
    std::vector<std::string> volumes;
    ASSERT_EQ(exd->mMakeArjFromList_v3("ARH407", 64, log, files, volumes), 0);
    std::string said;
    for (const tqRunMsg& m : log)
        said += m.SZSTR.str() + "\n";
    ASSERT_GE(volumes.size(), 3u) << said;
    // The working folder is named whole: the start folder and "tools".
    EXPECT_EQ(log[1].SZSTR.str(),
              "mMakeArjFromList_v3- рабочая папка: " + fs::fromPosix(fs::startFolder()) + "\\tools");
    EXPECT_EQ(volumes.front().substr(0, 6), "tools\\");
    bool switchLogged = false;
    for (const tqRunMsg& m : log)
        switchLogged |= m.SZSTR.view().find(" -v64k ") != std::string_view::npos;
    EXPECT_TRUE(switchLogged);
    // The members written for the archiver are gone; the volumes stay.
    EXPECT_FALSE(fs::exists("tools\\report1.xml"));
    EXPECT_FALSE(fs::exists("tools\\ListArj_v3.lst"));

    std::string first = fs::toPosix("tools\\ARH407.arj");
    auto listing = test::run({"/usr/bin/arj", "l", "-v", "-y", first});
    EXPECT_NE(listing.out.find("report1.xml"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("report2.xml"), std::string::npos) << listing.out;
    test::TempDir out;
    ASSERT_EQ(test::run({"/usr/bin/arj", "e", "-v", "-y", first, out.str() + "/"}).exitCode, 0);
    std::string back;
    ASSERT_TRUE(fs::readAll((out / "report2.xml").string(), back));
    EXPECT_EQ(back, files[1].data);

    // A second run replaces the volumes of the first.
    files.pop_back();
    ASSERT_EQ(exd->mMakeArjFromList_v3("ARH407", 64, log, files, volumes), 0);
    std::vector<fs::Entry> left;
    ASSERT_TRUE(fs::list("tools", left, "ARH407.A??"));
    EXPECT_EQ(left.size(), volumes.size());
}

TEST_F(Arj, NamesStayInsideTheWorkingFolder) {
    Queue<tqRunMsg> log;
    std::vector<std::string> volumes;
    EXPECT_EQ(exd->mMakeArjFromList_v3("..", 64, log, {file("a.xml", "x")}, volumes), -3);
    EXPECT_EQ(exd->mMakeArjFromList_v3("ok", 64, log, {file("..", "x")}, volumes), 0);
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_TRUE(volumes.empty());
}

TEST_F(Arj, MarkedFilesIntoAnArchiveInMemory) {
    ASSERT_TRUE(fs::writeAll("one.txt", "первый"));
    ASSERT_TRUE(fs::writeAll("two.txt", "второй"));
    std::string archive;
    ASSERT_EQ(exd->mArjMarkedFilesToMem("OUT.ARJ", {{"*", "one.txt"}, {"", "two.txt"}}, archive),
              1);
    ASSERT_GE(archive.size(), 2u);
    EXPECT_EQ(uint8_t(archive[0]), 0x60);
    EXPECT_EQ(uint8_t(archive[1]), 0xEA);
    ASSERT_TRUE(fs::writeAll("got.arj", archive));
    auto listing = test::run({"/usr/bin/arj", "l", fs::toPosix("got.arj")});
    EXPECT_NE(listing.out.find("one.txt"), std::string::npos) << listing.out;
    EXPECT_EQ(listing.out.find("two.txt"), std::string::npos) << listing.out;

    // Nothing marked: no archive, said so.
    ui.on("Архив не создан", "Архиватор не создал архив.||Подробности: arj not found: ", BtnOk);
    EXPECT_EQ(exd->mArjMarkedFilesToMem("E.ARJ", {{"", "one.txt"}}, archive), 0);
    // An archiver that is not there is a failure, not an empty success.
    ASSERT_TRUE(ini::putString(exd->INIFILE.view(), "EXD", "szArjProgram", "/nonexistent/arj"));
    EXPECT_EQ(exd->mArjMarkedFilesToMem("OUT.ARJ", {{"*", "one.txt"}}, archive), 0);
    EXPECT_TRUE(archive.empty());
}

} // namespace
