/*
 * Runs outside programs as child processes and reports how they ended. Both run and startDetached
 * go through one spawn helper, which resolves the program to a file, checks the working folder and
 * calls posix_spawn; failures come back as Win32 error numbers. A started child must be reaped
 * exactly once, either by run's wait loop or by a detached thread. The search folders are shared
 * state behind a mutex, while command-line splitting is pure text work that prepares an argument
 * vector beforehand.
 */
#include "platform/proc.h"

#include "platform/codepage.h"
#include "platform/fs.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

extern char** environ;

namespace tq::proc {

void keepMemoryPrivate() {
    // Zero goes into the hard limit as well as the soft one, so an unprivileged process cannot
    // raise it again. Started programs inherit the limit, so they write no core files either.
    struct rlimit none {};
    (void)::setrlimit(RLIMIT_CORE, &none);
    (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

namespace {

constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kDirectoryInvalid = 267;

std::mutex& pathMutex() {
    static std::mutex m;
    return m;
}

// Returns a reference to the shared list, so callers hold pathMutex() while they use it. PATH is
// read once, on the first call; "/usr/bin::bin:/opt/x" gives /usr/bin and /opt/x. The built-in
// list serves only when PATH is unset: a PATH that is set but empty gives no folders.
std::vector<std::string>& pathStore() {
    static std::vector<std::string> folders = [] {
        std::vector<std::string> out;
        const char* env = std::getenv("PATH");
        std::string_view rest = env ? env : "/usr/local/bin:/usr/bin:/bin";
        while (!rest.empty()) {
            auto colon = rest.find(':');
            std::string_view part = rest.substr(0, colon);
            // An empty or relative entry would mean the current folder: never searched.
            if (!part.empty() && part.front() == '/')
                out.emplace_back(part);
            // After the last entry colon is npos, and npos + 1 wraps to 0: without this test the
            // same text would be taken again forever.
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
        return out;
    }();
    return folders;
}

// The regular-file test matters because folders usually pass X_OK too.
bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

uint32_t win32FromSpawnErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return kFileNotFound;
    case EACCES:
    case EPERM:
        return kAccessDenied;
    case ENOEXEC:
        return 193; // not a valid program
    case ENOMEM:
        return 8;
    default:
        return 31; // a device attached to the system is not functioning
    }
}

// A child killed by SIGKILL (9) gives 137, as shells report it.
int statusToExitCode(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Reaps a child nobody waits for any more, so it leaves no zombie behind.
void reapLater(pid_t pid) {
    // The pid is captured by value because the thread outlives the caller. It stays blocked in
    // waitpid until the child ends, so each unwaited child costs one thread for that time.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// A negative pid means nothing was started and error says why; otherwise whoever receives it must
// see that the child is reaped.
struct Spawned {
    pid_t pid = -1;
    uint32_t error = 0;
};

// Starts argv in its own process group (so a timeout ends what it started too), standard
// input from /dev/null, the caller's environment, the given working folder.
Spawned spawn(const std::vector<std::string>& argv, std::string_view workDir, bool newSession) {
    Spawned out;
    if (argv.empty() || argv[0].empty()) {
        out.error = kFileNotFound;
        return out;
    }
    std::string program = resolveProgram(argv[0]);
    if (program.empty()) {
        out.error = kFileNotFound;
        return out;
    }
    std::string cwd = workDir.empty() ? fs::startFolder() : fs::toPosix(workDir);
    // Checked before spawning, since a failed chdir in the child would come back as ENOENT and be
    // reported as a missing program.
    if (!isDirectory(cwd)) {
        out.error = kDirectoryInvalid;
        return out;
    }

    // These pointers borrow from argv and program, so both must stay alive and unmodified until
    // posix_spawn returns.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args[0] = program.data();
    args.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    // A child would otherwise inherit the signals this process blocks or ignores, so its mask is
    // emptied and every signal set to its default.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (newSession) {
        flags |= POSIX_SPAWN_SETSID;
    } else {
        // Group 0 makes the child's pid its group id as well, which is what lets run kill the
        // group with -pid.
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attr, 0);
    }
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, flags);

    pid_t pid = -1;
    // posix_spawn returns the error number itself, so errno is not consulted.
    int rc = posix_spawn(&pid, program.c_str(), &fa, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        out.error = win32FromSpawnErrno(rc);
        return out;
    }
    out.pid = pid;
    return out;
}

} // namespace

void setSearchPath(std::vector<std::string> posixFolders) {
    std::lock_guard lock(pathMutex());
    std::vector<std::string> kept;
    for (auto& f : posixFolders)
        if (!f.empty() && f.front() == '/')
            kept.push_back(std::move(f));
    pathStore() = std::move(kept);
}

// Returns a copy, so resolveProgram can test files on disk without holding the lock.
std::vector<std::string> searchPath() {
    std::lock_guard lock(pathMutex());
    return pathStore();
}

std::string resolveProgram(std::string_view program) {
    if (program.empty())
        return {};
    bool hasFolder = program.find('/') != std::string_view::npos ||
                     program.find('\\') != std::string_view::npos ||
                     (program.size() >= 2 && program[1] == ':');
    if (hasFolder) {
        // A program path names its folder: absolute, a drive, or relative to the start
        // folder (fs resolves it so), never to whatever the current folder happens to be.
        std::string p = fs::toPosix(program);
        return isExecutableFile(p) ? p : std::string{};
    }
    // The first folder with a matching executable wins; the CP1251 name is converted because file
    // names are looked up as UTF-8.
    for (const auto& folder : searchPath()) {
        std::string p = folder + "/" + cp1251ToUtf8(program);
        if (isExecutableFile(p))
            return p;
    }
    return {};
}

Result run(const std::vector<std::string>& argv, const Options& options) {
    Result r;
    Spawned s = spawn(argv, options.workDir, false);
    if (s.pid < 0) {
        r.error = s.error;
        return r;
    }
    r.started = true;
    if (!options.wait) {
        reapLater(s.pid);
        return r;
    }

    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::milliseconds(options.timeoutMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        int status = 0;
        // Without a timeout this blocks until the child ends; with one it only polls. A timeout of
        // 0 therefore polls once and then gives up if the child is still running.
        pid_t w = ::waitpid(s.pid, &status, options.timeoutMs < 0 ? 0 : WNOHANG);
        if (w == s.pid) {
            r.exitCode = statusToExitCode(status);
            return r;
        }
        if (w < 0 && errno != EINTR) {
            r.exitCode = -1;
            return r;
        }
        if (options.timeoutMs >= 0 && w == 0) {
            auto now = clock::now();
            if (now >= deadline)
                break;
            // The pause doubles from 1 ms and stops growing at 32, so short programs are noticed
            // quickly and long ones polled rarely; it is cut to the time left so the deadline is
            // not overslept.
            std::this_thread::sleep_for(std::min<clock::duration>(pause, deadline - now));
            if (pause < std::chrono::milliseconds(25))
                pause *= 2;
        }
    }

    r.timedOut = true;
    if (options.killOnTimeout) {
        // The whole group: a script's own children go with it.
        ::kill(-s.pid, SIGKILL);
        // The killed child still has to be reaped. Its code is normally 137, or its own status if
        // it ended just before the signal.
        int status = 0;
        while (::waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
        }
        r.exitCode = statusToExitCode(status);
    } else {
        // The program runs on, and exitCode keeps its initial -1.
        reapLater(s.pid);
    }
    return r;
}

// A new session detaches the child from the caller's terminal. True says only that it started; its
// exit status is discarded.
bool startDetached(const std::vector<std::string>& argv, std::string_view workDir) {
    Spawned s = spawn(argv, workDir, true);
    if (s.pid < 0)
        return false;
    reapLater(s.pid);
    return true;
}

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0, n = line.size();
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n && isBlank(line[i]))
        ++i;
    if (i >= n)
        return out;

    // The program name: quotes group, backslashes are plain (paths end in "\").
    {
        std::string prog;
        bool quoted = false;
        for (; i < n; ++i) {
            char c = line[i];
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && isBlank(c))
                break;
            prog += c;
        }
        // Pushed even when empty: a line starting with "" gives an empty argv[0], which spawn
        // refuses as not found.
        out.push_back(std::move(prog));
    }

    for (;;) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        std::string arg;
        bool quoted = false;
        while (i < n) {
            char c = line[i];
            if (c == '\\') {
                // The whole run of backslashes is measured first, as its meaning depends on what
                // follows. Three and a quote give one backslash and a literal quote; in C:\dir\x
                // they stay as written.
                size_t j = i;
                while (j < n && line[j] == '\\')
                    ++j;
                size_t count = j - i;
                if (j < n && line[j] == '"') {
                    // 2n backslashes + quote: n backslashes, the quote toggles;
                    // 2n+1: n backslashes and a literal quote.
                    arg.append(count / 2, '\\');
                    if (count % 2) {
                        arg += '"';
                        i = j + 1;
                    } else {
                        i = j;
                    }
                } else {
                    arg.append(count, '\\');
                    i = j;
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"'; // "" inside quotes: one literal quote, still quoted
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            if (!quoted && isBlank(c))
                break;
            arg += c;
            ++i;
        }
        // An argument written as "" is kept as an empty string, so later arguments do not shift.
        out.push_back(std::move(arg));
    }
    return out;
}

// The expander also sees argv[0], and the number of arguments cannot change, even when a value
// expands to nothing. An empty expander leaves the split text as it is.
std::vector<std::string> argvFromTemplate(std::string_view commandTemplate,
                                          const ArgExpander& expand) {
    std::vector<std::string> argv = splitCommandLine(commandTemplate);
    if (expand)
        for (auto& a : argv)
            a = expand(a);
    return argv;
}

} // namespace tq::proc
