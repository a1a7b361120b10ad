// The journal under kills and a second process: the tool's journal commands are killed before
// the n-th write, sync, rename, link or unlink (strace's fault injection), and the next start
// must find every journal file whole, every record added before in place once and the killed
// one once or not at all; adds of several processes at once all land.
#include "support/powercut.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <cstdio>
#include <cstdlib>

using namespace tq;

namespace {

namespace sfs = std::filesystem;

// The journal folder without settings: the default bank numbers.
const char* kJournal = "0000000";

bool canInject() {
    static const bool ok = test::haveProgram("strace") &&
                           test::run({"strace", "-f", "-o", "/dev/null", "-e", "trace=getpid",
                                      "true"})
                                   .exitCode == 0;
    return ok;
}

// Runs the tool with SIGKILL before the n-th call of `syscall`; true when it was killed.
bool killedAt(const std::string& syscall, int n, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                  "trace=" + syscall, "-e",
                                  "inject=" + syscall + ":signal=KILL:when=" + std::to_string(n),
                                  test::tqtoolPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    const test::RunResult r = test::run(argv);
    return r.exitCode != 0;
}

// The value of a field in each line of a dump.
std::vector<std::string> column(const std::string& dump, const std::string& label) {
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        std::string key = label + "=";
        std::size_t at = line.rfind("\t" + key, std::string::npos);
        at = line.compare(0, key.size(), key) == 0 ? 0 : (at == std::string::npos ? at : at + 1);
        if (at == std::string::npos)
            continue;
        std::size_t end = line.find('\t', at);
        out.push_back(line.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size()));
    }
    return out;
}

std::string dump(const test::TempDir& dir, const std::string& table) {
    test::RunResult r = test::tqtool({"journal", "dump", dir.str(), table});
    EXPECT_EQ(r.exitCode, 0) << table << ": " << r.err;
    return r.out;
}

test::RunResult addSent(const test::TempDir& dir, const std::string& rnko) {
    return test::tqtool(
        {"journal", "add-sent", dir.str(), "0409101", rnko, "20240101", "20240101120000", "5"});
}

// Hidden temporaries left in a folder, with their modes.
std::map<std::string, unsigned> temporaries(const sfs::path& folder) {
    std::map<std::string, unsigned> out;
    if (!sfs::is_directory(folder))
        return out;
    for (const auto& e : sfs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.find(".tmp-") == std::string::npos)
            continue;
        struct ::stat st {};
        ::stat(e.path().c_str(), &st);
        out[name] = st.st_mode & 0777;
    }
    return out;
}

// Where each command is cut: a sample of the calls of each kind (the first, the last ones and
// some between), not every one of them.
const std::vector<std::pair<std::string, std::vector<int>>> kInitCuts = {
    {"pwrite64", {1, 5, 20, 56, 150, 300, 391}}, {"fdatasync", {1, 3, 13, 40, 65, 90}},
    {"fsync", {1, 2, 4, 9, 19, 22}},             {"renameat2", {1, 4, 10}},
    {"unlink", {1, 8, 45, 90}},                  {"rename", {1}},
    {"write", {1}},
};

TEST(JournalKills, ACreationKilledAnywhereLeavesAJournalTheNextStartOpens) {
    if (!canInject())
        GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace is not allowed)";
    int kills = 0;
    for (const auto& [syscall, cuts] : kInitCuts)
        for (int n : cuts) {
            SCOPED_TRACE(syscall + " #" + std::to_string(n));
            test::TempDir dir;
            if (!killedAt(syscall, n, {"journal", "init", dir.str()}))
                continue;
            ++kills;
            // What the kill left of the secrets file's temporary is the owner's alone.
            for (const auto& [name, mode] : temporaries(dir.path()))
                EXPECT_EQ(mode, 0600u) << name;
            auto init = test::tqtool({"journal", "init", dir.str()});
            ASSERT_EQ(init.exitCode, 0) << init.err;
            EXPECT_TRUE(temporaries(dir / kJournal).empty());
            auto add = addSent(dir, "1234");
            ASSERT_EQ(add.exitCode, 0) << add.err;
            EXPECT_EQ(add.out, "1\n");
        }
    // Most cuts fall inside the command.
    EXPECT_GE(kills, 20);
}

TEST(JournalKills, AnAddKilledAnywhereLosesAndDoublesNothing) {
    if (!canInject())
        GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace is not allowed)";
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
    std::set<std::string> added; // RNKO of every add that reported success
    for (int i = 0; i < 3; ++i) {
        auto r = addSent(dir, "10" + std::to_string(i));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        added.insert("10" + std::to_string(i));
    }
    const std::vector<std::pair<std::string, std::vector<int>>> cuts = {
        {"pwrite64", {1, 3, 6, 10, 15, 21}}, {"fdatasync", {1, 2, 3, 4}}, {"unlink", {1, 2}},
        {"write", {1}}};
    int kills = 0, round = 0;
    for (const auto& [syscall, ns] : cuts)
        for (int n : ns) {
            SCOPED_TRACE(syscall + " #" + std::to_string(n));
            const std::string rnko = "2" + std::to_string(round++);
            const bool killed = killedAt(syscall, n, {"journal", "add-sent", dir.str(), "0409101",
                                                      rnko, "20240101", "20240101120000", "5"});
            kills += killed;
            if (!killed)
                added.insert(rnko);
            auto init = test::tqtool({"journal", "init", dir.str()});
            ASSERT_EQ(init.exitCode, 0) << init.err;
            const std::string d = dump(dir, "px_EXDSent");
            std::vector<std::string> rnkos = column(d, "RNKO"), ids = column(d, "ID");
            std::multiset<std::string> have(rnkos.begin(), rnkos.end());
            for (const std::string& a : added)
                EXPECT_EQ(have.count(a), 1u) << a << "\n" << d;
            EXPECT_LE(have.count(rnko), 1u) << d;
            std::set<std::string> unique(ids.begin(), ids.end());
            EXPECT_EQ(unique.size(), ids.size()) << d;
            if (have.count(rnko))
                added.insert(rnko);
        }
    EXPECT_GE(kills, 10);
    // The journal goes on taking records after every kill.
    auto r = addSent(dir, "999");
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

TEST(JournalKills, AFormKilledWhileWrittenIsThereWithAllItsStepsOrNotAtAll) {
    if (!canInject())
        GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace is not allowed)";
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
    // Type 12 (archive) has a set of several default steps.
    auto first = test::tqtool({"journal", "add-form", dir.str(), "12", "Архив"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> set = column(dump(dir, "px_EXDSteps"), "ID_List");
    const std::size_t perForm = set.size();
    ASSERT_GT(perForm, 1u);
    int kills = 0;
    const std::vector<std::pair<std::string, std::vector<int>>> cuts = {
        {"pwrite64", {1, 4, 8, 12, 18, 24, 30, 36}}, {"fdatasync", {1, 2, 3, 4, 5, 6, 7, 8}}};
    for (const auto& [syscall, ns] : cuts)
        for (int n : ns) {
            SCOPED_TRACE(syscall + " #" + std::to_string(n));
            kills += killedAt(syscall, n, {"journal", "add-form", dir.str(), "12", "Архив"});
            ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
            std::map<std::string, std::size_t> steps;
            for (const std::string& owner : column(dump(dir, "px_EXDSteps"), "ID_List"))
                ++steps[owner];
            for (const std::string& id : column(dump(dir, "px_EXDList"), "ID"))
                EXPECT_EQ(steps[id], perForm) << "form " << id;
        }
    EXPECT_GE(kills, 12);
}

// The tool (TQ_TQTOOL names another build of it) with the power cut before the n-th point.
std::vector<std::string> toolArgs(const std::vector<std::string>& args) {
    const char* other = std::getenv("TQ_TQTOOL");
    std::vector<std::string> argv{other && *other ? std::string(other) : test::tqtoolPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// The command cut by the power at sampled points (the disk keeps what was synced alone), each
// round followed by `check` on what the next start finds; the rounds after which it failed.
template <class Check>
int underPowerCuts(const test::TempDir& dir, const std::vector<std::string>& args, int samples,
                   Check check) {
    test::PowerCut cut(dir.path(), {dir.path()});
    cut.snapshot();
    const int points = cut.points(toolArgs(args));
    // That run was a whole one: it is checked too.
    check(true);
    int lost = 0, rounds = 0;
    for (int n = 1; n <= points; n += std::max(1, points / samples)) {
        SCOPED_TRACE("power cut #" + std::to_string(n) + " of " + std::to_string(points));
        const int before =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        cut.snapshot();
        // A run may pass fewer points than the first (nothing left to make): then it is whole.
        const bool whole = cut.cutAt(toolArgs(args), n) != 99;
        cut.rebuild();
        check(whole);
        ++rounds;
        lost += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() >
                before;
    }
    std::printf("power cut of %s: %d points, %d rounds, %d with losses\n", args[1].c_str(), points,
                rounds, lost);
    EXPECT_GT(rounds, 0);
    return lost;
}

TEST(JournalPowerCut, AFormAddedJustBeforeTheCutIsThereWithAllItsStepsOrNotAtAll) {
    if (std::string why = test::PowerCut::missing(); !why.empty())
        GTEST_SKIP() << why;
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
    auto first = test::tqtool({"journal", "add-form", dir.str(), "12", "Архив"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::size_t perForm = column(dump(dir, "px_EXDSteps"), "ID_List").size();
    ASSERT_GT(perForm, 1u);
    std::size_t forms = 1; // forms whose add returned
    underPowerCuts(dir, {"journal", "add-form", dir.str(), "12", "Архив"}, 16, [&](bool whole) {
        forms += whole;
        auto init = test::tqtool({"journal", "init", dir.str()});
        ASSERT_EQ(init.exitCode, 0) << init.err;
        std::map<std::string, std::size_t> steps;
        for (const std::string& owner : column(dump(dir, "px_EXDSteps"), "ID_List"))
            ++steps[owner];
        const std::vector<std::string> ids = column(dump(dir, "px_EXDList"), "ID");
        EXPECT_GE(ids.size(), forms);
        for (const std::string& id : ids)
            EXPECT_EQ(steps[id], perForm) << "form " << id;
        forms = ids.size();
    });
}

TEST(JournalPowerCut, ASentRecordAddedJustBeforeTheCutIsThereOnceOrNotAtAll) {
    if (std::string why = test::PowerCut::missing(); !why.empty())
        GTEST_SKIP() << why;
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
    std::set<std::string> kept{"100"};
    ASSERT_EQ(addSent(dir, "100").exitCode, 0);
    int round = 0;
    std::size_t cutOnes = 0; // whether the journal holds the cut command's record
    const std::vector<std::string> args{"journal", "add-sent", dir.str(), "0409101", "777",
                                        "20240101", "20240101120000", "5"};
    underPowerCuts(dir, args, 14, [&](bool whole) {
        auto init = test::tqtool({"journal", "init", dir.str()});
        ASSERT_EQ(init.exitCode, 0) << init.err;
        // A record of its own after each round: the journal goes on taking records.
        const std::string rnko = "2" + std::to_string(round++);
        ASSERT_EQ(addSent(dir, rnko).exitCode, 0);
        const std::string d = dump(dir, "px_EXDSent");
        const std::vector<std::string> rnkos = column(d, "RNKO"), ids = column(d, "ID");
        std::multiset<std::string> have(rnkos.begin(), rnkos.end());
        // The cut one (an add of a record the journal holds finds it) is there once when an
        // add of it returned or a cut one reached the disk before, else once or not at all.
        EXPECT_GE(have.count("777"), whole ? 1u : cutOnes) << d;
        EXPECT_LE(have.count("777"), 1u) << d;
        cutOnes = have.count("777");
        for (const std::string& k : kept)
            EXPECT_EQ(have.count(k), 1u) << k << "\n" << d;
        EXPECT_EQ(have.count(rnko), 1u) << d;
        kept.insert(rnko);
        std::set<std::string> unique(ids.begin(), ids.end());
        EXPECT_EQ(unique.size(), ids.size()) << d;
    });
}

// Eight processes add to one journal at once: every add lands under an identifier of its own.
TEST(JournalTool, AddsOfEightProcessesAtOnceAllLand) {
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
    const int processes = 8, each = 12;
    std::string script = "fail=0\n";
    for (int p = 0; p < processes; ++p)
        script += "( i=0; while [ $i -lt " + std::to_string(each) + " ]; do \"$0\" journal add-sent \"$1\" 0409101 " +
                  std::to_string(p) + "_$i 20240101 20240101120000 5 >/dev/null || echo F; i=$((i+1)); done ) &\n";
    script += "wait\n";
    auto r = test::run({"sh", "-c", script, test::tqtoolPath(), dir.str()});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "") << "refused adds";
    const std::string d = dump(dir, "px_EXDSent");
    std::vector<std::string> ids = column(d, "ID"), rnkos = column(d, "RNKO");
    EXPECT_EQ(ids.size(), std::size_t(processes * each));
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(std::set<std::string>(rnkos.begin(), rnkos.end()).size(), rnkos.size());
}

// A fresh journal folder opened by eight processes at once: one set of files, every add kept.
TEST(JournalTool, EightFirstStartsAtOnceMakeOneJournal) {
    test::TempDir dir;
    std::string script;
    for (int p = 0; p < 8; ++p)
        script += "\"$0\" journal add-sent \"$1\" 0409101 " + std::to_string(p) +
                  " 20240101 20240101120000 5 >/dev/null || echo F &\n";
    script += "wait\n";
    auto r = test::run({"sh", "-c", script, test::tqtoolPath(), dir.str()});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "") << "refused adds";
    std::vector<std::string> rnkos = column(dump(dir, "px_EXDSent"), "RNKO");
    EXPECT_EQ(std::set<std::string>(rnkos.begin(), rnkos.end()).size(), 8u);
    EXPECT_TRUE(temporaries(dir / kJournal).empty());
}

// The journal's files of a folder (the mail module's files beside them are not keyed).
std::vector<std::string> journalFiles(const test::TempDir& dir) {
    std::vector<std::string> out;
    if (sfs::is_directory(dir / kJournal))
        for (const auto& e : sfs::directory_iterator(dir / kJournal)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("px_EXD", 0) == 0 && name.rfind("px_EXD_eMail", 0) != 0)
                out.push_back(name);
        }
    return out;
}

// Without the owner secret no journal file is made or opened: a key of the public parts
// alone would protect nothing, and a secret made anew would lock out every file made before.
TEST(JournalTool, NoOwnerSecretNoJournalAndTheMessageNamesTheSecretsFile) {
    {
        SCOPED_TRACE("a folder where the secrets file should be");
        test::TempDir dir;
        sfs::create_directories(dir / "TQ_EXD.secrets");
        auto init = test::tqtool({"journal", "init", dir.str()});
        EXPECT_NE(init.exitCode, 0);
        EXPECT_NE(init.err.find("TQ_EXD.secrets"), std::string::npos) << init.err;
        EXPECT_TRUE(journalFiles(dir).empty());
        EXPECT_NE(addSent(dir, "1").exitCode, 0);
    }
    if (canInject()) {
        SCOPED_TRACE("the secrets file's sync fails");
        test::TempDir dir;
        auto init = test::run({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                               "inject=fsync:error=EIO:when=1", test::tqtoolPath(), "journal",
                               "init", dir.str()});
        EXPECT_NE(init.exitCode, 0);
        EXPECT_NE(init.err.find("TQ_EXD.secrets"), std::string::npos) << init.err;
        EXPECT_TRUE(journalFiles(dir).empty());
        // Once it can be written, the journal is made as on any first start.
        ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
        EXPECT_EQ(addSent(dir, "1").out, "1\n");
    }
    {
        SCOPED_TRACE("the secrets file lost JournalOwner");
        test::TempDir dir;
        ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
        ASSERT_EQ(addSent(dir, "1").exitCode, 0);
        const std::string kept = test::readFile(dir / "TQ_EXD.secrets");
        test::writeFile(dir / "TQ_EXD.secrets", "[EXD]\r\nOther=1\r\n");
        auto init = test::tqtool({"journal", "init", dir.str()});
        EXPECT_NE(init.exitCode, 0);
        EXPECT_NE(init.err.find("JournalOwner"), std::string::npos) << init.err;
        EXPECT_EQ(test::readFile(dir / "TQ_EXD.secrets"), "[EXD]\r\nOther=1\r\n");
        // The value put back opens the journal with what it held.
        test::writeFile(dir / "TQ_EXD.secrets", kept);
        ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
        EXPECT_EQ(column(dump(dir, "px_EXDSent"), "RNKO"), std::vector<std::string>{"1"});
    }
}

// A secrets file without JournalOwner beside a journal of other bank numbers: no new value is
// made (it would lock that journal out for good), whatever numbers the settings give now.
TEST(JournalTool, NoNewOwnerSecretWhileAJournalOfOtherNumbersIsThere) {
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
    ASSERT_TRUE(sfs::exists(dir / kJournal / "px_EXDSent.sqlite"));
    test::writeFile(dir / "TQ_EXD.secrets", "[EXD]\r\nOther=1\r\n");
    test::writeFile(dir / "TQ_EXD.ini", "[EXD]\r\nszBankRegn=1234\r\nszNumFil=5\r\n");
    auto init = test::tqtool({"journal", "init", dir.str()});
    EXPECT_NE(init.exitCode, 0);
    EXPECT_NE(init.err.find("JournalOwner"), std::string::npos) << init.err;
    EXPECT_EQ(test::readFile(dir / "TQ_EXD.secrets"), "[EXD]\r\nOther=1\r\n");
    EXPECT_FALSE(sfs::exists(dir / "12345" / "px_EXDSent.sqlite"));
}

// A journal file that an earlier version's killed creation left without its tables (empty, or
// one page) is made again on the next start, with a line in the exchange log; a file that is
// not one of ours is left as it is and reported.
TEST(JournalTool, AHalfMadeJournalFileIsMadeAgainAndAForeignOneIsKept) {
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
    ASSERT_EQ(addSent(dir, "1").exitCode, 0);
    test::writeFile(dir / kJournal / "px_EXDKVT.sqlite", "");
    auto init = test::tqtool({"journal", "init", dir.str()});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    EXPECT_EQ(column(dump(dir, "px_EXDSent"), "RNKO"), std::vector<std::string>{"1"});
    std::string log;
    for (const auto& e : sfs::directory_iterator(dir / "EXD_Log"))
        log += test::readFile(e.path());
    EXPECT_NE(log.find("px_EXDKVT.sqlite"), std::string::npos) << log;

    test::writeFile(dir / kJournal / "px_EXDGF.sqlite", "not a data file");
    init = test::tqtool({"journal", "init", dir.str()});
    EXPECT_NE(init.exitCode, 0);
    EXPECT_NE(init.err.find("px_EXDGF.sqlite"), std::string::npos) << init.err;
    EXPECT_EQ(test::readFile(dir / kJournal / "px_EXDGF.sqlite"), "not a data file");
}

// The bank's registration number names the journal's folder: a value of other than 1 to 4
// digits is named and no journal is opened or made for it.
TEST(JournalTool, ABankNumberOfOtherThanOneToFourDigitsIsRefusedByName) {
    for (const std::string& bad : {std::string("ABCD"), std::string(300, '7'), std::string("12 3")}) {
        SCOPED_TRACE(bad);
        test::TempDir dir;
        test::writeFile(dir / "TQ_EXD.ini", "[EXD]\r\nszBankRegn=" + bad + "\r\nszNumFil=0\r\n");
        auto init = test::tqtool({"journal", "init", dir.str()});
        EXPECT_NE(init.exitCode, 0);
        // (the setting holds 30 characters at most)
        EXPECT_NE(init.err.find("szBankRegn = \"" + bad.substr(0, 30) + "\""), std::string::npos)
            << init.err;
        EXPECT_FALSE(sfs::exists(dir / "data")) << "a journal folder was made";
        EXPECT_NE(addSent(dir, "1").exitCode, 0);
    }
    test::TempDir dir;
    test::writeFile(dir / "TQ_EXD.ini", "[EXD]\r\nszBankRegn=254\r\nszNumFil=0\r\n");
    EXPECT_EQ(test::tqtool({"journal", "init", dir.str()}).exitCode, 0);
}

// The branch number names the folder too: one of other than 1 to 4 digits is refused by name,
// and no new empty journal is made beside the bank's.
TEST(JournalTool, ABranchNumberOfOtherThanOneToFourDigitsIsRefusedByName) {
    for (const std::string& bad : {std::string("-5"), std::string("12345"), std::string("1\\2")}) {
        SCOPED_TRACE(bad);
        test::TempDir dir;
        test::writeFile(dir / "TQ_EXD.ini", "[EXD]\r\nszBankRegn=1234\r\nszNumFil=" + bad + "\r\n");
        auto init = test::tqtool({"journal", "init", dir.str()});
        EXPECT_NE(init.exitCode, 0);
        EXPECT_NE(init.err.find("szNumFil = \"" + bad + "\""), std::string::npos) << init.err;
        EXPECT_FALSE(sfs::exists(dir / "data")) << "a journal folder was made";
    }
}

// An exchange log that cannot be written is said, naming the file, not passed over.
TEST(JournalTool, AnUnwritableExchangeLogIsNamed) {
    test::TempDir dir;
    test::writeFile(dir / "EXD_Log", "a file where the log folder goes");
    auto r = test::run({"sh", "-c", "cd \"$1\" && exec \"$0\" log hello", test::tqtoolPath(),
                        dir.str()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find((dir / "EXD_Log" / "TQ_EXD_").string()), std::string::npos) << r.err;
    sfs::remove(dir / "EXD_Log");
    r = test::run({"sh", "-c", "cd \"$1\" && exec \"$0\" log hello", test::tqtoolPath(),
                   dir.str()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

} // namespace
