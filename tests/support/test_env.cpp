/*
 * Supplies tests with build paths, scoped changes to the process and the file system, and a way to
 * run other programs. TempDir, StartFolder and EnvVar undo their change in the destructor; the
 * last two alter state shared by the whole process, so nested ones must end in reverse order.
 * python(), tqtool() and haveProgram() all go through run(), which collects both outputs and the
 * exit code.
 */
#include "support/test_env.h"

#include "platform/fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tq::test {

const std::string& sourceDir() {
    static const std::string dir = TQ_SOURCE_DIR;
    return dir;
}

const std::string& binaryDir() {
    static const std::string dir = TQ_BINARY_DIR;
    return dir;
}

const std::string& tqtoolPath() {
    static const std::string path = TQ_TQTOOL_PATH;
    return path;
}

const std::string& powercutShim() {
    static const std::string path = TQ_POWERCUT_SHIM;
    return path;
}

const std::string& dyntestLibrary() {
    static const std::string path = TQ_DYNTEST_LIB;
    return path;
}

const std::string& extensionTestLibrary(bool withKi05) {
    static const std::string with = TQ_EXTTEST_LIB, without = TQ_EXTTEST_NO05_LIB;
    return withKi05 ? with : without;
}

const std::string& ufebsHooksPlugin() {
    static const std::string path = TQ_TEST_HOOKS_PLUGIN;
    return path;
}

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("tq_test_" + std::to_string(getpid()) + "_" + std::to_string(rd()));
        std::error_code ec;
        // The result is false for a name that already exists as well as for an error, so the
        // folder kept is one this call made and the destructor may delete it.
        if (std::filesystem::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    std::filesystem::remove_all(path_, ec);
}

// Both values are saved in the initialiser list, before the body changes the start folder.
StartFolder::StartFolder(const std::string& folder)
    : start_(fs::startFolder()), settings_(fs::settingsFile()) {
    fs::setStartFolder(folder);
}

StartFolder::~StartFolder() {
    fs::setStartFolder(start_);
    fs::setSettingsFile(settings_);
}

EnvVar::EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        had_ = true;
        // Copied at once, because the setenv or unsetenv below may invalidate the pointer from
        // getenv. had_ keeps a variable that was set but empty apart from one that was not set.
        old_ = old;
    }
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

EnvVar::~EnvVar() {
    if (had_)
        ::setenv(name_.c_str(), old_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path writeScript(const TempDir& dir, const std::string& name,
                                  const std::string& body) {
    std::filesystem::path p = dir / name;
    // writeFile has closed the file when it returns; Linux refuses to execute a file that is still
    // open for writing.
    writeFile(p, "#!/bin/sh\n" + body);
    ::chmod(p.c_str(), 0755);
    return p;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    // The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
    // One draw makes one byte, so 4 bytes are the start of the 8 made from the same seed.
    std::mt19937 gen(seed);
    std::string s(n, 0);
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

std::string withoutSpace(std::string s) {
    // isspace is undefined for negative values, hence the unsigned char for bytes above 0x7F.
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }),
            s.end());
    return s;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string python(const std::string& utf8Script, const std::vector<std::string>& args,
                   const std::string& input) {
    std::vector<std::string> argv{"/usr/bin/python3", "-c", utf8Script};
    argv.insert(argv.end(), args.begin(), args.end());
    const RunResult r = run(argv, input);
    // EXPECT_EQ does not stop the test, so the caller still gets whatever was printed.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// The exit code stays -1 if the pipes cannot be made, and is also -1 for a child ended by a
// signal.
RunResult run(const std::vector<std::string>& argv, const std::string& input) {
    RunResult r;
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err))
        return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // If the child kept its copy of the write end, its own standard input would never reach
        // the end.
        close(in[1]);
        close(out[0]);
        close(err[0]);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // _exit skips the exit handlers and buffered output copied from the test process; 127 is
        // the shell's code for a command not found.
        _exit(127);
    }
    // The parent drops the child's ends, or the reads below would never see the end of the
    // outputs.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Feed the input and drain both outputs together so that no pipe fills up.
    std::size_t written = 0;
    // A blocking write could stall on a full pipe while the child waits for its output to be read.
    // Without blocking, 100000 bytes may go as 65536 first, and the next round offers the other
    // 34464.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    // The loop ends when both outputs are closed, even if some input was not taken.
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        if (outOpen)
            fds[n++] = {out[0], POLLIN, 0};
        if (errOpen)
            fds[n++] = {err[0], POLLIN, 0};
        if (in[1] >= 0)
            fds[n++] = {in[1], POLLOUT, 0};
        if (poll(fds, n, -1) < 0)
            break;
        for (int i = 0; i < n; ++i) {
            // poll also reports a hang-up that was not asked for; the read then returns 0 and
            // marks that output closed.
            if (!fds[i].revents)
                continue;
            if (fds[i].fd == in[1]) {
                ssize_t w = write(in[1], input.data() + written, input.size() - written);
                if (w > 0)
                    written += static_cast<std::size_t>(w);
                if (w < 0 || written == input.size()) {
                    close(in[1]);
                    in[1] = -1;
                }
                continue;
            }
            ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got <= 0) {
                if (fds[i].fd == out[0])
                    outOpen = false;
                else
                    errOpen = false;
                continue;
            }
            (fds[i].fd == out[0] ? r.out : r.err).append(buf, static_cast<std::size_t>(got));
        }
    }
    if (in[1] >= 0)
        close(in[1]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    // Waiting comes after draining, since a child stuck on a full pipe would never exit.
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

RunResult tqtool(const std::vector<std::string>& args, const std::string& input) {
    // TQ_TQTOOL replaces the built tool's path; an empty value counts as not set.
    const char* tool = std::getenv("TQ_TQTOOL");
    std::vector<std::string> argv{tool && *tool ? std::string(tool) : tqtoolPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, input);
}

bool haveProgram(const std::string& name) {
    // command is built into the shell, so sh must run it. The name becomes part of the shell text
    // and has to be a plain program name.
    return run({"sh", "-c", "command -v " + name}).exitCode == 0;
}

} // namespace tq::test
