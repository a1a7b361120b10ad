// The journal's keyed-record layer beside raw SQLite doing the same work, the two timed in
// alternate passes in the same run (bench_pairs.h): 5,000 sent records added one transaction
// each (each commit synced) to a file that holds 1,000,000 already, 1,000,000 in one batch to an
// empty file, then a walk backwards through the report key and a walk through the records of
// each form. Every case runs on a plain file and on an
// encrypted one (argument "encrypted"), each beside raw SQLite on a plain file with the same
// indexes, WAL, synced commits and the page cache the layer keeps. Each reports the medians of
// its passes ("layer_ms", "raw_ms") and of their ratios ("layer_over_raw"; the goal is 1.20 at
// most); on an encrypted file a walk also shows its floor, raw SQLite's walk with every page it
// read decrypted once, and the reads each side made of its file ("layer_reads", "raw_reads": the
// layer reads no page more than raw SQLite, so each of those pages is decrypted once and no page
// twice). Every pass is checked: the adds by the rows each file holds afterwards and the last
// record read back, the walks by their count and by the records' order, which must be raw
// SQLite's.
#include "bench_count.h"
#include "bench_pairs.h"
#include "exchange/core/journal_records.h"
#include "platform/isam/cipher_vfs.h"
#include "platform/isam/isam_file.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tq;

namespace {

constexpr int kRecords = 1000000;
// Added one transaction each, every commit synced (on the layer as in raw SQLite with
// synchronous=FULL): fewer, as each costs a sync of the disk.
constexpr int kEachRecords = 5000;
constexpr int kForms = 50;

std::string benchFolder() {
    static std::string dir = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("tq_journal_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

ZN_EXDSent sentRecord(int i) {
    ZN_EXDSent r;
    r.ID = i;
    r.ID_List = i % kForms + 1;
    r.lCtrlSum = i * 31;
    char buf[32];
    std::snprintf(buf, sizeof buf, "04091%02d", i % 97);
    r.OKUD = buf;
    r.RNKO = "1234";
    std::snprintf(buf, sizeof buf, "2024%02d%02d", i % 12 + 1, i % 28 + 1);
    r.DTMO = buf;
    std::snprintf(buf, sizeof buf, "2024%02d%02d%06d", i % 12 + 1, i % 28 + 1, i % 1000000);
    r.DTMF = buf;
    r.szSentBy = "Оператор";
    r.szStr = "Отчет отправлен";
    return r;
}

const isam::TableDesc& sentTable() {
    return *journalFile(jfSent).table;
}

// ---- The layer --------------------------------------------------------------------------------

constexpr const char* kOwner = "owner";

const char* ownerOf(const benchmark::State& state) {
    return state.range(0) ? kOwner : "";
}

// The identifiers of the records a pass adds: 1 to 1,000,000 in one batch to an empty file, the
// next 5,000 after the highest in the file when each is added on its own.
struct AddRun {
    bool batch;
    int first;
    int count() const { return batch ? kRecords : kEachRecords; }
    int last() const { return first + count() - 1; }
};

// Adds the records to an open file through the layer, in one batch or each on its own.
bool layerAdd(isam::IsamFile& f, AddRun run) {
    if (run.batch && f.begin() != isam::Ok)
        return false;
    for (int i = run.first; i <= run.last(); ++i) {
        ZN_EXDSent r = sentRecord(i);
        if (f.add(&r) != isam::Ok)
            return false;
    }
    return !run.batch || f.commit() == isam::Ok;
}

// A new file of the records, in one batch.
bool layerFill(const std::string& path, const char* owner) {
    isam::IsamFile f(sentTable());
    return f.create(path, owner) == isam::Ok && layerAdd(f, {true, 1}) && f.close() == isam::Ok;
}

// The file the walks read: made once, before the first walk that needs it.
std::string layerWalkFile(const char* owner) {
    std::string path = benchFolder() + (*owner ? "/walk_enc.sqlite" : "/walk.sqlite");
    if (!std::filesystem::exists(path) && !layerFill(path, owner))
        return {};
    return path;
}

// The rows of a layer file opened again, and whether its last record reads back by its key as
// it was added; -1 rows when it does not open.
int64_t layerRowsBack(const std::string& path, const char* owner, int last, bool& lastWhole) {
    isam::IsamFile f(sentTable());
    lastWhole = false;
    if (f.open(path, owner) != isam::Ok)
        return -1;
    const ZN_EXDSent want = sentRecord(last);
    ZN_EXDSent r;
    r.ID = last;
    lastWhole = f.get(1, &r) == isam::Ok && r.ID_List == want.ID_List &&
                r.lCtrlSum == want.lCtrlSum && r.OKUD == want.OKUD.view() &&
                r.DTMF == want.DTMF.view() && r.szStr == want.szStr.view();
    return f.records();
}

// ---- Raw SQLite -------------------------------------------------------------------------------

const char* kColumns =
    "ID,ID_List,lCtrlSum,OKUD,RNKO,DTMO,DTMF,DTMR,DTMG,szSignBy,szTIED1,szTIED2,szKVT1_FN,"
    "szKVT2_FN,szKVT3_FN,lStatus,szSentBy,szStr,ID_GF,szDummy";

sqlite3* rawOpen(const std::string& path, bool create) {
    if (create)
        for (const char* s : {"", "-wal", "-shm"})
            std::filesystem::remove(path + s);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // As the layer: every commit synced.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // The same page cache as the layer keeps.
    sqlite3_exec(db, ("PRAGMA cache_size=-" + std::to_string(isam::kPageCacheKib)).c_str(), nullptr,
                 nullptr, nullptr);
    if (create)
        sqlite3_exec(
            db,
            "CREATE TABLE rec(r INTEGER PRIMARY KEY, ID INTEGER, ID_List INTEGER, "
            "lCtrlSum INTEGER, OKUD TEXT COLLATE NOCASE, RNKO TEXT COLLATE NOCASE, "
            "DTMO TEXT COLLATE NOCASE, DTMF TEXT COLLATE NOCASE, DTMR TEXT COLLATE NOCASE, "
            "DTMG TEXT, szSignBy TEXT, szTIED1 TEXT, szTIED2 TEXT, szKVT1_FN TEXT, "
            "szKVT2_FN TEXT, szKVT3_FN TEXT, lStatus INTEGER, szSentBy TEXT, szStr TEXT, "
            "ID_GF INTEGER, szDummy TEXT);"
            "CREATE UNIQUE INDEX k1 ON rec(ID) WHERE ID<>0;"
            "CREATE INDEX k2 ON rec(ID_List) WHERE ID_List<>0;"
            "CREATE INDEX k3 ON rec(OKUD,RNKO,DTMO,DTMF);"
            "CREATE INDEX k4 ON rec(DTMR) WHERE DTMR<>'';"
            "CREATE INDEX k5 ON rec(ID_GF) WHERE ID_GF<>0;",
            nullptr, nullptr, nullptr);
    return db;
}

// Adds the records to an open raw file, in one batch or each on its own.
bool rawAddTo(sqlite3* db, AddRun run) {
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("INSERT INTO rec(") + kColumns +
                      ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
    if (ok && run.batch)
        ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = run.first; ok && i <= run.last(); ++i) {
        ZN_EXDSent r = sentRecord(i);
        int n = 1;
        sqlite3_bind_int(st, n++, r.ID);
        sqlite3_bind_int(st, n++, r.ID_List);
        sqlite3_bind_int(st, n++, r.lCtrlSum);
        for (auto* t :
             {r.OKUD.c_str(), r.RNKO.c_str(), r.DTMO.c_str(), r.DTMF.c_str(), r.DTMR.c_str(),
              r.DTMG.c_str(), r.szSignBy.c_str(), r.szTIED1.c_str(), r.szTIED2.c_str(),
              r.szKVT1_FN.c_str(), r.szKVT2_FN.c_str(), r.szKVT3_FN.c_str()})
            sqlite3_bind_text(st, n++, t, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, n++, r.lStatus);
        sqlite3_bind_text(st, n++, r.szSentBy.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, n++, r.szStr.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, n++, r.ID_GF);
        sqlite3_bind_text(st, n++, r.szDummy.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    if (ok && run.batch)
        ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    return ok;
}

// A new raw file of the records, in one batch.
bool rawFill(const std::string& path) {
    sqlite3* db = rawOpen(path, true);
    const bool ok = rawAddTo(db, {true, 1});
    return sqlite3_close(db) == SQLITE_OK && ok;
}

// The rows of the raw file's table, by SQLite itself; -1 when it cannot be read.
int64_t rawRows(const std::string& path) {
    sqlite3* db = nullptr;
    int64_t rows = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM rec", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

std::string rawWalkFile() {
    std::string path = benchFolder() + "/raw_walk.sqlite";
    if (!std::filesystem::exists(path) && !rawFill(path))
        return {};
    return path;
}

// Reads every column of each row into a record, as the layer does.
void readRaw(sqlite3_stmt* st, ZN_EXDSent& r) {
    r.ID = sqlite3_column_int(st, 0);
    r.ID_List = sqlite3_column_int(st, 1);
    r.lCtrlSum = sqlite3_column_int(st, 2);
    r.OKUD = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    r.RNKO = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
    r.DTMO = reinterpret_cast<const char*>(sqlite3_column_text(st, 5));
    r.DTMF = reinterpret_cast<const char*>(sqlite3_column_text(st, 6));
    r.DTMR = reinterpret_cast<const char*>(sqlite3_column_text(st, 7));
    r.DTMG = reinterpret_cast<const char*>(sqlite3_column_text(st, 8));
    r.szSignBy = reinterpret_cast<const char*>(sqlite3_column_text(st, 9));
    r.szTIED1 = reinterpret_cast<const char*>(sqlite3_column_text(st, 10));
    r.szTIED2 = reinterpret_cast<const char*>(sqlite3_column_text(st, 11));
    r.szKVT1_FN = reinterpret_cast<const char*>(sqlite3_column_text(st, 12));
    r.szKVT2_FN = reinterpret_cast<const char*>(sqlite3_column_text(st, 13));
    r.szKVT3_FN = reinterpret_cast<const char*>(sqlite3_column_text(st, 14));
    r.lStatus = sqlite3_column_int(st, 15);
    r.szSentBy = reinterpret_cast<const char*>(sqlite3_column_text(st, 16));
    r.szStr = reinterpret_cast<const char*>(sqlite3_column_text(st, 17));
    r.ID_GF = sqlite3_column_int(st, 18);
    r.szDummy = reinterpret_cast<const char*>(sqlite3_column_text(st, 19));
}

// ---- The pairs --------------------------------------------------------------------------------

// An order-dependent digest of the identifiers a walk read: equal for two walks that read the
// same records in the same order.
struct WalkDigest {
    int64_t n = 0;
    uint64_t h = 0;
    void add(int32_t id) {
        ++n;
        h = h * 1099511628211ull + static_cast<uint32_t>(id);
    }
};

// A copy of `from` at `to`, on the disk before it returns: no write of it is left for the synced
// commits of a pass to wait on.
bool copySynced(const std::string& from, const std::string& to) {
    std::error_code ec;
    for (const char* s : {"", "-wal", "-shm"})
        std::filesystem::remove(to + s, ec);
    if (from.empty() || !std::filesystem::copy_file(
                            from, to, std::filesystem::copy_options::overwrite_existing, ec))
        return false;
    const int fd = ::open(to.c_str(), O_RDWR | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// The records added through the layer and by raw SQLite, every commit synced on both. In one
// batch each pass adds 1,000,000 records to a file made empty before it (outside the time); one
// by one, both files start as copies of the walks' files of 1,000,000 records, and each pass adds
// the 5,000 records that follow the ones its side's last pass added.
void addsBesideRaw(benchmark::State& state, bool batch) {
    const char* owner = ownerOf(state);
    const std::string layerPath = benchFolder() + (batch ? "/layer_batch" : "/layer_each") +
                                  (*owner ? "_enc.sqlite" : ".sqlite");
    const std::string rawPath = benchFolder() + (batch ? "/raw_batch.sqlite" : "/raw_each.sqlite");
    bool ok = batch ||
              (copySynced(layerWalkFile(owner), layerPath) && copySynced(rawWalkFile(), rawPath));
    // The first identifier each side's next pass adds.
    int layerNext = batch ? 1 : kRecords + 1, rawNext = layerNext;
    tqbench::alternatePassesEachFrom(
        state,
        [&] {
            if (!batch)
                return;
            isam::IsamFile f(sentTable());
            ok = ok && f.create(layerPath, owner) == isam::Ok && f.close() == isam::Ok;
        },
        "layer",
        [&] {
            isam::IsamFile f(sentTable());
            const AddRun run{batch, batch ? 1 : layerNext};
            ok = ok && f.open(layerPath, owner) == isam::Ok && layerAdd(f, run) &&
                 f.close() == isam::Ok;
            layerNext = run.last() + 1;
        },
        [&] {
            if (batch)
                ok = ok && sqlite3_close(rawOpen(rawPath, true)) == SQLITE_OK;
        },
        "raw",
        [&] {
            const AddRun run{batch, batch ? 1 : rawNext};
            sqlite3* db = rawOpen(rawPath, false);
            ok = ok && rawAddTo(db, run);
            ok = sqlite3_close(db) == SQLITE_OK && ok;
            rawNext = run.last() + 1;
        },
        "layer_over_raw");
    if (!ok) {
        state.SkipWithError("an add failed");
        return;
    }
    // Each file opened again holds every row it was given and every row its passes added, the
    // last one whole.
    const int last = layerNext - 1;
    bool lastWhole = false;
    const int64_t rows = layerRowsBack(layerPath, owner, last, lastWhole);
    if (!tqbench::countIs(state, "rows", static_cast<std::size_t>(rows), last) ||
        !tqbench::countIs(state, "raw_rows", static_cast<std::size_t>(rawRows(rawPath)),
                          rawNext - 1))
        return;
    if (!lastWhole) {
        state.SkipWithError("the last record added does not read back as it was added");
        return;
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(batch ? kRecords : kEachRecords));
}

void BM_AddEach(benchmark::State& s) {
    addsBesideRaw(s, false);
}
void BM_AddBatch(benchmark::State& s) {
    addsBesideRaw(s, true);
}

// The time to decrypt `pages` pages of an encrypted file, one after another in one buffer as
// the file layer decrypts each page it reads: the least any encrypted walk adds to raw
// SQLite's, when it reads those pages. The fastest of three tries.
double decryptMs(int64_t pages) {
    unsigned char key[64], tweak[16] = {};
    for (int i = 0; i < 64; ++i)
        key[i] = static_cast<unsigned char>(i * 37 + 11);
    std::vector<unsigned char> page(isam::kCipherPageSize, 0x5a);
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(c, EVP_aes_256_xts(), nullptr, key, nullptr);
    double best = -1;
    for (int round = 0; round < 3; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int64_t n = 0; n < pages; ++n) {
            std::memcpy(tweak, &n, sizeof n);
            int outl = 0;
            if (EVP_CipherInit_ex(c, nullptr, nullptr, nullptr, tweak, 0) != 1 ||
                EVP_CipherUpdate(c, page.data(), &outl, page.data(),
                                 static_cast<int>(page.size())) != 1)
                break;
        }
        benchmark::DoNotOptimize(page.data());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        best = best < 0 ? ms : std::min(best, ms);
    }
    EVP_CIPHER_CTX_free(c);
    return best;
}

// The read calls this process made so far, by the kernel's count; -1 when it does not say.
int64_t readCalls() {
    std::ifstream io("/proc/self/io");
    std::string name;
    int64_t value = 0;
    while (io >> name >> value)
        if (name == "syscr:")
            return value;
    return -1;
}

// A walk of the layer beside the same walk by raw SQLite, each over its file of the records,
// opened once: `ours(digest)` and `raw(digest)` each walk once. On an encrypted file the floor
// of the walk is shown too: raw SQLite's walk and the decryption of every page it read from
// the file ("pages_read", the misses of its page cache, which the layer's cache of the same
// size has as well), "floor_over_raw" and "layer_over_floor" the medians of the pairs of passes
// (each pass of raw SQLite with the decryption its floor adds, beside the pass of the layer next
// to it, as "layer_over_raw" is, so that a change of the machine's load between pairs does not
// move them); "layer_reads" and "raw_reads" are the read calls of the last pass of each side
// (one a page missed).
template <class Ours, class Raw>
void walkBesideRaw(benchmark::State& state, sqlite3* rawDb, Ours&& ours, Raw&& raw) {
    // What the last pass of each side read, and the fewest records any pass of it read.
    WalkDigest o, p;
    int64_t oFewest = kRecords, pFewest = kRecords;
    int pagesRead = 0;
    int64_t layerReads = 0, rawReads = 0;
    // The time of each pass of each side, in the order they ran.
    std::vector<double> layerMs, rawMs;
    const auto msSince = [](std::chrono::steady_clock::time_point t0) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
            .count();
    };
    tqbench::alternatePasses(
        state, "layer",
        [&] {
            o = {};
            layerReads = readCalls();
            const auto t0 = std::chrono::steady_clock::now();
            ours(o);
            layerMs.push_back(msSince(t0));
            layerReads = readCalls() - layerReads;
            oFewest = std::min(oFewest, o.n);
        },
        "raw",
        [&] {
            int highest = 0;
            sqlite3_db_status(rawDb, SQLITE_DBSTATUS_CACHE_MISS, &pagesRead, &highest, 1);
            p = {};
            rawReads = readCalls();
            const auto t0 = std::chrono::steady_clock::now();
            raw(p);
            rawMs.push_back(msSince(t0));
            rawReads = readCalls() - rawReads;
            sqlite3_db_status(rawDb, SQLITE_DBSTATUS_CACHE_MISS, &pagesRead, &highest, 1);
            pFewest = std::min(pFewest, p.n);
        },
        "layer_over_raw");
    if (!tqbench::countIs(state, "records", static_cast<std::size_t>(std::min(o.n, oFewest)),
                          kRecords) ||
        !tqbench::countIs(state, "raw_records", static_cast<std::size_t>(std::min(p.n, pFewest)),
                          kRecords))
        return;
    if (o.h != p.h) {
        state.SkipWithError("the layer read the records in another order than raw SQLite");
        return;
    }
    if (state.range(0)) {
        const double decrypt = decryptMs(pagesRead);
        std::vector<double> floorOverRaw, layerOverFloor;
        for (std::size_t i = 0; i < layerMs.size() && i < rawMs.size(); ++i) {
            floorOverRaw.push_back((rawMs[i] + decrypt) / rawMs[i]);
            layerOverFloor.push_back(layerMs[i] / (rawMs[i] + decrypt));
        }
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[v.size() / 2];
        };
        state.counters["decrypt_ms"] = decrypt;
        state.counters["pages_read"] = pagesRead;
        state.counters["layer_reads"] = static_cast<double>(layerReads);
        state.counters["raw_reads"] = static_cast<double>(rawReads);
        state.counters["floor_over_raw"] = median(floorOverRaw);
        state.counters["layer_over_floor"] = median(layerOverFloor);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// The raw file of the walks, opened with the layer's settings, and one prepared statement.
struct RawWalk {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    RawWalk(const std::string& path, const std::string& sql) {
        if (path.empty())
            return;
        db = rawOpen(path, false);
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            st = nullptr;
    }
    ~RawWalk() {
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
};

// The layer's walk file opened in `f` beside raw SQLite's statement; false (the benchmark
// skipped) when either is not open.
bool openedWalks(benchmark::State& state, isam::IsamFile& f, const RawWalk& raw) {
    const char* owner = ownerOf(state);
    const std::string path = layerWalkFile(owner);
    if (path.empty() || f.open(path, owner) != isam::Ok || !raw.st) {
        state.SkipWithError("open");
        return false;
    }
    return true;
}

void BM_WalkReportsBackwards(benchmark::State& state) {
    isam::IsamFile f(sentTable());
    RawWalk raw(rawWalkFile(), std::string("SELECT ") + kColumns +
                                   " FROM rec ORDER BY OKUD DESC,RNKO DESC,DTMO DESC,DTMF DESC,"
                                   "r DESC");
    if (!openedWalks(state, f, raw))
        return;
    walkBesideRaw(
        state, raw.db,
        [&](WalkDigest& d) {
            ZN_EXDSent r;
            f.setEnd(3);
            while (f.previous(&r) == isam::Ok)
                d.add(r.ID);
        },
        [&](WalkDigest& d) {
            ZN_EXDSent r;
            while (sqlite3_step(raw.st) == SQLITE_ROW) {
                readRaw(raw.st, r);
                d.add(r.ID);
            }
            sqlite3_reset(raw.st);
        });
}

void BM_WalkPerForm(benchmark::State& state) {
    isam::IsamFile f(sentTable());
    RawWalk raw(rawWalkFile(), std::string("SELECT ") + kColumns +
                                   " FROM rec WHERE ID_List<>0 AND ID_List>=? ORDER BY ID_List,r");
    if (!openedWalks(state, f, raw))
        return;
    walkBesideRaw(
        state, raw.db,
        [&](WalkDigest& d) {
            for (int form = 1; form <= kForms; ++form) {
                ZN_EXDSent r;
                r.ID_List = form;
                f.set(2, &r);
                while (f.next(&r) == isam::Ok && r.ID_List == form)
                    d.add(r.ID);
            }
        },
        [&](WalkDigest& d) {
            ZN_EXDSent r;
            for (int form = 1; form <= kForms; ++form) {
                sqlite3_bind_int(raw.st, 1, form);
                while (sqlite3_step(raw.st) == SQLITE_ROW) {
                    readRaw(raw.st, r);
                    if (r.ID_List != form)
                        break;
                    d.add(r.ID);
                }
                sqlite3_reset(raw.st);
            }
        });
}

} // namespace

// Argument "encrypted": 0 the plain file, 1 the encrypted one. Pairs of passes, every other one
// with raw SQLite first; an odd number of them, so that the medians are passes' own figures.
BENCHMARK(BM_AddEach)
    ->ArgName("encrypted")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddBatch)
    ->ArgName("encrypted")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkReportsBackwards)
    ->ArgName("encrypted")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkPerForm)
    ->ArgName("encrypted")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(benchFolder());
    return 0;
}
