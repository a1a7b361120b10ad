/*
 * Starts small shell scripts through tq::proc and judges each run by its result and by what the
 * script leaves behind: logged arguments, a pid, a marker file. Effects that come after the call
 * has returned are polled for with a deadline rather than awaited with one fixed sleep. The search
 * path and the current folder belong to the whole test process, so the test that changes them also
 * puts them back. The last two tests start nothing: they check how a command line is split and how
 * a template is expanded.
 */
#include "platform/proc.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using tq::test::TempDir;
using tq::test::writeScript;
namespace fsys = std::filesystem;

namespace {

// Arguments as the program received them, one per NUL-terminated record.
std::vector<std::string> readArgs(const fsys::path& p) {
    // An argument can't contain a NUL, so blanks, line breaks and empty arguments all survive the
    // log: the bytes a, NUL, NUL read back as "a" and "". Bytes after the last NUL are dropped.
    std::string all = tq::test::readFile(p);
    std::vector<std::string> out;
    std::string cur;
    for (char c : all) {
        if (c == '\0') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

template <class Pred> bool eventually(Pred pred, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last try after the deadline, so a condition that came true during the final sleep still
    // counts.
    return pred();
}

bool processGone(pid_t pid) {
    // Gone, or a zombie waiting for its new parent to reap it (it runs no more).
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat)
        return true;
    std::string line;
    std::getline(stat, line);
    // The program's name stands in parentheses and may itself hold blanks or a ')', so the state
    // letter is counted from the last one: in "12 (a) b) Z 1" it is the character two places after
    // the second ')'.
    auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

} // namespace

// Passwords pass through the program's memory: after keepMemoryPrivate no core file can be
// written, neither by the process nor by a program it starts, and the process is not dumpable.
TEST(Proc, KeepMemoryPrivateTurnsCoreDumpsOff) {
    TempDir dir;
    const fsys::path out = dir.path() / "limit";
    // The work is done in a forked child because a lowered hard limit can't be raised again
    // without privilege, and it would stay in force for the tests that follow.
    pid_t pid = ::fork();
    if (pid == 0) {
        tq::proc::keepMemoryPrivate();
        const bool notDumpable = ::prctl(PR_GET_DUMPABLE) == 0;
        struct rlimit rl {};
        ::getrlimit(RLIMIT_CORE, &rl);
        // What a program started from here is allowed.
        auto r = tq::proc::run({"/bin/sh", "-c", "ulimit -c > '" + out.string() + "'"});
        // _exit runs no destructors, so the child's copy of the TempDir doesn't delete the folder
        // while the parent still has to read the limit file from it. The checks are folded into
        // the exit code because a failed EXPECT in the child would not reach the parent's results.
        _exit(notDumpable && rl.rlim_cur == 0 && rl.rlim_max == 0 && r.exitCode == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(tq::test::readFile(out), "0\n");
}

TEST(Proc, ExitCodesComeBack) {
    TempDir dir;
    auto p = writeScript(dir, "code.sh", "exit \"$1\"\n");
    for (int code : {0, 1, 3, 42, 255}) {
        auto r = tq::proc::run({p.string(), std::to_string(code)});
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, code);
    }
    // Death by a signal comes back as 128 plus its number: SIGTERM is 15, so 143 is expected.
    auto killed = writeScript(dir, "self.sh", "kill -TERM $$\n");
    EXPECT_EQ(tq::proc::run({killed.string()}).exitCode, 128 + SIGTERM);
}

TEST(Proc, ArgumentsReachTheProgramUnchangedAndNoShellExpands) {
    TempDir dir;
    auto out = dir / "args.bin";
    // The first argument names the log and is shifted away, so only the arguments under test are
    // recorded, each ended by a NUL for readArgs.
    auto p = writeScript(
        dir, "args.sh",
        "out=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out\"; done\n");
    // A shell in between would alter these: the two touch commands would leave files, * and $HOME
    // would expand, the empty text could vanish. The last one is not valid UTF-8 and must pass
    // byte for byte.
    const std::vector<std::string> args = {"with blanks  inside",
                                           "\"quoted\"",
                                           "it's",
                                           "$(touch " + (dir / "pwned").string() + ")",
                                           "`touch " + (dir / "pwned2").string() + "`",
                                           "*",
                                           "$HOME",
                                           "",
                                           "back\\slash\\",
                                           "semi;colon|pipe&amp",
                                           "\xCF\xF0\xE8\xE2\xE5\xF2"};
    std::vector<std::string> argv = {p.string(), out.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    auto r = tq::proc::run(argv);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(readArgs(out), args);
    EXPECT_FALSE(fsys::exists(dir / "pwned"));
    EXPECT_FALSE(fsys::exists(dir / "pwned2"));
}

TEST(Proc, TimeoutEndsTheProgramAndWhatItStarted) {
    TempDir dir;
    auto pidFile = dir / "child.pid";
    // The script waits on a background sleep, so two processes are alive at the timeout; killing
    // the shell alone would leave the sleep running for its 30 seconds.
    auto p =
        writeScript(dir, "slow.sh", "sleep 30 &\necho $! > \"" + pidFile.string() + "\"\nwait\n");
    auto t0 = std::chrono::steady_clock::now();
    tq::proc::Options o;
    o.timeoutMs = 300;
    auto r = tq::proc::run({p.string()}, o);
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, 128 + SIGKILL);
    EXPECT_LT(took, std::chrono::seconds(5));
    // The redirection creates the file before echo fills it, so the size is checked too: stoi
    // throws on an empty text.
    ASSERT_TRUE(eventually([&] { return fsys::exists(pidFile) && fsys::file_size(pidFile) > 0; }));
    pid_t child = std::stoi(tq::test::readFile(pidFile));
    EXPECT_TRUE(eventually([&] { return processGone(child); }));
}

TEST(Proc, TimeoutWithoutKillLetsTheProgramRunOn) {
    TempDir dir;
    auto done = dir / "done";
    auto p = writeScript(dir, "later.sh", "sleep 1\ntouch \"" + done.string() + "\"\n");
    tq::proc::Options o;
    o.timeoutMs = 50;
    // Here the timeout only ends the waiting: run returns after about 50 ms with timedOut set, and
    // the script, still in its one-second sleep, creates the file later.
    o.killOnTimeout = false;
    auto r = tq::proc::run({p.string()}, o);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(fsys::exists(done));
    EXPECT_TRUE(eventually([&] { return fsys::exists(done); }));
}

TEST(Proc, NoWaitAndDetachedStarts) {
    TempDir dir;
    auto a = dir / "a", b = dir / "b";
    auto p = writeScript(dir, "touch.sh", "sleep 1\ntouch \"$1\"\n");
    tq::proc::Options o;
    // Without waiting, run returns while the script sleeps; that second is what makes the check
    // for the missing file meaningful.
    o.wait = false;
    auto r = tq::proc::run({p.string(), a.string()}, o);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(fsys::exists(a));
    EXPECT_TRUE(eventually([&] { return fsys::exists(a); }));

    EXPECT_TRUE(tq::proc::startDetached({p.string(), b.string()}));
    EXPECT_TRUE(eventually([&] { return fsys::exists(b); }));
    // Even a detached start reports a program that can't be found.
    EXPECT_FALSE(tq::proc::startDetached({(dir / "missing.sh").string()}));
}

TEST(Proc, WorkingFolderIsGivenNotInherited) {
    TempDir dir;
    fsys::create_directory(dir / "work");
    auto out = dir / "pwd.txt";
    auto p = writeScript(dir, "pwd.sh", "pwd -P > \"$1\"\n");
    tq::proc::Options o;
    o.workDir = (dir / "work").string();
    auto cwdBefore = fsys::current_path();
    ASSERT_EQ(tq::proc::run({p.string(), out.string()}, o).exitCode, 0);
    // pwd -P prints the path with symbolic links resolved, so the expected side has to be
    // canonical as well.
    EXPECT_EQ(tq::test::readFile(out), fsys::canonical(dir / "work").string() + "\n");
    EXPECT_EQ(fsys::current_path(), cwdBefore);

    // A folder that can't be entered must fail the start; falling back to the caller's folder
    // would run the program in the wrong place.
    o.workDir = (dir / "no-such-folder").string();
    auto r = tq::proc::run({p.string(), out.string()}, o);
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error, 0u);
}

TEST(Proc, ProgramsAreNeverTakenFromTheCurrentFolder) {
    TempDir dir;
    writeScript(dir, "tq-local-prog", "exit 0\n");
    auto saved = tq::proc::searchPath();
    auto cwd = fsys::current_path();
    fsys::current_path(dir.path());
    // The current folder now holds a runnable tq-local-prog, which "." or an empty entry would
    // find if it were honoured; neither may match, so the name resolves to nothing.
    tq::proc::setSearchPath({".", "", "relative/bin", "/usr/bin"});
    EXPECT_EQ(tq::proc::resolveProgram("tq-local-prog"), "");
    auto r = tq::proc::run({"tq-local-prog"});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, 2u);
    // A bare name is found on the configured folders.
    tq::proc::setSearchPath({dir.str()});
    EXPECT_EQ(tq::proc::resolveProgram("tq-local-prog"), (dir / "tq-local-prog").string());
    // The checks above are EXPECT, which carry on after a failure, so both settings are restored;
    // an ASSERT there would return early and leave them changed for later tests.
    fsys::current_path(cwd);
    tq::proc::setSearchPath(saved);

    EXPECT_FALSE(tq::proc::run({"tq-no-such-program-anywhere"}).started);
    EXPECT_FALSE(tq::proc::run({}).started);
    // Not executable: refused before it is run.
    tq::test::writeFile(dir / "plain.txt", "exit 0\n");
    EXPECT_FALSE(tq::proc::run({(dir / "plain.txt").string()}).started);
}

// Backslashes are plain characters unless they run up to a quote. There each pair becomes one
// backslash, and an odd one left over makes the quote literal: three backslashes and a quote give
// one backslash and a quote, while two and a quote give one backslash and close the quoted part.
// Inside quotes a doubled quote stands for one. Quotes may open in the middle of a word, an empty
// pair is an empty argument, and an unclosed quote runs to the end of the line.
TEST(Proc, SplitCommandLine) {
    using V = std::vector<std::string>;
    struct Case {
        std::string line;
        V args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"  prog   a  b ", {"prog", "a", "b"}},
        {"prog\ta\t\tb", {"prog", "a", "b"}},
        {R"("C:\Program Files\x.exe" /a)", {R"(C:\Program Files\x.exe)", "/a"}},
        {R"(C:\dir\ "a b" c)", {R"(C:\dir\)", "a b", "c"}},
        {R"(p "" x)", {"p", "", "x"}},
        {R"(p a"b c"d)", {"p", "ab cd"}},
        {R"(p \"x\")", {"p", "\"x\""}},
        {R"(p a\\b)", {"p", R"(a\\b)"}},
        {R"(p "a\\" b)", {"p", "a\\", "b"}},
        {R"(p a\\\"b)", {"p", R"(a\"b)"}},
        {R"(p "a""b" c)", {"p", "a\"b", "c"}},
        {R"(p "unterminated x)", {"p", "unterminated x"}},
        {R"(arj32.exe a -e C:\out\a.arj !C:\tmp\list.txt)",
         {"arj32.exe", "a", "-e", R"(C:\out\a.arj)", R"(!C:\tmp\list.txt)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tq::proc::splitCommandLine(c.line), c.args) << c.line;
}

TEST(Proc, TemplateIsSplitBeforeEachArgumentIsExpanded) {
    auto expand = [](std::string_view arg) {
        std::string s(arg);
        const std::string token = "%FILE%";
        // Each search starts from the beginning again, which ends only because the replacement
        // doesn't contain the token itself.
        for (auto pos = s.find(token); pos != std::string::npos; pos = s.find(token))
            s.replace(pos, token.size(), R"(in box "7" $(rm -rf x).xml)");
        return s;
    };
    auto argv =
        tq::proc::argvFromTemplate(R"(tools\astra.cmd -f %FILE% "copy of %FILE%" !%FILE%)", expand);
    // The blanks and quotes in the inserted name create no further arguments: the template's five
    // words stay five, and "copy of %FILE%" has lost its own quotes before the name goes in.
    EXPECT_EQ(argv,
              (std::vector<std::string>{R"(tools\astra.cmd)", "-f", R"(in box "7" $(rm -rf x).xml)",
                                        R"(copy of in box "7" $(rm -rf x).xml)",
                                        R"(!in box "7" $(rm -rf x).xml)"}));
}
