// Runs an outside tool for a benchmark beside it: no shell, its output thrown away; and the
// benchmark's own program as a child, its output read, with the main that answers as that child.
#pragma once

#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tq::bench {

// The tool's exit code, or -1 when it could not run or did not exit.
inline int runQuiet(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child just forked: this program again, as `name --child arg`; never returns.
[[noreturn]] inline void execSelfChild(const char* name, const std::string& arg) {
    execl("/proc/self/exe", name, "--child", arg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// The benchmark's own program run again as `name --child arg` (a measurement in a process of
// its own); true with what it printed when it exited with 0.
inline bool runSelfChild(const char* name, const std::string& arg, std::string& out) {
    int fd[2];
    if (pipe(fd) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 1);
        close(fd[0]);
        close(fd[1]);
        execSelfChild(name, arg);
    }
    close(fd[1]);
    out.clear();
    char buf[256];
    for (ssize_t k; (k = read(fd[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(k));
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The main of a benchmark that measures in children of its own: `--child arg` gives the child's
// exit code from `child(arg)`; anything else runs the benchmarks.
template <class Child> int mainWithChild(int argc, char** argv, Child child) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return child(std::string(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tq::bench
