/*
 * Runs a command under the preloaded recorder and rebuilds folders from the snapshot in memory,
 * the sync records in a temporary shadow folder and, on request, the names still on disk. Records
 * are matched by device, inode and birth rather than by path, so a renamed file keeps its synced
 * bytes. The order is snapshot(), then points() or cutAt(), then rebuild(); snapshot() also
 * empties the shadow folder, so it goes before each run.
 */
#include "support/powercut.h"

#include "support/test_env.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::test {

namespace sfs = std::filesystem;

namespace {

std::string slurp(const sfs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

// The recorder compares the root with paths from /proc/self/fd, which have their links resolved; a
// root named through a symbolic link would match none of them.
PowerCut::PowerCut(const sfs::path& root, std::vector<sfs::path> trees)
    : root_(sfs::weakly_canonical(root)), trees_(std::move(trees)) {
    char tmpl[] = "/tmp/tq_cut_XXXXXX";
    if (::mkdtemp(tmpl))
        shadow_ = tmpl;
}

PowerCut::~PowerCut() {
    std::error_code ec;
    if (!shadow_.empty())
        sfs::remove_all(shadow_, ec);
}

std::string PowerCut::missing() {
    return sfs::exists(powercutShim()) ? std::string() : "the power-cut recorder is not built";
}

// The recorder builds the same text on its side, so both must change together: inode 12 born at 3
// s and 5 ns gives 12_3000000005.
std::string PowerCut::idOf(const sfs::path& p) {
    struct statx sx;
    if (::statx(AT_FDCWD, p.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_INO, &sx) != 0)
        return {};
    const long long born = (sx.stx_mask & STATX_BTIME)
                               ? static_cast<long long>(sx.stx_btime.tv_sec) * 1000000000LL +
                                     sx.stx_btime.tv_nsec
                               : 0;
    return std::to_string(sx.stx_ino) + "_" + std::to_string(born);
}

void PowerCut::snapshot() {
    dirs_.clear();
    files_.clear();
    for (const sfs::path& t : trees_) {
        std::vector<sfs::path> todo{t};
        while (!todo.empty()) {
            const sfs::path d = todo.back();
            todo.pop_back();
            struct stat ds;
            if (::stat(d.c_str(), &ds) != 0)
                continue;
            std::vector<Entry>& list = dirs_[std::to_string(ds.st_dev) + "_" + idOf(d)];
            for (const auto& e : sfs::directory_iterator(d)) {
                struct stat st;
                if (::lstat(e.path().c_str(), &st) != 0)
                    continue;
                const std::string id = idOf(e.path());
                list.push_back({e.path().filename().string(), id, S_ISDIR(st.st_mode)});
                if (S_ISDIR(st.st_mode))
                    todo.push_back(e.path());
                else if (S_ISREG(st.st_mode))
                    files_[std::to_string(st.st_dev) + "_" + id] = slurp(e.path());
            }
        }
    }
    // Sync records left by an earlier run would otherwise pass for syncs of the next one.
    std::error_code ec;
    for (const auto& e : sfs::directory_iterator(shadow_, ec))
        sfs::remove(e.path(), ec);
}

std::vector<std::string> PowerCut::withRecorder(const std::vector<std::string>& argv,
                                                int at) const {
    // A program built with AddressSanitizer wants its runtime first among the libraries; the
    // recorder is loaded before it, which it is told to accept.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Going through env sets these for the command alone. Options already set are kept in front:
    // detect_leaks=0 becomes detect_leaks=0:verify_asan_link_order=0.
    std::vector<std::string> a{"env", "LD_PRELOAD=" + powercutShim(),
                               "ASAN_OPTIONS=" + std::string(asan && *asan ? asan : "") +
                                   (asan && *asan ? ":" : "") + "verify_asan_link_order=0",
                               "TQ_CUT_ROOT=" + root_.string(), "TQ_CUT_DIR=" + shadow_.string()};
    // Left out for a full run: the recorder writes its points file only when TQ_CUT_AT is unset.
    if (at > 0)
        a.push_back("TQ_CUT_AT=" + std::to_string(at));
    a.insert(a.end(), argv.begin(), argv.end());
    return a;
}

int PowerCut::points(const std::vector<std::string>& argv) {
    run(withRecorder(argv, 0));
    // A points file that was not written reads as empty text and counts as 0.
    return std::atoi(slurp(shadow_ / "points").c_str());
}

int PowerCut::cutAt(const std::vector<std::string>& argv, int n) {
    return run(withRecorder(argv, n)).exitCode;
}

void PowerCut::model(Node& into, const sfs::path& at, const std::string& k,
                     unsigned long long dev, bool namesAsTheyStand) {
    // A synced list of names wins over the snapshot's. A folder found in neither, made during the
    // run and never synced, comes back empty.
    std::vector<Entry> list;
    if (namesAsTheyStand) {
        std::error_code ec;
        for (const auto& e : sfs::directory_iterator(at, ec))
            list.push_back({e.path().filename().string(), idOf(e.path()),
                            e.is_directory() && !e.is_symlink()});
    } else if (sfs::exists(shadow_ / ("d_" + k))) {
        std::istringstream s(slurp(shadow_ / ("d_" + k)));
        std::string line;
        while (std::getline(s, line)) {
            std::istringstream l(line);
            Entry e;
            std::string kind;
            l >> e.id >> kind;
            // Takes the rest of the line, so a name with spaces stays whole.
            std::getline(l >> std::ws, e.name);
            e.dir = kind == "d";
            list.push_back(e);
        }
    } else if (auto it = dirs_.find(k); it != dirs_.end()) {
        list = it->second;
    }
    for (const Entry& e : list) {
        // A database's shared memory is made again from its log at the next open.
        if (e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, "-shm") == 0)
            continue;
        // The listed ids carry no device, so the tree's own is put in front at every depth; this
        // expects a tree to lie on one file system.
        const std::string child = std::to_string(dev) + "_" + e.id;
        Node& n = into.children[e.name];
        n.dir = e.dir;
        if (e.dir) {
            model(n, at / e.name, child, dev, namesAsTheyStand);
            continue;
        }
        // The last sync wins over the bytes from before the run; with neither, the file keeps its
        // name and is empty.
        if (sfs::exists(shadow_ / ("f_" + child)))
            n.bytes = slurp(shadow_ / ("f_" + child));
        else if (auto it = files_.find(child); it != files_.end())
            n.bytes = it->second;
    }
}

void PowerCut::write(const Node& node, const sfs::path& at) {
    for (const auto& [name, n] : node.children) {
        if (n.dir) {
            sfs::create_directory(at / name);
            write(n, at / name);
        } else {
            std::ofstream(at / name, std::ios::binary) << n.bytes;
        }
    }
}

void PowerCut::rebuild(bool namesAsTheyStand) {
    for (const sfs::path& t : trees_) {
        struct stat ds;
        if (::stat(t.c_str(), &ds) != 0)
            continue;
        Node root;
        // Built whole in memory before the tree is emptied, since it may read the names from that
        // very folder. The tree's own folder stays, and with it its inode.
        model(root, t, std::to_string(ds.st_dev) + "_" + idOf(t), ds.st_dev, namesAsTheyStand);
        for (const auto& e : sfs::directory_iterator(t))
            sfs::remove_all(e.path());
        write(root, t);
    }
}

} // namespace tq::test
