// The power-cut model's recorder, preloaded into the program under test (LD_PRELOAD): every
// sync of a file or folder under TQ_CUT_ROOT copies what the sync made durable (a file's bytes,
// a folder's names and their inodes) into TQ_CUT_DIR, and the program ends (_exit) just before
// its TQ_CUT_AT-th write, sync, rename, link or unlink under the root: the power goes there.
// PowerCut (powercut.h) then rebuilds the folders from what was synced alone. With TQ_CUT_AT 0
// the program runs to its end and the number of points is written to TQ_CUT_DIR/points.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<long> gPoints{0};

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

bool underRoot(const std::string& path) {
    const char* root = env("TQ_CUT_ROOT");
    if (!root)
        return false;
    const std::size_t n = std::strlen(root);
    return path.compare(0, n, root) == 0 && (path.size() == n || path[n] == '/');
}

std::string pathOfFd(int fd) {
    char link[64], buf[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string absolute(int at, const char* path) {
    if (!path)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    if (at == AT_FDCWD) {
        char cwd[4096];
        base = ::getcwd(cwd, sizeof cwd) ? cwd : "";
    } else {
        base = pathOfFd(at);
    }
    return base + "/" + path;
}

// An inode's birth (nanoseconds; 0 where the file system keeps none): with its number it names
// one file, also when the number is taken again by a file made after a removal.
long long birth(int at, const char* name, int flags) {
    struct statx sx;
    if (::statx(at, name, flags | AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_INO, &sx) != 0 ||
        !(sx.stx_mask & STATX_BTIME))
        return 0;
    return static_cast<long long>(sx.stx_btime.tv_sec) * 1000000000LL + sx.stx_btime.tv_nsec;
}

// One more point; the cut when it is the chosen one.
void point(bool counts) {
    if (!counts)
        return;
    const long n = ++gPoints;
    const char* at = env("TQ_CUT_AT");
    if (at && std::atol(at) == n)
        _exit(99);
}

void writeShadow(const std::string& name, const std::string& data) {
    const char* dir = env("TQ_CUT_DIR");
    if (!dir)
        return;
    const std::string path = std::string(dir) + "/" + name;
    using OpenFn = int (*)(const char*, int, ...);
    static OpenFn realOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
    const int fd = realOpen(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t w = ::syscall(SYS_write, fd, data.data() + done, data.size() - done);
        if (w <= 0)
            break;
        done += static_cast<std::size_t>(w);
    }
    ::close(fd);
}

// What a successful sync of `fd` made durable.
void recordSync(int fd) {
    const std::string path = pathOfFd(fd);
    if (!underRoot(path))
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return;
    const std::string key = std::to_string(st.st_dev) + "_" + std::to_string(st.st_ino) + "_" +
                            std::to_string(birth(fd, "", AT_EMPTY_PATH));
    if (S_ISDIR(st.st_mode)) {
        DIR* d = ::opendir(path.c_str());
        if (!d)
            return;
        std::string list;
        while (dirent* e = ::readdir(d)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))
                continue;
            list += std::to_string(e->d_ino) + "_" + std::to_string(birth(dirfd(d), e->d_name, 0)) +
                    (e->d_type == DT_DIR ? "\td\t" : "\tf\t") + e->d_name + "\n";
        }
        ::closedir(d);
        writeShadow("d_" + key, list);
    } else if (S_ISREG(st.st_mode)) {
        // Read through a descriptor of its own: the program's may be open for writing only.
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        using OpenFn = int (*)(const char*, int, ...);
        static OpenFn realOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
        const int rd = realOpen(self, O_RDONLY | O_CLOEXEC);
        std::string data(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        while (rd >= 0 && got < data.size()) {
            const ssize_t r = ::pread(rd, data.data() + got, data.size() - got, off_t(got));
            if (r <= 0)
                break;
            got += static_cast<std::size_t>(r);
        }
        if (rd >= 0)
            ::close(rd);
        data.resize(got);
        writeShadow("f_" + key, data);
    }
}

// A sync of the whole file system: every file and folder under the root is durable as it
// stands.
void recordTree(const std::string& path) {
    using OpenFn = int (*)(const char*, int, ...);
    static OpenFn realOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
    const int fd = realOpen(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        recordSync(fd);
        if (S_ISDIR(st.st_mode))
            if (DIR* d = ::opendir(path.c_str())) {
                while (dirent* e = ::readdir(d))
                    if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                        recordTree(path + "/" + e->d_name);
                ::closedir(d);
            }
    }
    ::close(fd);
}

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct Counter {
    ~Counter() {
        if (const char* dir = env("TQ_CUT_DIR"); dir && !env("TQ_CUT_AT"))
            writeShadow("points", std::to_string(gPoints.load()) + "\n");
    }
} gCounter;

} // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    static auto f = real<ssize_t (*)(int, const void*, size_t)>("write");
    point(fd > 2 && underRoot(pathOfFd(fd)));
    return f(fd, buf, n);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) {
    static auto f = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    point(underRoot(pathOfFd(fd)));
    return f(fd, buf, n, off);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
    static auto f = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    point(underRoot(pathOfFd(fd)));
    return f(fd, buf, n, off);
}

int fsync(int fd) {
    static auto f = real<int (*)(int)>("fsync");
    point(underRoot(pathOfFd(fd)));
    const int r = f(fd);
    if (r == 0)
        recordSync(fd);
    return r;
}

int fdatasync(int fd) {
    static auto f = real<int (*)(int)>("fdatasync");
    point(underRoot(pathOfFd(fd)));
    const int r = f(fd);
    if (r == 0)
        recordSync(fd);
    return r;
}

int syncfs(int fd) {
    static auto f = real<int (*)(int)>("syncfs");
    point(underRoot(pathOfFd(fd)));
    const int r = f(fd);
    if (r == 0)
        if (const char* root = env("TQ_CUT_ROOT"))
            recordTree(root);
    return r;
}

int rename(const char* a, const char* b) {
    static auto f = real<int (*)(const char*, const char*)>("rename");
    point(underRoot(absolute(AT_FDCWD, b)) || underRoot(absolute(AT_FDCWD, a)));
    return f(a, b);
}

int renameat(int da, const char* a, int db, const char* b) {
    static auto f = real<int (*)(int, const char*, int, const char*)>("renameat");
    point(underRoot(absolute(db, b)) || underRoot(absolute(da, a)));
    return f(da, a, db, b);
}

int renameat2(int da, const char* a, int db, const char* b, unsigned flags) {
    static auto f = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    point(underRoot(absolute(db, b)) || underRoot(absolute(da, a)));
    return f(da, a, db, b, flags);
}

int link(const char* a, const char* b) {
    static auto f = real<int (*)(const char*, const char*)>("link");
    point(underRoot(absolute(AT_FDCWD, b)));
    return f(a, b);
}

int linkat(int da, const char* a, int db, const char* b, int flags) {
    static auto f = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    point(underRoot(absolute(db, b)));
    return f(da, a, db, b, flags);
}

int unlink(const char* a) {
    static auto f = real<int (*)(const char*)>("unlink");
    point(underRoot(absolute(AT_FDCWD, a)));
    return f(a);
}

int unlinkat(int d, const char* a, int flags) {
    static auto f = real<int (*)(int, const char*, int)>("unlinkat");
    point(underRoot(absolute(d, a)));
    return f(d, a, flags);
}

} // extern "C"
