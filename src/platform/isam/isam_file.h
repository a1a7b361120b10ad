// IsamFile: one keyed data file, the way the runtime's ISAM driver offered it, stored as one
// SQLite database (WAL mode) per file.
//
// The caller's record (a struct with a TQ_RECORD descriptor) is the record buffer: reads fill
// it, writes take it. Keys are indexes over fields of the record; text components compare
// without regard to case (CP1251, Russian letters included, trailing blanks not counting);
// a record whose key components are all zero or blank stays out of that key; records with
// equal values of a key that allows duplicates follow in the order they were added.
//
// Sequential reading: set() positions a key at a value (or at its start or end), next()
// reads forward and previous() backward from there. After set(key, values) next() gives the
// first record at or after the values and previous() the last one at or before them.
//
// Every write is a transaction of its own unless the caller holds one open (begin/commit):
// a crash at any moment leaves each record whole or absent. Results are the runtime's error
// codes (isam_errors.h); the last one is kept with its text for messages.
//
// Not thread-safe: the owner serialises the use of one handle (the journal's lock).
#pragma once

#include "platform/isam/isam_errors.h"
#include "platform/isam/table_desc.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tq::isam {

// The page cache of every open file, in KiB (SQLite's own default is 2 MB).
inline constexpr int kPageCacheKib = 16384;

class IsamFile {
public:
    explicit IsamFile(const TableDesc& table);
    ~IsamFile();
    IsamFile(const IsamFile&) = delete;
    IsamFile& operator=(const IsamFile&) = delete;

    const TableDesc& table() const { return table_; }

    // Opens an existing file (a program path). `owner` non-empty: the file is encrypted with
    // a key made from it. Results: 0, 2 (no such file), 3 (no such folder), 36 (not a data
    // file, or another owner password), 47 (stored in another layout), 52 (this handle is
    // open already), 90 (other failures).
    int open(std::string_view path, std::string_view owner = {});
    // Creates a new empty file in the current layout and opens it; an existing file is
    // replaced. Results as open(), 3 when the folder is missing. The file is made whole under
    // a hidden temporary name beside it and put in place in one step, so the name never
    // stands for a file without its tables; temporaries a killed creation left are removed.
    // When another process puts the file in place first, that file is the one opened.
    int create(std::string_view path, std::string_view owner = {});
    // After open() failed with 36: the file opened with its key but holds no table at all,
    // as a creation killed half-way left it (so it holds nothing and may be made again).
    bool unfinished() const { return unfinished_; }
    // Ok, or FileSystemError when the log could not be moved into the file and synced (the
    // commits stay in the log; the next open replays them).
    int close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // ---- Positioning and reading ----------------------------------------------------------
    // key 0 is file order (the order records were added).
    int set(int key, const void* values); // at the key values of `values`
    int setStart(int key);
    int setEnd(int key);
    // How a walk over a set of fields reads the memos: not at all (they come back empty),
    // copied (memo() gives them), or in place (memoView() gives them where the database holds
    // them, valid until the next read, release or other use of the file; memo() is empty).
    enum class MemoRead { None, Copied, InPlace };
    // A walk that reads only some fields: the number of the set of the fields with those
    // labels (the walk's key fields are read besides), with the memos or without; 0 (every
    // field and memo) when a label names no field. The number holds while the file is open.
    int columns(std::span<const std::string_view> labels, bool memos) {
        return columns(labels, memos ? MemoRead::Copied : MemoRead::None);
    }
    int columns(std::span<const std::string_view> labels, MemoRead memos);
    // set() with a walk that fills only the fields of set `columns` (the record's others keep
    // what they held; the memos are empty when the set has none). A record read so is not
    // whole: put() refuses it with 33.
    int set(int key, const void* values, int columns);
    int next(void* rec);
    int previous(void* rec);
    // The first record whose key components equal those of `rec` (texts without regard to
    // case); positions the key on it. 35 when there is none.
    int get(int key, void* rec);
    int64_t records();
    // Ends an open walk (and the read it holds on the file); the next read starts afresh
    // from the current position.
    void release();

    // ---- Writing ---------------------------------------------------------------------------
    // Adds the record with its keys (and the memos set with setMemo). 40 when a unique key
    // refuses it.
    int add(const void* rec);
    // Writes the record back over the one last read (or added).
    int put(const void* rec);
    // Deletes the record last read.
    int remove();
    // Highest value the identifier field ever had in this file (deleted records included; 0
    // at least).
    int32_t highWater();
    // Raises the stored mark to at least `mark`: a copy of another file keeps that file's mark,
    // so identifiers of its deleted records are not handed out again.
    int raiseHighWater(int32_t mark);

    // ---- Memos of the current record (filled by reads, written by add and put) ---------------
    const std::string& memo(int index = 0) const;
    // The memo of the record last read, in place when its walk reads memos so, else memo().
    std::string_view memoView(int index = 0) const;
    void setMemo(int index, std::string text);
    void setMemo(std::string text) { setMemo(0, std::move(text)); }

    // ---- Transactions ----------------------------------------------------------------------
    // Several writes as one: either all are in the file after commit() or none.
    int begin();
    int commit();
    void rollback();
    bool inTransaction() const { return txDepth_ > 0; }

    // ---- Errors ----------------------------------------------------------------------------
    int errorCode() const { return error_; }
    std::string errorText() const;
    // The database engine's own text of the last failure, when it gave one.
    const std::string& detail() const { return detail_; }

    // The layout name a file was created with, without opening it as a data file ("" when
    // the file is not one of ours).
    static std::string storedLayout(std::string_view path, std::string_view owner = {});

private:
    struct Col;
    struct KeyPlan;
    struct ColumnSet;
    enum class Pos { None, Start, End, AtValues, AtRecord };

    int fail(int code, std::string detail = {});
    int openDb(const std::string& posix, std::string_view owner, bool create);
    int build(const std::string& temp, std::string_view owner);
    bool schemaIsEmpty();
    int prepare(const std::string& sql, sqlite3_stmt*& out);
    void bindKey(sqlite3_stmt* st, int& n, const KeyPlan& k, const void* rec) const;
    void bindRecord(sqlite3_stmt* st, const void* rec);
    void readRow(sqlite3_stmt* st, void* rec);
    void readRow(sqlite3_stmt* st, void* rec, const ColumnSet& set);
    int step(bool forward, void* rec);
    std::string selectHead(const KeyPlan& k) const;
    std::string selectHead(const KeyPlan& k, const ColumnSet& set) const;
    std::string hiwaterTriggers() const;
    void upgradeHiwater();
    int exec(const char* sql);
    void endStream();
    int writeDone(int rc);

    const TableDesc& table_;
    std::vector<Col> cols_;
    std::vector<KeyPlan> keys_; // [0] is file order
    std::vector<ColumnSet> sets_; // the sets of columns() (number n is sets_[n - 1])
    std::vector<std::string> memos_;
    std::vector<std::string_view> memoViews_; // read in place (while viewsLive_)
    bool viewsLive_ = false;
    std::string path_;
    sqlite3* db_ = nullptr;
    int error_ = 0;
    std::string detail_;
    int txDepth_ = 0;
    bool unfinished_ = false;

    // Position
    Pos pos_ = Pos::None;
    int key_ = 0;
    std::vector<char> posRec_; // values of the key (a record image)
    int64_t posRow_ = 0;
    int64_t current_ = 0; // rowid of the record last read or added, 0 when none
    int set_ = 0;         // the set of columns the walk reads (0: all)
    bool partial_ = false; // the record last read was read in part

    // Open forward/backward walk that later next()/previous() calls continue.
    sqlite3_stmt* stream_ = nullptr;
    bool streamForward_ = true;
    int streamKey_ = -1;

    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* hiwater_ = nullptr;
    std::vector<sqlite3_stmt*> stmts_; // every prepared statement, finalised on close
};

} // namespace tq::isam
