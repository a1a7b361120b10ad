/*
 * Runs commands under strace to count their system calls or kill them at a chosen one, and gives a
 * test a folder on a separate or size-limited file system. The totals from countCalls() are what
 * killPoints() spreads its numbers over, and each such number can serve as the n of runKilledAt().
 * ScratchFileSystem either takes a folder in /dev/shm or mounts a tmpfs, and leaves the reason in
 * why_ when the mount fails. Its destructor undoes both.
 */
#include "support/crash_env.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::test {

namespace sfs = std::filesystem;

std::string faultInjectionMissing() {
    // The probe runs once per process; later calls return the stored answer.
    static const std::string why = [] {
        if (!haveProgram("strace"))
            return std::string("strace is not installed");
        RunResult r = run({"strace", "-f", "-o", "/dev/null", "-e", "inject=write:signal=KILL:when=1",
                           "sh", "-c", "echo x"});
        // The probe kills the shell at its first write, so only an end by signal (-1) proves that
        // injection works.
        if (r.exitCode != -1)
            return "strace cannot inject faults here (ptrace refused?): " + r.err;
        return std::string();
    }();
    return why;
}

RunResult runKilledAt(const std::vector<std::string>& argv, const std::string& syscall, int n) {
    std::vector<std::string> a{"strace",        "-f", "-qq", "-o", "/dev/null", "-e",
                               "trace=" + syscall, "-e",
                               "inject=" + syscall + ":signal=KILL:when=" + std::to_string(n)};
    a.insert(a.end(), argv.begin(), argv.end());
    return run(a);
}

std::map<std::string, int> countCalls(const std::vector<std::string>& argv,
                                      const std::vector<std::string>& syscalls) {
    std::map<std::string, int> out;
    std::string list;
    for (const std::string& s : syscalls) {
        // Starting at zero keeps a call that is never made in the result, and makes the map the
        // filter for the trace lines below.
        out[s] = 0;
        list += (list.empty() ? "" : ",") + s;
    }
    char name[] = "/tmp/tq_strace_XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return out;
    ::close(fd);
    std::vector<std::string> a{"strace", "-f", "-qq", "-o", name, "-e", "trace=" + list};
    a.insert(a.end(), argv.begin(), argv.end());
    run(a);
    std::ifstream f(name);
    std::string line;
    while (std::getline(f, line)) {
        // "PID name(args) = result" (also "<... name resumed>" halves, not counted).
        std::istringstream s(line);
        std::string pid, call;
        s >> pid >> call;
        const std::string head = call.substr(0, call.find('('));
        // "1234 write(1, ..." gives the head "write" and counts; "1234 <... write resumed>" gives
        // "<...", which is no key.
        if (auto it = out.find(head); it != out.end() && call.find('(') != std::string::npos)
            ++it->second;
    }
    ::unlink(name);
    return out;
}

std::vector<int> killPoints(int calls, int count) {
    // A value that is not a positive number leaves `count` as passed.
    if (const char* e = std::getenv("TQ_KILL_SAMPLES"); e && std::atoi(e) > 0)
        count = std::atoi(e);
    std::vector<int> out;
    if (calls <= 0)
        return out;
    if (calls <= count) {
        for (int i = 1; i <= calls; ++i)
            out.push_back(i);
        return out;
    }
    for (int i = 0; i < count; ++i) {
        // Both ends are included: 10 calls and a count of 4 give 1, 4, 7, 10. A count of 1 divides
        // by 1 and gives call 1.
        const int n = 1 + static_cast<int>((static_cast<long long>(calls - 1) * i) / (count - 1 > 0 ? count - 1 : 1));
        if (out.empty() || out.back() != n)
            out.push_back(n);
    }
    return out;
}

ScratchFileSystem::ScratchFileSystem(const sfs::path& near, std::size_t bytes) {
    struct ::stat a {}, b {};
    // Needs `near` to exist: when either stat fails, or mkdtemp does, a tmpfs is mounted instead.
    if (bytes == 0 && ::stat(near.c_str(), &a) == 0 && ::stat("/dev/shm", &b) == 0 &&
        a.st_dev != b.st_dev) {
        char name[] = "/dev/shm/tq_scratch_XXXXXX";
        if (::mkdtemp(name)) {
            path_ = name;
            return;
        }
    }
    path_ = near.parent_path() / (near.filename().string() + "_scratch_" + std::to_string(getpid()) +
                                  "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this) & 0xFFFFFF));
    mount(bytes);
}

std::unique_ptr<ScratchFileSystem> ScratchFileSystem::on(const sfs::path& folder,
                                                         std::size_t bytes) {
    std::unique_ptr<ScratchFileSystem> s(new ScratchFileSystem());
    s->path_ = folder;
    s->mount(bytes);
    return s;
}

void ScratchFileSystem::mount(std::size_t bytes) {
    std::error_code ec;
    // Made before the root check, so the folder can exist even when why() reports a failure.
    sfs::create_directories(path_, ec);
    if (::geteuid() != 0) {
        why_ = "a file system of its own needs a tmpfs mounted, which takes root";
        return;
    }
    const std::string size = bytes ? ",size=" + std::to_string(bytes) : std::string();
    RunResult r = run({"mount", "-t", "tmpfs", "-o", "mode=0755" + size, "tmpfs", path_.string()});
    if (r.exitCode != 0) {
        why_ = "a tmpfs cannot be mounted here: " + r.err;
        return;
    }
    mounted_ = true;
}

ScratchFileSystem::~ScratchFileSystem() {
    std::error_code ec;
    // Must come before the removal, which then finds a plain folder; -l detaches the mount even
    // while files in it are open.
    if (mounted_)
        run({"umount", "-l", path_.string()});
    // After on() this removes the caller's own folder too, with whatever it held before the mount.
    sfs::remove_all(path_, ec);
}

void ScratchFileSystem::fill(std::size_t leave) {
    std::ofstream f(path_ / ".filler", std::ios::binary | std::ios::app);
    const std::string block(4096, 'f');
    // Flushing each block makes a full disk show at once. Only a failed write ends the loop, so
    // the file system needs a size limit.
    while (f.write(block.data(), static_cast<std::streamsize>(block.size())) && f.flush()) {
    }
    f.close();
    // The last bytes of a page.
    std::ofstream g(path_ / ".filler2", std::ios::binary);
    while (g.put('x') && g.flush()) {
    }
    g.close();
    std::error_code ec;
    const auto size = sfs::file_size(path_ / ".filler", ec);
    // A 1048576-byte filler with `leave` 10000 shrinks to 1038576; a `leave` beyond its size
    // empties it.
    if (leave && !ec)
        sfs::resize_file(path_ / ".filler", size > leave ? size - leave : 0, ec);
}

void ScratchFileSystem::release() {
    std::error_code ec;
    sfs::remove(path_ / ".filler", ec);
    sfs::remove(path_ / ".filler2", ec);
}

std::vector<std::string> temporariesUnder(const sfs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!sfs::exists(folder, ec))
        return out;
    // An error while walking ends the loop with what was found so far instead of throwing.
    for (auto it = sfs::recursive_directory_iterator(folder, ec); it != sfs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().find(".tmp-") != std::string::npos)
            out.push_back(it->path().string());
    return out;
}

} // namespace tq::test
