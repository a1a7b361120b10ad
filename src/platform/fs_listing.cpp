#include "platform/fs.h"
#include "platform/fs_posix.h"
#include "platform/fs_ring.h"
#include "platform/fs_walk.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::fs::detail {

bool dosAttributes(const std::string& posix, uint32_t& bits);
// The same for the entry `name` of the open folder `dirFd` (`folder` its POSIX path).
bool dosAttributesAt(int dirFd, const char* name, const std::string& folder, uint32_t& bits);
// The same for an open file.
bool dosAttributesOf(int fd, uint32_t& bits);

void fillPlainInfo(Info& info, std::string_view name, const struct ::stat& st, bool link) {
    info.size = static_cast<uint64_t>(st.st_size);
    DateTime dt = localFromEpoch(st.st_mtim.tv_sec);
    info.date = dt.date;
    info.time = dt.time;
    uint32_t a = 0;
    if (S_ISDIR(st.st_mode))
        a |= AttrDirectory;
    else if (S_ISREG(st.st_mode))
        a |= AttrArchive;
    else
        a |= AttrSystem;
    if (!(st.st_mode & S_IWUSR))
        a |= AttrReadOnly;
    if (!name.empty() && name[0] == '.')
        a |= AttrHidden;
    if (link)
        a |= AttrLink;
    info.attrib = a;
}

void fillInfo(Info& info, const std::string& posix, const struct ::stat& st, bool link) {
    fillPlainInfo(info, posixBase(posix), st, link);
    // A file whose DOS attributes were set reports them in place of the defaults.
    if (uint32_t dos = 0; S_ISREG(st.st_mode) && dosAttributes(posix, dos))
        info.attrib = (info.attrib & ~(AttrArchive | AttrSystem)) | dos;
}

void fillInfoAt(Info& info, int dirFd, const std::string& folder, const char* name,
                const struct ::stat& st, bool link) {
    fillPlainInfo(info, name, st, link);
    if (uint32_t dos = 0; S_ISREG(st.st_mode) && dosAttributesAt(dirFd, name, folder, dos))
        info.attrib = (info.attrib & ~(AttrArchive | AttrSystem)) | dos;
}

namespace {
// Each name is upper-cased once, not at every comparison.
template <class T, class Name> void sortByName(std::vector<T>& items, Name name) {
    // The upper-cased names one after another in one text, each item's key a piece of it.
    std::size_t total = 0;
    for (const T& item : items)
        total += name(item).size();
    std::string upper(total, '\0');
    struct Key {
        uint64_t lead; // the first eight bytes of its tail past the common head, as one number
        std::size_t at, size, item;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    char* const out = upper.data();
    std::size_t at = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& n = name(items[i]);
        keys.push_back({0, at, n.size(), i});
        upper1251Into(n, out + at);
        at += n.size();
    }
    // The names of a folder mostly share a long head (a sender's code, a date): the keys' common
    // head is found once, eight bytes at a time, and each comparison starts where it ends, once
    // for each pair. (The first key stands at the text's start.)
    std::size_t head = keys.empty() ? 0 : keys.front().size;
    const char* const first = out;
    for (const Key& k : keys) {
        head = std::min(head, k.size);
        const char* const key = out + k.at;
        std::size_t same = 0;
        for (uint64_t a, b; same + 8 <= head; same += 8) {
            std::memcpy(&a, first + same, 8);
            std::memcpy(&b, key + same, 8);
            if (a != b)
                break;
        }
        while (same < head && first[same] == key[same])
            ++same;
        head = same;
    }
    const auto tailOf = [&](const Key& k) {
        return std::string_view(upper).substr(k.at + head, k.size - head);
    };
    // Most pairs differ in the first bytes of their tails: those are compared as one number,
    // high byte first (a tail shorter than eight bytes is filled out with zeros, which orders it
    // before any longer tail it begins). Equal leads are compared whole.
    for (Key& k : keys) {
        const std::string_view t = tailOf(k);
        uint64_t lead = 0;
        for (std::size_t i = 0; i < 8; ++i)
            lead = lead << 8 | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
        k.lead = lead;
    }
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.lead != b.lead)
            return a.lead < b.lead;
        if (const int c = tailOf(a).compare(tailOf(b)); c != 0)
            return c < 0;
        return name(items[a.item]) < name(items[b.item]);
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const Key& k : keys)
        sorted.push_back(std::move(items[k.item]));
    items.swap(sorted);
}
} // namespace

void sortListed(std::vector<Entry>& entries) {
    sortByName(entries, [](const Entry& e) -> const std::string& { return e.name; });
}

} // namespace tq::fs::detail

namespace tq::fs {

using namespace detail;

// ---- Names and masks ---------------------------------------------------------------------------

namespace {
bool glob(std::string_view name, std::string_view mask) {
    // The usual mask, "*" and a plain ending ("*.xml"): the name's end is compared once.
    if (!mask.empty() && mask[0] == '*' && mask.find_first_of("*?", 1) == std::string_view::npos)
        return endsNoCase1251(name, mask.substr(1));
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || cp1251Upper(static_cast<unsigned char>(mask[m])) ==
                                          cp1251Upper(static_cast<unsigned char>(name[n])))) {
            ++m;
            ++n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}
} // namespace

bool matchMask(std::string_view name, std::string_view mask) {
    if (mask.find_first_of("\\/") != std::string_view::npos)
        return false;
    mask = trimRight(mask);
    if (mask.empty() || mask == "*" || mask == "*.*")
        return true;
    if (glob(name, mask))
        return true;
    // "name.*" also stands for "name" without an extension, "name." for exactly that.
    if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
        glob(name, mask.substr(0, mask.size() - 2)))
        return true;
    if (mask.back() == '.' && name.find('.') == std::string_view::npos &&
        glob(name, mask.substr(0, mask.size() - 1)))
        return true;
    return false;
}

bool matchMasks(std::string_view name, std::string_view masks) {
    if (masks.empty())
        return true;
    std::size_t i = 0;
    for (;;) {
        std::size_t j = masks.find('|', i);
        std::string_view m =
            masks.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
        m = trimLeft(m);
        if (!m.empty() && matchMask(name, m))
            return true;
        if (j == std::string_view::npos)
            return false;
        i = j + 1;
    }
}

namespace {
// The bytes no file name may hold: controls, DEL, and what our paths read as separators,
// drives, wildcards, quotes or redirections.
constexpr std::array<bool, 256> kNotInName = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 32; ++c)
        t[c] = true;
    t[127] = true;
    for (const unsigned char c : std::string_view("\\/:*?\"<>|"))
        t[c] = true;
    return t;
}();
} // namespace

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    bool ascii = true;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (kNotInName[u])
            return false;
        ascii = ascii && u < 0x80;
    }
    // The name on disk is UTF-8: a letter of code page 1251 may take two or three bytes there.
    return (ascii ? name.size() : detail::cp1251ToDisk(name).size()) <= kMaxNameBytes;
}

// ---- Queries -----------------------------------------------------------------------------------

bool exists(std::string_view path) {
    std::string p = toPosix(path);
    struct ::stat st;
    return ::stat(p.c_str(), &st) == 0;
}

bool isDir(std::string_view path) {
    std::string p = toPosix(path);
    struct ::stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status stat(std::string_view path, Info& info) {
    std::string p = toPosix(path);
    struct ::stat st;
    if (::stat(p.c_str(), &st) != 0)
        return failOpen(errno, p);
    struct ::stat lst;
    bool link = ::lstat(p.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    fillInfo(info, p, st, link);
    return Status();
}

Stamp stampOf(const std::string& posixPath) {
    Stamp s;
    struct ::stat st;
    if (::stat(posixPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        s.present = true;
        s.dev = static_cast<uint64_t>(st.st_dev);
        s.ino = static_cast<uint64_t>(st.st_ino);
        s.size = static_cast<uint64_t>(st.st_size);
        s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return s;
}

namespace {
// Not followed, and opened without waiting: a pipe put where a file stood would hold the open.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;

// What the open file `fd` of the entry `name` is, into `en`: false for anything but a plain
// file. `room`: when the file is to be read whole (at most `each` bytes, with room for them in
// `budget`, which is taken), room for its size and one byte more (getting the size itself back
// is the file's end); otherwise empty.
bool lookAtOpen(int fd, const char* name, Entry& en, std::size_t each, std::size_t& budget,
                std::string& room) {
    struct ::stat st;
    room.clear();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    fillPlainInfo(en.info, name, st, false);
    if (uint32_t dos = 0; dosAttributesOf(fd, dos))
        en.info.attrib = (en.info.attrib & ~(AttrArchive | AttrSystem)) | dos;
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size <= each && size <= budget) {
        budget -= static_cast<std::size_t>(size);
        room.assign(static_cast<std::size_t>(size) + 1, '\0');
    }
    return true;
}

// The file's bytes into `en` when the read of `room` gave back `n`, its size: the file's end. A
// read that failed or found the file grown gives its room back to the budget.
void takeRead(Entry& en, std::string& room, long long n, std::size_t& budget) {
    const std::size_t size = room.size() - 1;
    if (n >= 0 && static_cast<std::size_t>(n) == size) {
        room.resize(size);
        en.bytes = std::move(room);
    } else {
        budget += size;
    }
}

// Lists the plain file `name` of the open folder `dirFd` by opening it: what it is, and its
// bytes when it holds at most `each` bytes and `budget` has room for them. False, with nothing
// taken from the budget, for an entry that cannot be opened so (a link, a pipe, a file without
// the right to read it): it is looked at by its name.
bool listByReading(int dirFd, const char* name, Entry& en, std::size_t each, std::size_t& budget) {
    const int fd = ::openat(dirFd, name, kReadFlags);
    if (fd < 0)
        return false;
    std::string room;
    if (!lookAtOpen(fd, name, en, each, budget, room)) {
        ::close(fd);
        return false;
    }
    if (!room.empty()) {
        ssize_t n;
        do
            n = ::pread(fd, room.data(), room.size(), 0);
        while (n < 0 && errno == EINTR);
        takeRead(en, room, n, budget);
    }
    ::close(fd);
    return true;
}

// Lists the entry `name` of the open folder `dirFd` (`folder` its POSIX path) by its name: false
// when it is gone.
bool listByName(int dirFd, const std::string& folder, const char* name, Entry& en) {
    // Looked at inside the open folder: only the entry's own name is looked up.
    struct ::stat st, lst;
    if (::fstatat(dirFd, name, &lst, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const bool link = S_ISLNK(lst.st_mode);
    if (link && ::fstatat(dirFd, name, &st, 0) != 0)
        st = lst; // a dangling link: listed as what it is, a system entry
    else if (!link)
        st = lst;
    fillInfoAt(en.info, dirFd, folder, name, st, link);
    return true;
}

// The plain files of a folder listed by reading, a batch at a time through the system's ring:
// the opens of the batch in one call, then each file looked at (its size, its attributes), then
// the reads and closes in one call. The same entries, attributes and bytes as listByReading one
// by one gives, which lists a batch too small for a ring to pay, and any batch where the system
// has no ring.
class ReadBatch {
public:
    static constexpr std::size_t kFiles = 32;

    ReadBatch(int dirFd, const std::string& folder, const ReadAhead& ahead, std::size_t& budget,
              std::vector<Entry>& out)
        : dirFd_(dirFd), folder_(folder), each_(ahead.each), budget_(budget), out_(out) {
        files_.reserve(kFiles);
    }
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

    void add(Entry&& en, const char* name) {
        files_.push_back({std::move(en), name});
        if (files_.size() == kFiles)
            flush();
    }
    // Lists what is queued.
    void flush() {
        // A ring costs about as much to set up as a few dozen calls: one is set up for a full
        // batch, and then serves the rest of the folder.
        if (files_.size() == kFiles || ring_->isOpen())
            if (ring_->open(2 * kFiles) && byRing()) {
                files_.clear();
                return;
            }
        for (File& f : files_)
            if (listByReading(dirFd_, f.name.c_str(), f.en, each_, budget_) ||
                listByName(dirFd_, folder_, f.name.c_str(), f.en))
                out_.push_back(std::move(f.en));
        files_.clear();
    }

private:
    static constexpr int32_t kNone = INT32_MIN;
    static constexpr uint64_t kCloseTag = uint64_t{1} << 32;
    struct File {
        Entry en;
        std::string name;
        int32_t opened = kNone, readBack = kNone, closed = kNone; // the calls' results
        std::string room;   // what a read whole is read into (lookAtOpen)
        bool plain = false; // listed by reading (else looked up by its name)
    };

    static void onOpen(void* self, uint64_t tag, int32_t result) {
        static_cast<ReadBatch*>(self)->files_[tag].opened = result;
    }
    static void onReadOrClose(void* self, uint64_t tag, int32_t result) {
        File& f = static_cast<ReadBatch*>(self)->files_[tag & (kCloseTag - 1)];
        (tag & kCloseTag ? f.closed : f.readBack) = result;
    }

    // False, with nothing listed, when the opens could not be handed to the system: the batch
    // is then listed one by one.
    bool byRing() {
        for (std::size_t k = 0; k < files_.size(); ++k)
            ring_->openAt(dirFd_, files_[k].name.c_str(), kReadFlags, k);
        if (!ring_->run(&onOpen, this)) {
            // Opens still in flight hold no buffer of the batch (the system copied the names
            // when it took the calls): only the ring is kept.
            if (ring_->inFlight() != 0)
                abandonRing();
            // Files whose open did come back are closed again and listed one by one.
            for (File& f : files_)
                if (f.opened >= 0)
                    ::close(f.opened);
            return false;
        }
        // Each file looked at in the folder's order, which is the order the budget is taken in.
        bool queued = true;
        for (std::size_t k = 0; k < files_.size(); ++k) {
            File& f = files_[k];
            if (f.opened < 0) {
                // A kernel without the ring's open says so for every file.
                if (f.opened == -EINVAL)
                    FileRing::setAllowed(false);
                continue;
            }
            f.plain = lookAtOpen(f.opened, f.name.c_str(), f.en, each_, budget_, f.room);
            if (!f.room.empty())
                queued = queued && ring_->read(f.opened, f.room.data(),
                                               static_cast<uint32_t>(f.room.size()), 0, k);
            // Made once the read is done.
            queued = queued && ring_->close(f.opened, kCloseTag | k);
        }
        // Calls that did not fit (none do: the ring has room for a read and a close of each)
        // are left to the loop below, as calls the system did not make.
        if (!ring_->run(&onReadOrClose, this) && ring_->inFlight() != 0) {
            // Listed without their bytes; their descriptors stay with the calls, and the
            // batch's files (whose buffers the reads may still write) are kept for good.
            for (File& f : files_)
                if (listByName(dirFd_, folder_, f.name.c_str(), f.en))
                    out_.push_back(std::move(f.en));
            new std::vector<File>(std::move(files_)); // the buffers stay where they are
            files_.reserve(kFiles);
            abandonRing();
            return true;
        }
        for (File& f : files_) {
            // A close the system did not make (never handed over, or a kernel without the
            // ring's close) is made here; one it made, even failing, let the number go.
            if (f.opened >= 0 &&
                (f.closed == kNone || f.closed == -EINVAL || f.closed == -EOPNOTSUPP))
                ::close(f.opened);
            if (!f.room.empty())
                takeRead(f.en, f.room, f.readBack, budget_);
            // A file that could not be opened (or is no plain file after all) is looked up by
            // its name, as one by one.
            if (f.plain || listByName(dirFd_, folder_, f.name.c_str(), f.en))
                out_.push_back(std::move(f.en));
        }
        return true;
    }

    // A ring whose calls did not all come back is kept for good, never closed: the system may
    // still complete them. It only fails so when it cannot be waited for at all, and then no
    // ring is set up again.
    void abandonRing() {
        (void)ring_.release();
        ring_ = std::make_unique<FileRing>();
    }

    int dirFd_;
    const std::string& folder_;
    std::size_t each_;
    std::size_t& budget_;
    std::vector<Entry>& out_;
    std::vector<File> files_;
    std::unique_ptr<FileRing> ring_ = std::make_unique<FileRing>();
};
} // namespace

Status list(std::string_view folder, std::vector<Entry>& out, std::string_view mask) {
    return list(folder, out, mask, ReadAhead{});
}

Status list(std::string_view folder, std::vector<Entry>& out, std::string_view mask,
            const ReadAhead& ahead) {
    out.clear();
    std::string p = folder.empty() ? startFolder() : toPosix(folder);
    DIR* d = ::opendir(p.c_str());
    if (!d)
        return failOpen(errno, p);
    std::size_t budget = ahead.total;
    // The folder's plain files are listed a batch at a time; the entries come out of the order
    // the folder gives them, which the sort below makes the same.
    ReadBatch batch(::dirfd(d), p, ahead, budget, out);
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..")
            continue;
        Entry en;
        en.name = diskToCp1251(n);
        if (!mask.empty() && !matchMask(en.name, mask))
            continue;
        if (ahead.each > 0 && e->d_type == DT_REG) {
            batch.add(std::move(en), e->d_name);
            continue;
        }
        if (listByName(::dirfd(d), p, e->d_name, en))
            out.push_back(std::move(en));
    }
    batch.flush();
    ::closedir(d);
    sortListed(out);
    return Status();
}

Status listFolders(std::string_view folder, std::vector<std::string>& names) {
    names.clear();
    const std::string p = folder.empty() ? startFolder() : toPosix(folder);
    DIR* d = ::opendir(p.c_str());
    if (!d)
        return failOpen(errno, p);
    while (dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        bool folderEntry = e->d_type == DT_DIR;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct ::stat st;
            folderEntry = ::fstatat(::dirfd(d), n, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (folderEntry)
            names.push_back(diskToCp1251(n));
    }
    ::closedir(d);
    sortByName(names, [](const std::string& n) -> const std::string& { return n; });
    return Status();
}

namespace {
// One open folder of a walk: its entries come in blocks straight from the system into a buffer
// of its own, kept for the next folder at the same depth (no directory stream, whose set-up
// costs three more calls a folder).
struct WalkLevel {
    static constexpr std::size_t kBlock = 32 * 1024;
    int fd = -1;
    std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlock);
    std::size_t at = 0, size = 0;

    // The next entry, or null at the folder's end (or when it can no longer be read).
    const struct ::dirent64* next() {
        if (at == size) {
            ssize_t n;
            do
                n = ::getdents64(fd, block.get(), kBlock);
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return nullptr;
            at = 0;
            size = static_cast<std::size_t>(n);
        }
        const auto* e = reinterpret_cast<const struct ::dirent64*>(block.get() + at);
        at += e->d_reclen;
        return e;
    }
};
} // namespace

Status walkFileNames(std::string_view root, std::string_view skip, FileNameSink onFile,
                     void* context) {
    const std::string top = root.empty() ? startFolder() : toPosix(root);
    struct ::stat st;
    dev_t skipDev = 0;
    ino_t skipIno = 0;
    const bool haveSkip = !skip.empty() && ::stat(toPosix(skip).c_str(), &st) == 0;
    if (haveSkip) {
        skipDev = st.st_dev;
        skipIno = st.st_ino;
    }
    const int rootFd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return failOpen(errno, top);
    bool rootSkipped = false;
    if (haveSkip && ::fstat(rootFd, &st) == 0)
        rootSkipped = st.st_dev == skipDev && st.st_ino == skipIno;
    // The open folders, the deepest last; each one's files go out as its entries are read.
    constexpr std::size_t kMaxDepth = 64;
    std::vector<WalkLevel> levels(1);
    levels[0].fd = rootFd;
    std::size_t depth = 1;
    while (depth > 0) {
        WalkLevel& d = levels[depth - 1];
        const struct ::dirent64* e = d.next();
        if (!e) {
            ::close(d.fd);
            --depth;
            continue;
        }
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            if (::fstatat(d.fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        if (type == DT_REG) {
            if (!(depth == 1 && rootSkipped)) {
                // A name of plain ASCII is its own CP1251: handed on as it stands.
                const std::string_view name(n);
                if (isAscii(name))
                    onFile(name, context);
                else
                    onFile(diskToCp1251(name), context);
            }
            continue;
        }
        if (type != DT_DIR || depth > kMaxDepth)
            continue;
        const int fd = ::openat(d.fd, n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (haveSkip && ::fstat(fd, &st) == 0 && st.st_dev == skipDev && st.st_ino == skipIno) {
            ::close(fd);
            continue;
        }
        if (levels.size() == depth)
            levels.emplace_back(); // `d` is not used past this point
        WalkLevel& sub = levels[depth++];
        sub.fd = fd;
        sub.at = sub.size = 0;
    }
    return Status();
}

} // namespace tq::fs
