#include "platform/isam/isam_file.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/isam/cipher_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tq::isam {

int TableDesc::keyIndex(std::string_view name) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (equalNoCase1251(keys[i].name, name))
            return static_cast<int>(i + 1);
    return 0;
}

namespace {

// How long a write waits for another process's write to end.
constexpr int kBusyTimeoutMs = 10000;

// Upper case of every CP1251 byte, made once from the code page's own rule: the collation
// below runs for every comparison of an index search, so a table lookup, not a call.
struct UpperTable {
    unsigned char t[256];
    UpperTable() {
        for (int c = 0; c < 256; ++c)
            t[c] = cp1251Upper(static_cast<unsigned char>(c));
    }
};
const UpperTable kUpper;

// Texts of keys: CP1251 letters without regard to case, trailing blanks not counting.
int compareNoCase(void*, int na, const void* pa, int nb, const void* pb) {
    auto* a = static_cast<const unsigned char*>(pa);
    auto* b = static_cast<const unsigned char*>(pb);
    while (na > 0 && (a[na - 1] == ' ' || a[na - 1] == 0))
        --na;
    while (nb > 0 && (b[nb - 1] == ' ' || b[nb - 1] == 0))
        --nb;
    int n = na < nb ? na : nb;
    int i = 0;
    // Equal bytes are equal letters: skip them before looking at case.
    while (i < n && a[i] == b[i])
        ++i;
    for (; i < n; ++i) {
        unsigned char x = kUpper.t[a[i]], y = kUpper.t[b[i]];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

std::string quote(std::string_view name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

bool isTextKind(Kind k) {
    return k == Kind::CString || k == Kind::String || k == Kind::PString;
}
bool isIntKind(Kind k) {
    return k == Kind::Byte || k == Kind::Short || k == Kind::UShort || k == Kind::Long ||
           k == Kind::ULong || k == Kind::Date || k == Kind::Time;
}

} // namespace

struct IsamFile::Col {
    std::string name; // column name
    const FieldDesc* f;
    std::size_t cppOffset; // of this element
    uint32_t element;
};

// The statements of one key's walks, made on first use.
struct WalkStatements {
    sqlite3_stmt* fwdStart = nullptr;
    sqlite3_stmt* bwdStart = nullptr;
    sqlite3_stmt* fwdValues = nullptr;
    sqlite3_stmt* bwdValues = nullptr;
    sqlite3_stmt* fwdRecord = nullptr;
    sqlite3_stmt* bwdRecord = nullptr;
};

struct IsamFile::KeyPlan {
    std::vector<int> cols; // indexes into cols_
    std::string where;     // the key's "entered" condition
    std::string order, orderDesc, tuple;
    WalkStatements walk; // reading every column
    sqlite3_stmt* exact = nullptr;
};

struct IsamFile::ColumnSet {
    std::vector<int> cols; // indexes into cols_, ascending
    bool memos = false;
    bool inPlace = false; // the memos read in place
    // Per key: the set's columns with the key's own (ascending), and the walks reading them.
    struct Walk {
        std::vector<int> cols;
        WalkStatements st;
    };
    std::vector<Walk> walks;
};

IsamFile::IsamFile(const TableDesc& table) : table_(table) {
    const RecordDesc& d = *table.record;
    for (const FlatField& ff : d.flat) {
        if (ff.f->kind == Kind::Group || ff.f->kind == Kind::Pointer || !ff.f->overLabel.empty())
            continue;
        uint32_t n = ff.f->elements();
        for (uint32_t e = 0; e < n; ++e) {
            std::string name = n > 1 ? ff.f->label + "_" + std::to_string(e + 1) : ff.f->label;
            cols_.push_back({name, ff.f, ff.cppOffset + e * ff.f->cppElemSize, e});
        }
    }
    memos_.resize(table.memos.size());
    memoViews_.resize(table.memos.size());
    keys_.resize(table.keys.size() + 1);
    keys_[0].where = "1";
    keys_[0].order = "\"_row\"";
    keys_[0].orderDesc = "\"_row\" DESC";
    for (std::size_t k = 0; k < table.keys.size(); ++k) {
        KeyPlan& p = keys_[k + 1];
        std::string entered, order, orderDesc, tuple;
        for (const std::string& label : table.keys[k].fields) {
            int ci = -1;
            for (std::size_t c = 0; c < cols_.size(); ++c)
                if (equalNoCase1251(cols_[c].name, label))
                    ci = static_cast<int>(c);
            if (ci < 0)
                continue; // a key over an unknown field keeps its other components
            p.cols.push_back(ci);
            std::string q = quote(cols_[ci].name);
            entered += (entered.empty() ? "" : " OR ") + q +
                       (isTextKind(cols_[ci].f->kind) ? "<>''" : "<>0");
            order += q + ",";
            orderDesc += q + " DESC,";
            tuple += (tuple.empty() ? "" : ",") + q;
        }
        p.where = entered.empty() ? "1" : "(" + entered + ")";
        p.order = order + "\"_row\"";
        p.orderDesc = orderDesc + "\"_row\" DESC";
        p.tuple = tuple;
    }
}

IsamFile::~IsamFile() {
    close();
}

std::string IsamFile::errorText() const {
    return isam::errorText(error_);
}

int IsamFile::fail(int code, std::string detail) {
    error_ = code;
    detail_ = std::move(detail);
    return code;
}

int IsamFile::exec(const char* sql) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (msg) {
        detail_ = msg;
        sqlite3_free(msg);
    }
    return rc;
}

int IsamFile::prepare(const std::string& sql, sqlite3_stmt*& out) {
    if (out)
        return SQLITE_OK;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &out, nullptr);
    if (rc == SQLITE_OK)
        stmts_.push_back(out);
    else
        detail_ = sqlite3_errmsg(db_);
    return rc;
}

static std::string columnsSignature(const std::vector<std::string>& names,
                                    const std::vector<int>& kinds,
                                    const std::vector<std::string>& memos) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i)
        s += names[i] + ":" + std::to_string(kinds[i]) + ";";
    for (const std::string& m : memos)
        s += "memo:" + m + ";";
    return s;
}

// A file without an owner password goes straight to SQLite's own file layer: the encrypting
// one would only pass its pages through.
static const char* vfsFor(const std::string& posix, std::string_view owner) {
    setFileKey(posix, owner);
    return owner.empty() ? nullptr : cipherVfsName();
}

int IsamFile::openDb(const std::string& posix, std::string_view owner, bool create) {
    const char* vfs = vfsFor(posix, owner);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(posix.c_str(), &db_, flags, vfs);
    if (rc != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "open";
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return fail(rc == SQLITE_PERM || rc == SQLITE_READONLY ? AccessDenied : FileSystemError,
                    msg);
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_create_collation_v2(db_, "TQNC", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (create)
        exec("PRAGMA page_size=4096");
    exec("PRAGMA temp_store=MEMORY");
    // Every page an encrypted file reads from disk is decrypted first, and a journal of a
    // million rows walks its key in pages all over the file: keep many of them, plain or not.
    exec(("PRAGMA cache_size=-" + std::to_string(kPageCacheKib)).c_str());
    // The first read of the file: a wrong key or a foreign file shows here.
    rc = exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return fail(InvalidDataFile, detail_);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return fail(rc == SQLITE_BUSY ? FileLocked : FileSystemError, detail_);
    }
    // Every commit is on the disk when it returns (the log is synced at each commit): what
    // the program does after a commit (moving receipts, placing a report for the transport)
    // may rely on it surviving a power cut, not just a killed process.
    exec("PRAGMA synchronous=FULL");
    return Ok;
}

std::string IsamFile::storedLayout(std::string_view path, std::string_view owner) {
    std::string posix = fs::toPosix(path);
    if (!fs::exists(path))
        return {};
    const char* vfs = vfsFor(posix, owner);
    sqlite3* db = nullptr;
    std::string layout;
    if (sqlite3_open_v2(posix.c_str(), &db, SQLITE_OPEN_READONLY, vfs) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT v FROM tq_meta WHERE k='layout'", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            auto* t = sqlite3_column_text(st, 0);
            layout.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return layout;
}

static std::string parentOf(const std::string& posix) {
    auto p = posix.find_last_of('/');
    return p == std::string::npos ? std::string(".")
           : p == 0               ? std::string("/")
                                  : posix.substr(0, p);
}

// The identifier high-water mark. An identifier that is in the file needs no remembering:
// highWater() takes the larger of the stored mark and the highest identifier present. So the
// mark is written only when an identifier leaves the file (its record deleted, or changed to
// another one), by the database itself in the same transaction, whoever writes; an add does
// not touch it.
std::string IsamFile::hiwaterTriggers() const {
    if (table_.idField.empty())
        return {};
    std::string id = quote(table_.idField);
    std::string above = " > coalesce((SELECT v FROM tq_meta WHERE k='hiwater'),0)";
    std::string keep = " BEGIN UPDATE tq_meta SET v=OLD." + id + " WHERE k='hiwater'; END;";
    return "CREATE TRIGGER hiwater_gone AFTER DELETE ON rec WHEN OLD." + id + above + keep +
           "CREATE TRIGGER hiwater_moved AFTER UPDATE OF " + id + " ON rec WHEN NEW." + id +
           " IS NOT OLD." + id + " AND OLD." + id + above + keep;
}

// Files made before kept the mark with triggers on every add and change. Their mark already
// covers every identifier ever added, so they change over to the triggers above as they are;
// when another process holds the file for writing just now, the old triggers stay until the
// next open (they keep the mark right meanwhile, only at the cost of a write on every add).
void IsamFile::upgradeHiwater() {
    if (table_.idField.empty())
        return;
    bool oldOnes = false, newOnes = false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type='trigger'", -1, &st,
                           nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string_view name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        oldOnes = oldOnes || name == "hiwater" || name == "hiwater_u";
        newOnes = newOnes || name == "hiwater_gone";
    }
    sqlite3_finalize(st);
    if (newOnes && !oldOnes)
        return;
    sqlite3_busy_timeout(db_, 0);
    std::string sql = "BEGIN IMMEDIATE;DROP TRIGGER IF EXISTS hiwater;"
                      "DROP TRIGGER IF EXISTS hiwater_u;DROP TRIGGER IF EXISTS hiwater_gone;"
                      "DROP TRIGGER IF EXISTS hiwater_moved;" +
                      hiwaterTriggers() + "COMMIT;";
    std::string keep = detail_;
    if (exec(sql.c_str()) != SQLITE_OK && !sqlite3_get_autocommit(db_))
        exec("ROLLBACK");
    detail_ = keep;
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

// Temporaries of a creation: a hidden name beside the file, held under an exclusive flock
// while it is being made, so that a temporary nobody holds is known to be left by a killed
// process.
static std::string tempPrefix(const std::string& posix) {
    auto p = posix.find_last_of('/');
    std::string folder = p == std::string::npos ? std::string() : posix.substr(0, p + 1);
    return folder + "." + posix.substr(p == std::string::npos ? 0 : p + 1) + ".tmp-";
}

static void removeWithCompanions(const std::string& posix) {
    for (const char* suffix : {"-wal", "-shm", "-journal", ""})
        ::unlink((posix + suffix).c_str());
}

// Removes the temporaries of creations of this file that a killed process left.
static void removeLeftTemps(const std::string& posix) {
    const std::string prefix = tempPrefix(posix);
    const std::string folder = parentOf(posix);
    const std::string head = prefix.substr(prefix.find_last_of('/') + 1);
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return;
    std::vector<std::string> left;
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0)
            continue;
        bool companion = false;
        for (std::string_view suffix : {"-wal", "-shm", "-journal"})
            companion = companion || (name.size() > suffix.size() &&
                                      name.substr(name.size() - suffix.size()) == suffix);
        if (!companion)
            left.push_back(folder + "/" + std::string(name));
    }
    ::closedir(d);
    for (const std::string& t : left) {
        int fd = ::open(t.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeWithCompanions(t);
        ::close(fd);
    }
}

static bool syncPath(const std::string& posix, bool folder) {
    int fd = ::open(posix.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool IsamFile::schemaIsEmpty() {
    sqlite3_stmt* st = nullptr;
    bool empty = false;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        empty = sqlite3_column_int64(st, 0) == 0;
    sqlite3_finalize(st);
    return empty;
}

int IsamFile::open(std::string_view path, std::string_view owner) {
    if (db_)
        return fail(FileAlreadyOpen);
    unfinished_ = false;
    // The file layer takes program paths (CP1251): the POSIX name goes back through it.
    std::string posix = fs::toPosix(path);
    removeLeftTemps(posix);
    if (!fs::exists(path))
        return fail(fs::isDir(fs::fromPosix(parentOf(posix))) ? FileNotFound : PathNotFound);
    if (int rc = openDb(posix, owner, false); rc != Ok)
        return rc;
    // Layout check.
    std::string layout, sig;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT k, v FROM tq_meta", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        std::string d = sqlite3_errmsg(db_);
        // A file that opens with its key and holds no table at all never got past its
        // creation (a kill or a full disk then): nothing of it can be lost.
        unfinished_ = rc == SQLITE_ERROR && schemaIsEmpty();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return fail(rc == SQLITE_NOTADB ? InvalidDataFile
                    : rc == SQLITE_BUSY ? FileLocked
                                        : InvalidDataFile,
                    d);
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string v(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                      sqlite3_column_bytes(st, 1));
        if (k == "layout")
            layout = v;
        else if (k == "columns")
            sig = v;
    }
    sqlite3_finalize(st);
    std::vector<std::string> names;
    std::vector<int> kinds;
    for (const Col& c : cols_) {
        names.push_back(c.name);
        kinds.push_back(static_cast<int>(c.f->kind) * 100000 + static_cast<int>(c.f->size));
    }
    if (layout != table_.layout || sig != columnsSignature(names, kinds, table_.memos)) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return fail(InvalidRecordDeclaration);
    }
    upgradeHiwater();
    path_ = std::string(path);
    pos_ = Pos::None;
    current_ = 0;
    return fail(Ok);
}

int IsamFile::create(std::string_view path, std::string_view owner) {
    if (db_)
        return fail(FileAlreadyOpen);
    std::string posix = fs::toPosix(path);
    if (!fs::isDir(fs::fromPosix(parentOf(posix))))
        return fail(PathNotFound);
    removeLeftTemps(posix);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string old = fs::fromPosix(posix + suffix);
        if (fs::exists(old) && !fs::removeFile(old))
            return fail(AccessDenied, "remove " + posix + suffix);
    }
    // The file is made whole under a temporary name and only then put in place, so that a
    // kill or a full disk meanwhile never leaves a file without its tables under the name.
    // A temporary that another start removed as left over (it cannot tell it from one before
    // its lock is taken) is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string temp;
        int fd = -1;
        for (int n = 0; n < 100 && fd < 0; ++n) {
            unsigned char r[8];
            sqlite3_randomness(sizeof r, r);
            static const char hex[] = "0123456789abcdef";
            temp = tempPrefix(posix);
            for (unsigned char c : r) {
                temp += hex[c >> 4];
                temp += hex[c & 15];
            }
            fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                return fail(errno == EACCES || errno == EPERM || errno == EROFS ? AccessDenied
                                                                                : FileSystemError,
                            "create " + temp + ": " + std::strerror(errno));
        }
        if (fd < 0)
            return fail(FileSystemError, "create " + posix);
        ::flock(fd, LOCK_EX);
        int rc = build(temp, owner);
        setFileKey(temp, {});
        if (rc == Ok && ::fsync(fd) != 0)
            rc = fail(FileSystemError, "fsync " + temp + ": " + std::strerror(errno));
        if (rc != Ok) {
            removeWithCompanions(temp);
            ::close(fd);
            return rc;
        }
        // In place without replacing: a file another process put there meanwhile is the
        // one opened, ours is dropped. A file system that cannot rename so gets a second
        // name for the file, and the temporary one goes.
        bool lost = false;
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, posix.c_str(), RENAME_NOREPLACE) == 0) {
        } else if (errno == EEXIST) {
        } else if (errno == ENOENT) {
            lost = true;
        } else if (::link(temp.c_str(), posix.c_str()) != 0) {
            if (errno == ENOENT)
                lost = true;
            else if (errno != EEXIST && ::rename(temp.c_str(), posix.c_str()) != 0) {
                int err = errno;
                removeWithCompanions(temp);
                ::close(fd);
                return fail(FileSystemError, "rename " + temp + ": " + std::strerror(err));
            }
        }
        removeWithCompanions(temp);
        ::close(fd);
        if (lost)
            continue; // removed as left over before its lock was taken
        // (EEXIST: the file another process made meanwhile is opened below)
        syncPath(parentOf(posix), true);
        return open(path, owner);
    }
    return fail(FileSystemError, "create " + posix);
}

int IsamFile::build(const std::string& temp, std::string_view owner) {
    if (int rc = openDb(temp, owner, true); rc != Ok)
        return rc;
    std::string sql = "BEGIN;CREATE TABLE tq_meta(k TEXT PRIMARY KEY, v);"
                      "CREATE TABLE rec(\"_row\" INTEGER PRIMARY KEY";
    std::vector<std::string> names;
    std::vector<int> kinds;
    for (const Col& c : cols_) {
        Kind k = c.f->kind;
        sql += "," + quote(c.name) +
               (isTextKind(k)  ? " TEXT NOT NULL DEFAULT '' COLLATE TQNC"
                : isIntKind(k) ? " INTEGER NOT NULL DEFAULT 0"
                               : " TEXT NOT NULL DEFAULT ''");
        names.push_back(c.name);
        kinds.push_back(static_cast<int>(k) * 100000 + static_cast<int>(c.f->size));
    }
    for (std::size_t m = 0; m < table_.memos.size(); ++m)
        sql += ",\"_memo" + std::to_string(m) + "\" BLOB NOT NULL DEFAULT x''";
    sql += ");";
    for (std::size_t k = 0; k < table_.keys.size(); ++k) {
        const KeyPlan& p = keys_[k + 1];
        sql += std::string("CREATE ") + (table_.keys[k].unique ? "UNIQUE " : "") + "INDEX " +
               quote("k_" + table_.keys[k].name) + " ON rec(" + p.tuple + ") WHERE " + p.where +
               ";";
    }
    sql += "INSERT INTO tq_meta VALUES('layout'," + std::string("'") + table_.layout + "');";
    sql += "INSERT INTO tq_meta VALUES('columns','" + columnsSignature(names, kinds, table_.memos) +
           "');";
    sql += "INSERT INTO tq_meta VALUES('hiwater',0);";
    sql += hiwaterTriggers();
    sql += "COMMIT;";
    // The tables go to disk with the commit; closing the file moves them out of its log.
    exec("PRAGMA synchronous=FULL");
    int rc = exec(sql.c_str());
    std::string d = detail_;
    if (rc == SQLITE_OK)
        rc = exec("PRAGMA wal_checkpoint(TRUNCATE)");
    if (rc == SQLITE_OK && sqlite3_close(db_) != SQLITE_OK)
        rc = SQLITE_IOERR;
    else if (rc != SQLITE_OK)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    stmts_.clear();
    if (rc != SQLITE_OK)
        return fail(FileSystemError, d.empty() ? detail_ : d);
    return Ok;
}

int IsamFile::close() {
    if (!db_)
        return Ok;
    if (txDepth_ > 0)
        rollback();
    stream_ = nullptr;
    viewsLive_ = false;
    for (sqlite3_stmt* s : stmts_)
        sqlite3_finalize(s);
    stmts_.clear();
    for (KeyPlan& k : keys_) {
        k.walk = {};
        k.exact = nullptr;
    }
    for (ColumnSet& c : sets_)
        for (ColumnSet::Walk& w : c.walks)
            w.st = {};
    insert_ = update_ = delete_ = hiwater_ = nullptr;
    // The last connection's close checkpoints the log into the file and syncs it: a failure
    // there (a full disk, an I/O error) is the caller's to report. The log keeps every commit
    // then, and the next open replays it.
    // The log moved into the file first, by a checkpoint whose result is read (the one of the
    // close is not reported): a sync that fails there fails the close. A reader elsewhere that
    // holds the log (busy) is no failure: the log keeps the commits.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        rc = SQLITE_OK;
    std::string detail = rc == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(db_));
    if (const int closed = sqlite3_close_v2(db_); closed != SQLITE_OK && rc == SQLITE_OK) {
        rc = closed;
        detail = sqlite3_errstr(closed);
    }
    db_ = nullptr;
    pos_ = Pos::None;
    current_ = 0;
    return rc == SQLITE_OK ? fail(Ok) : fail(FileSystemError, detail);
}

// ---- Values ------------------------------------------------------------------------------------

// `stable`: the bytes stay as they are until the statement is reset (a write's record), so
// SQLite may use them in place; key values of a walk change under an open statement and are
// copied.
static void bindCol(sqlite3_stmt* st, int n, const FieldDesc* f, const char* p, bool stable) {
    if (isIntKind(f->kind)) {
        int64_t v = 0;
        switch (f->kind) {
        case Kind::Byte:
            v = *reinterpret_cast<const unsigned char*>(p);
            break;
        case Kind::Short: {
            int16_t x;
            std::memcpy(&x, p, 2);
            v = x;
            break;
        }
        case Kind::UShort: {
            uint16_t x;
            std::memcpy(&x, p, 2);
            v = x;
            break;
        }
        case Kind::ULong: {
            uint32_t x;
            std::memcpy(&x, p, 4);
            v = x;
            break;
        }
        default: {
            int32_t x;
            std::memcpy(&x, p, 4);
            v = x;
            break;
        }
        }
        sqlite3_bind_int64(st, n, v);
    } else if (f->kind == Kind::CString) {
        std::size_t len = strnlen(p, f->size);
        sqlite3_bind_text(st, n, p, static_cast<int>(len),
                          stable ? SQLITE_STATIC : SQLITE_TRANSIENT);
    } else {
        std::string t = f->ops.get ? f->ops.get(p) : std::string();
        sqlite3_bind_text(st, n, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
}

// A column of the row a walk stands on, fetched once: its value read for its number or its
// bytes (the connection has no mutex, so the value needs no protection of its own).
static void readCol(sqlite3_stmt* st, int n, const FieldDesc* f, char* p) {
    sqlite3_value* value = sqlite3_column_value(st, n);
    if (isIntKind(f->kind)) {
        int64_t v = sqlite3_value_int64(value);
        switch (f->kind) {
        case Kind::Byte:
            *reinterpret_cast<unsigned char*>(p) = static_cast<unsigned char>(v);
            break;
        case Kind::Short: {
            int16_t x = static_cast<int16_t>(v);
            std::memcpy(p, &x, 2);
            break;
        }
        case Kind::UShort: {
            uint16_t x = static_cast<uint16_t>(v);
            std::memcpy(p, &x, 2);
            break;
        }
        case Kind::ULong: {
            uint32_t x = static_cast<uint32_t>(v);
            std::memcpy(p, &x, 4);
            break;
        }
        default: {
            int32_t x = static_cast<int32_t>(v);
            std::memcpy(p, &x, 4);
            break;
        }
        }
        return;
    }
    auto* t = static_cast<const char*>(sqlite3_value_blob(value));
    std::size_t len = static_cast<std::size_t>(sqlite3_value_bytes(value));
    if (f->kind == Kind::CString) {
        std::size_t c = std::min<std::size_t>(len, f->size - 1);
        if (c)
            std::memcpy(p, t, c);
        std::memset(p + c, 0, f->size - c);
        return;
    }
    if (f->ops.set)
        f->ops.set(p, std::string_view(t ? t : "", len));
}

void IsamFile::bindKey(sqlite3_stmt* st, int& n, const KeyPlan& k, const void* rec) const {
    for (int ci : k.cols)
        bindCol(st, n++, cols_[ci].f, static_cast<const char*>(rec) + cols_[ci].cppOffset, false);
}

void IsamFile::bindRecord(sqlite3_stmt* st, const void* rec) {
    int n = 1;
    for (const Col& c : cols_)
        bindCol(st, n++, c.f, static_cast<const char*>(rec) + c.cppOffset, true);
    for (const std::string& m : memos_)
        sqlite3_bind_blob(st, n++, m.data(), static_cast<int>(m.size()), SQLITE_STATIC);
}

void IsamFile::readRow(sqlite3_stmt* st, void* rec) {
    viewsLive_ = false;
    current_ = sqlite3_column_int64(st, 0);
    int n = 1;
    for (const Col& c : cols_)
        readCol(st, n++, c.f, static_cast<char*>(rec) + c.cppOffset);
    for (std::string& m : memos_) {
        sqlite3_value* value = sqlite3_column_value(st, n++);
        auto* b = static_cast<const char*>(sqlite3_value_blob(value));
        m.assign(b ? b : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
    }
}

void IsamFile::readRow(sqlite3_stmt* st, void* rec, const ColumnSet& set) {
    current_ = sqlite3_column_int64(st, 0);
    int n = 1;
    for (int ci : set.walks[key_].cols) {
        const Col& c = cols_[ci];
        readCol(st, n++, c.f, static_cast<char*>(rec) + c.cppOffset);
    }
    for (std::size_t i = 0; i < memos_.size(); ++i) {
        std::string& m = memos_[i];
        if (!set.memos) {
            m.clear();
            continue;
        }
        sqlite3_value* value = sqlite3_column_value(st, n++);
        auto* b = static_cast<const char*>(sqlite3_value_blob(value));
        const std::string_view text(b ? b : "",
                                    static_cast<std::size_t>(sqlite3_value_bytes(value)));
        if (set.inPlace) {
            m.clear();
            memoViews_[i] = text;
        } else {
            m.assign(text);
        }
    }
    viewsLive_ = set.memos && set.inPlace;
}

// ---- Positioning -------------------------------------------------------------------------------

int IsamFile::columns(std::span<const std::string_view> labels, MemoRead memos) {
    ColumnSet want;
    want.memos = memos != MemoRead::None || memos_.empty();
    want.inPlace = memos == MemoRead::InPlace && !memos_.empty();
    for (std::string_view label : labels) {
        int ci = -1;
        for (std::size_t c = 0; c < cols_.size(); ++c)
            if (equalNoCase1251(cols_[c].name, label))
                ci = static_cast<int>(c);
        if (ci < 0)
            return 0;
        want.cols.push_back(ci);
    }
    std::sort(want.cols.begin(), want.cols.end());
    want.cols.erase(std::unique(want.cols.begin(), want.cols.end()), want.cols.end());
    if (want.cols.size() == cols_.size() && want.memos)
        return 0;
    for (std::size_t i = 0; i < sets_.size(); ++i)
        if (sets_[i].cols == want.cols && sets_[i].memos == want.memos &&
            sets_[i].inPlace == want.inPlace)
            return static_cast<int>(i + 1);
    for (const KeyPlan& k : keys_) {
        ColumnSet::Walk& w = want.walks.emplace_back();
        std::merge(want.cols.begin(), want.cols.end(), k.cols.begin(), k.cols.end(),
                   std::back_inserter(w.cols));
        std::sort(w.cols.begin(), w.cols.end());
        w.cols.erase(std::unique(w.cols.begin(), w.cols.end()), w.cols.end());
    }
    sets_.push_back(std::move(want));
    return static_cast<int>(sets_.size());
}

int IsamFile::set(int key, const void* values, int columns) {
    const int rc = set(key, values);
    if (rc == Ok && columns > 0 && static_cast<std::size_t>(columns) <= sets_.size())
        set_ = columns;
    return rc;
}

void IsamFile::release() {
    endStream();
}

void IsamFile::endStream() {
    viewsLive_ = false;
    if (stream_)
        sqlite3_reset(stream_);
    stream_ = nullptr;
}

int IsamFile::set(int key, const void* values) {
    if (!db_)
        return fail(FileNotOpen);
    if (key < 0 || key >= static_cast<int>(keys_.size()))
        return fail(RecordNotAvailable, "no such key");
    endStream();
    key_ = key;
    set_ = 0;
    pos_ = Pos::AtValues;
    posRec_.assign(static_cast<const char*>(values),
                   static_cast<const char*>(values) + table_.record->cppSize);
    return fail(Ok);
}

int IsamFile::setStart(int key) {
    if (!db_)
        return fail(FileNotOpen);
    if (key < 0 || key >= static_cast<int>(keys_.size()))
        return fail(RecordNotAvailable, "no such key");
    endStream();
    key_ = key;
    set_ = 0;
    pos_ = Pos::Start;
    return fail(Ok);
}

int IsamFile::setEnd(int key) {
    int rc = setStart(key);
    if (rc == Ok)
        pos_ = Pos::End;
    return rc;
}

std::string IsamFile::selectHead(const KeyPlan& k) const {
    std::string cols = "\"_row\"";
    for (const Col& c : cols_)
        cols += "," + quote(c.name);
    for (std::size_t m = 0; m < memos_.size(); ++m)
        cols += ",\"_memo" + std::to_string(m) + "\"";
    return "SELECT " + cols + " FROM rec WHERE " + k.where;
}

std::string IsamFile::selectHead(const KeyPlan& k, const ColumnSet& set) const {
    std::string cols = "\"_row\"";
    for (int ci : set.walks[key_].cols)
        cols += "," + quote(cols_[ci].name);
    if (set.memos)
        for (std::size_t m = 0; m < memos_.size(); ++m)
            cols += ",\"_memo" + std::to_string(m) + "\"";
    return "SELECT " + cols + " FROM rec WHERE " + k.where;
}

int IsamFile::step(bool forward, void* rec) {
    if (!db_)
        return fail(FileNotOpen);
    if (pos_ == Pos::None)
        return fail(RecordNotAvailable);
    KeyPlan& k = keys_[key_];
    ColumnSet* set = set_ ? &sets_[set_ - 1] : nullptr;
    WalkStatements& ws = set ? set->walks[key_].st : k.walk;
    auto head = [&] { return set ? selectHead(k, *set) : selectHead(k); };
    auto read = [&](sqlite3_stmt* st) {
        if (set)
            readRow(st, rec, *set);
        else
            readRow(st, rec);
        partial_ = set != nullptr;
    };

    // Continue an open walk in the same direction.
    if (stream_ && streamKey_ == key_ && streamForward_ == forward && pos_ == Pos::AtRecord) {
        viewsLive_ = false; // the step moves the database's buffers
        int rc = sqlite3_step(stream_);
        if (rc == SQLITE_ROW) {
            read(stream_);
            posRow_ = current_;
            // A walk picks up again from the key's values alone (bindKey): only they are kept.
            for (int ci : k.cols) {
                const Col& c = cols_[ci];
                std::memcpy(posRec_.data() + c.cppOffset, static_cast<const char*>(rec) + c.cppOffset,
                            c.f->cppElemSize);
            }
            return fail(Ok);
        }
        endStream();
        if (rc == SQLITE_DONE)
            return fail(RecordNotAvailable);
        return fail(FileSystemError, sqlite3_errmsg(db_));
    }
    endStream();

    // The statements of a key are made on first use; their text is built only then.
    auto order = [&] { return forward ? k.order : k.orderDesc; };
    auto params = [&] {
        std::string p;
        for (std::size_t i = 0; i < k.cols.size(); ++i)
            p += i ? ",?" : "?";
        return p;
    };
    sqlite3_stmt* st = nullptr;
    int n = 1;
    if ((pos_ == Pos::Start && forward) || (pos_ == Pos::End && !forward)) {
        sqlite3_stmt*& s = forward ? ws.fwdStart : ws.bwdStart;
        if (!s && prepare(head() + " ORDER BY " + order(), s) != SQLITE_OK)
            return fail(FileSystemError, detail_);
        st = s;
    } else if (pos_ == Pos::Start || pos_ == Pos::End) {
        return fail(RecordNotAvailable);
    } else if (pos_ == Pos::AtValues && !k.cols.empty()) {
        sqlite3_stmt*& s = forward ? ws.fwdValues : ws.bwdValues;
        if (!s) {
            std::string cmp = "(" + k.tuple + ")" + (forward ? ">=" : "<=") + "(" + params() + ")";
            if (prepare(head() + " AND " + cmp + " ORDER BY " + order(), s) != SQLITE_OK)
                return fail(FileSystemError, detail_);
        }
        st = s;
        sqlite3_reset(st);
        bindKey(st, n, k, posRec_.data());
    } else {
        // At a record (or at values of file order): strictly after/before it.
        sqlite3_stmt*& s = forward ? ws.fwdRecord : ws.bwdRecord;
        if (!s) {
            std::string p = params();
            std::string tupleRow = k.tuple.empty() ? "\"_row\"" : "(" + k.tuple + ",\"_row\")";
            std::string cmp =
                tupleRow + (forward ? ">" : "<") + "(" + p + (p.empty() ? "?" : ",?") + ")";
            if (prepare(head() + " AND " + cmp + " ORDER BY " + order(), s) != SQLITE_OK)
                return fail(FileSystemError, detail_);
        }
        st = s;
        sqlite3_reset(st);
        bindKey(st, n, k, posRec_.data());
        sqlite3_bind_int64(st, n, pos_ == Pos::AtValues ? (forward ? 0 : INT64_MAX) : posRow_);
    }
    sqlite3_reset(st);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(st);
        return fail(rc == SQLITE_DONE ? RecordNotAvailable : FileSystemError,
                    rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db_)));
    }
    read(st);
    posRow_ = current_;
    posRec_.assign(static_cast<const char*>(rec),
                   static_cast<const char*>(rec) + table_.record->cppSize);
    pos_ = Pos::AtRecord;
    stream_ = st;
    streamForward_ = forward;
    streamKey_ = key_;
    return fail(Ok);
}

int IsamFile::next(void* rec) {
    return step(true, rec);
}
int IsamFile::previous(void* rec) {
    return step(false, rec);
}

int IsamFile::get(int key, void* rec) {
    if (!db_)
        return fail(FileNotOpen);
    if (key < 1 || key >= static_cast<int>(keys_.size()))
        return fail(RecordNotFound, "no such key");
    endStream();
    KeyPlan& k = keys_[key];
    if (!k.exact) {
        std::string cmp;
        for (int ci : k.cols)
            cmp += " AND " + quote(cols_[ci].name) + "=?";
        if (prepare(selectHead(k) + cmp + " ORDER BY " + k.order + " LIMIT 1", k.exact) !=
            SQLITE_OK)
            return fail(FileSystemError, detail_);
    }
    sqlite3_reset(k.exact);
    int n = 1;
    bindKey(k.exact, n, k, rec);
    int rc = sqlite3_step(k.exact);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(k.exact);
        return fail(rc == SQLITE_DONE ? RecordNotFound : FileSystemError);
    }
    readRow(k.exact, rec);
    partial_ = false;
    sqlite3_reset(k.exact);
    key_ = key;
    set_ = 0;
    posRow_ = current_;
    posRec_.assign(static_cast<const char*>(rec),
                   static_cast<const char*>(rec) + table_.record->cppSize);
    pos_ = Pos::AtRecord;
    return fail(Ok);
}

int64_t IsamFile::records() {
    if (!db_)
        return 0;
    sqlite3_stmt* st = nullptr;
    int64_t n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM rec", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

int32_t IsamFile::highWater() {
    if (!db_)
        return 0;
    if (!hiwater_) {
        // The highest identifier present comes from the key that starts with it when there is
        // one (its index answers at once).
        std::string live;
        if (!table_.idField.empty()) {
            std::string id = quote(table_.idField), where = "1";
            for (std::size_t k = 1; k < keys_.size(); ++k)
                if (!keys_[k].cols.empty() &&
                    equalNoCase1251(cols_[keys_[k].cols[0]].name, table_.idField)) {
                    where = keys_[k].where;
                    break;
                }
            live = ",coalesce((SELECT max(" + id + ") FROM rec WHERE " + where + "),0)";
        }
        std::string sql =
            "SELECT max(coalesce((SELECT v FROM tq_meta WHERE k='hiwater'),0)" + live + ",0)";
        if (prepare(sql, hiwater_) != SQLITE_OK)
            return 0;
    }
    sqlite3_reset(hiwater_);
    int32_t n = 0;
    if (sqlite3_step(hiwater_) == SQLITE_ROW)
        n = static_cast<int32_t>(sqlite3_column_int64(hiwater_, 0));
    sqlite3_reset(hiwater_);
    return n;
}

// ---- Writing -----------------------------------------------------------------------------------

int IsamFile::writeDone(int rc) {
    if (rc == SQLITE_DONE)
        return fail(Ok);
    std::string d = sqlite3_errmsg(db_);
    if (rc == SQLITE_CONSTRAINT)
        return fail(DuplicateKey, d);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return fail(FileLocked, d);
    if (rc == SQLITE_READONLY || rc == SQLITE_PERM)
        return fail(AccessDenied, d);
    return fail(FileSystemError, d);
}

int IsamFile::add(const void* rec) {
    if (!db_)
        return fail(FileNotOpen);
    endStream();
    if (!insert_) {
        std::string names, params;
        for (const Col& c : cols_) {
            names += (names.empty() ? "" : ",") + quote(c.name);
            params += params.empty() ? "?" : ",?";
        }
        for (std::size_t m = 0; m < memos_.size(); ++m) {
            names += ",\"_memo" + std::to_string(m) + "\"";
            params += ",?";
        }
        if (prepare("INSERT INTO rec(" + names + ") VALUES(" + params + ")", insert_) != SQLITE_OK)
            return fail(FileSystemError, detail_);
    }
    sqlite3_reset(insert_);
    bindRecord(insert_, rec);
    int rc = writeDone(sqlite3_step(insert_));
    sqlite3_reset(insert_);
    if (rc == Ok) {
        current_ = sqlite3_last_insert_rowid(db_);
        partial_ = false;
    }
    return rc;
}

int IsamFile::put(const void* rec) {
    if (!db_)
        return fail(FileNotOpen);
    if (current_ == 0)
        return fail(RecordNotAvailable);
    // A record read in part would blank the fields it was not read with.
    if (partial_)
        return fail(RecordNotAvailable, "the record was read in part");
    endStream();
    if (!update_) {
        std::string sets;
        for (const Col& c : cols_)
            sets += (sets.empty() ? "" : ",") + quote(c.name) + "=?";
        for (std::size_t m = 0; m < memos_.size(); ++m)
            sets += ",\"_memo" + std::to_string(m) + "\"=?";
        if (prepare("UPDATE rec SET " + sets + " WHERE \"_row\"=?", update_) != SQLITE_OK)
            return fail(FileSystemError, detail_);
    }
    sqlite3_reset(update_);
    bindRecord(update_, rec);
    sqlite3_bind_int64(update_, static_cast<int>(cols_.size() + memos_.size() + 1), current_);
    int rc = writeDone(sqlite3_step(update_));
    sqlite3_reset(update_);
    if (rc == Ok && sqlite3_changes(db_) == 0)
        return fail(RecordNotAvailable);
    return rc;
}

int IsamFile::remove() {
    if (!db_)
        return fail(FileNotOpen);
    if (current_ == 0)
        return fail(RecordNotAvailable);
    endStream();
    if (prepare("DELETE FROM rec WHERE \"_row\"=?", delete_) != SQLITE_OK)
        return fail(FileSystemError, detail_);
    sqlite3_reset(delete_);
    sqlite3_bind_int64(delete_, 1, current_);
    int rc = writeDone(sqlite3_step(delete_));
    sqlite3_reset(delete_);
    if (rc == Ok && sqlite3_changes(db_) == 0)
        return fail(RecordNotAvailable);
    // The walk goes on from where the deleted record stood.
    current_ = 0;
    return rc;
}

int IsamFile::raiseHighWater(int32_t mark) {
    if (!db_)
        return fail(FileNotOpen);
    if (table_.idField.empty())
        return Ok;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "UPDATE tq_meta SET v=max(coalesce(v,0),?) WHERE k='hiwater'", -1,
                           &st, nullptr) != SQLITE_OK)
        return fail(FileSystemError, sqlite3_errmsg(db_));
    sqlite3_bind_int64(st, 1, mark);
    const int rc = writeDone(sqlite3_step(st));
    sqlite3_finalize(st);
    return rc;
}

const std::string& IsamFile::memo(int index) const {
    static const std::string empty;
    return index >= 0 && static_cast<std::size_t>(index) < memos_.size() ? memos_[index] : empty;
}

std::string_view IsamFile::memoView(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= memos_.size())
        return {};
    return viewsLive_ ? memoViews_[index] : std::string_view(memos_[index]);
}

void IsamFile::setMemo(int index, std::string text) {
    viewsLive_ = false;
    if (index >= 0 && static_cast<std::size_t>(index) < memos_.size())
        memos_[index] = std::move(text);
}

int IsamFile::begin() {
    if (!db_)
        return fail(FileNotOpen);
    if (txDepth_++ > 0)
        return fail(Ok);
    endStream();
    int rc = exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        txDepth_ = 0;
        return fail(rc == SQLITE_BUSY ? FileLocked : FileSystemError, detail_);
    }
    return fail(Ok);
}

int IsamFile::commit() {
    if (!db_)
        return fail(FileNotOpen);
    if (txDepth_ == 0)
        return fail(Ok);
    if (--txDepth_ > 0)
        return fail(Ok);
    endStream();
    int rc = exec("COMMIT");
    if (rc != SQLITE_OK) {
        exec("ROLLBACK");
        return fail(rc == SQLITE_BUSY ? FileLocked : FileSystemError, detail_);
    }
    return fail(Ok);
}

void IsamFile::rollback() {
    if (!db_ || txDepth_ == 0)
        return;
    txDepth_ = 0;
    endStream();
    exec("ROLLBACK");
}

} // namespace tq::isam
