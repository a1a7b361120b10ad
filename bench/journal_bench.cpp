// The journal's keyed-record layer beside raw SQLite doing the same work in the same run:
// The journal's keyed-record layer beside raw SQLite doing the same work in the same run:
// 5,000 sent records added one transaction each (each commit synced), 1,000,000 in one batch,
// then a walk backwards through the report key and a walk through the records of each form.
// Every case runs on a plain file and on an encrypted one beside raw SQLite (same indexes, WAL,
// synced commits and the page cache the layer keeps); at the end the ratios of the medians (or
// of the single runs) to raw SQLite are printed.
#include "bench_count.h"
#include "exchange/core/journal_records.h"
#include "platform/isam/isam_file.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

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

// Fills a file through the layer in one batch.
bool layerFill(isam::IsamFile& f, const std::string& path, const char* owner, bool batch) {
    if (f.create(path, owner) != isam::Ok)
        return false;
    if (batch && f.begin() != isam::Ok)
        return false;
    for (int i = 1; i <= (batch ? kRecords : kEachRecords); ++i) {
        ZN_EXDSent r = sentRecord(i);
        if (f.add(&r) != isam::Ok)
            return false;
    }
    return !batch || f.commit() == isam::Ok;
}

void layerAdd(benchmark::State& state, bool batch, const char* owner) {
    const std::string path = benchFolder() + (batch ? "/layer_batch" : "/layer_each") +
                             (*owner ? "_enc.sqlite" : ".sqlite");
    for (auto _ : state) {
        isam::IsamFile f(sentTable());
        if (!layerFill(f, path, owner, batch)) {
            state.SkipWithError("add");
            return;
        }
    }
    // The file opened again holds every row added.
    const std::size_t added = batch ? kRecords : kEachRecords;
    isam::IsamFile back(sentTable());
    const int64_t rows = back.open(path, owner) == isam::Ok ? back.records() : -1;
    if (tqbench::countIs(state, "rows", static_cast<std::size_t>(rows), added))
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(added));
}

// The file the walks read: made once, before the first walk that needs it.
std::string layerWalkFile(const char* owner) {
    std::string path = benchFolder() + (*owner ? "/walk_enc.sqlite" : "/walk.sqlite");
    if (!std::filesystem::exists(path)) {
        isam::IsamFile f(sentTable());
        if (!layerFill(f, path, owner, true))
            return {};
    }
    return path;
}

void BM_AddEach_Layer(benchmark::State& s) {
    layerAdd(s, false, "");
}
void BM_AddEach_LayerEncrypted(benchmark::State& s) {
    layerAdd(s, false, kOwner);
}
void BM_AddBatch_Layer(benchmark::State& s) {
    layerAdd(s, true, "");
}
void BM_AddBatch_LayerEncrypted(benchmark::State& s) {
    layerAdd(s, true, kOwner);
}

void layerWalkReports(benchmark::State& state, const char* owner) {
    isam::IsamFile f(sentTable());
    std::string path = layerWalkFile(owner);
    if (path.empty() || f.open(path, owner) != isam::Ok) {
        state.SkipWithError("open");
        return;
    }
    for (auto _ : state) {
        ZN_EXDSent r;
        int n = 0;
        f.setEnd(3);
        while (f.previous(&r) == isam::Ok)
            ++n;
        if (n != kRecords)
            state.SkipWithError("walk");
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void layerWalkPerForm(benchmark::State& state, const char* owner) {
    isam::IsamFile f(sentTable());
    std::string path = layerWalkFile(owner);
    if (path.empty() || f.open(path, owner) != isam::Ok) {
        state.SkipWithError("open");
        return;
    }
    for (auto _ : state) {
        int n = 0;
        for (int form = 1; form <= kForms; ++form) {
            ZN_EXDSent r;
            r.ID_List = form;
            f.set(2, &r);
            while (f.next(&r) == isam::Ok && r.ID_List == form)
                ++n;
        }
        if (n != kRecords)
            state.SkipWithError("walk");
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_WalkReportsBackwards_Layer(benchmark::State& s) {
    layerWalkReports(s, "");
}
void BM_WalkReportsBackwards_LayerEncrypted(benchmark::State& s) {
    layerWalkReports(s, kOwner);
}
void BM_WalkPerForm_Layer(benchmark::State& s) {
    layerWalkPerForm(s, "");
}
void BM_WalkPerForm_LayerEncrypted(benchmark::State& s) {
    layerWalkPerForm(s, kOwner);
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
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr,
                 nullptr);
    // The same page cache as the layer keeps.
    sqlite3_exec(db, ("PRAGMA cache_size=-" + std::to_string(isam::kPageCacheKib)).c_str(),
                 nullptr, nullptr, nullptr);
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

bool rawFill(const std::string& path, bool batch) {
    sqlite3* db = rawOpen(path, true);
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("INSERT INTO rec(") + kColumns +
                      ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
    if (ok && batch)
        ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 1; ok && i <= (batch ? kRecords : kEachRecords); ++i) {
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
    if (ok && batch)
        ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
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

void rawAdd(benchmark::State& state, bool batch) {
    const std::string path = benchFolder() + (batch ? "/raw_batch.sqlite" : "/raw_each.sqlite");
    for (auto _ : state) {
        if (!rawFill(path, batch)) {
            state.SkipWithError("add");
            return;
        }
    }
    const std::size_t added = batch ? kRecords : kEachRecords;
    if (tqbench::countIs(state, "rows", static_cast<std::size_t>(rawRows(path)), added))
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(added));
}

std::string rawWalkFile() {
    std::string path = benchFolder() + "/raw_walk.sqlite";
    if (!std::filesystem::exists(path) && !rawFill(path, true))
        return {};
    return path;
}

void BM_AddEach_Raw(benchmark::State& s) {
    rawAdd(s, false);
}
void BM_AddBatch_Raw(benchmark::State& s) {
    rawAdd(s, true);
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

void rawWalkReports(benchmark::State& state) {
    std::string path = rawWalkFile();
    if (path.empty()) {
        state.SkipWithError("fill");
        return;
    }
    sqlite3* db = rawOpen(path, false);
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("SELECT ") + kColumns +
                      " FROM rec ORDER BY OKUD DESC,RNKO DESC,DTMO DESC,DTMF DESC,r DESC";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        int n = 0;
        ZN_EXDSent r;
        while (sqlite3_step(st) == SQLITE_ROW) {
            readRaw(st, r);
            ++n;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(n);
        if (n != kRecords) {
            state.SkipWithError("walk");
            break;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void rawWalkPerForm(benchmark::State& state) {
    std::string path = rawWalkFile();
    if (path.empty()) {
        state.SkipWithError("fill");
        return;
    }
    sqlite3* db = rawOpen(path, false);
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("SELECT ") + kColumns +
                      " FROM rec WHERE ID_List<>0 AND ID_List>=? ORDER BY ID_List,r";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        int n = 0;
        ZN_EXDSent r;
        for (int form = 1; form <= kForms; ++form) {
            sqlite3_bind_int(st, 1, form);
            while (sqlite3_step(st) == SQLITE_ROW) {
                readRaw(st, r);
                if (r.ID_List != form)
                    break;
                ++n;
            }
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(n);
        if (n != kRecords) {
            state.SkipWithError("walk");
            break;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_WalkReportsBackwards_Raw(benchmark::State& s) {
    rawWalkReports(s);
}
void BM_WalkPerForm_Raw(benchmark::State& s) {
    rawWalkPerForm(s);
}

// Prints, after the usual table, each case of the layer as a ratio to raw SQLite, in real and
// in CPU time (on a loaded machine the CPU time is the steadier one): medians when the run has
// repetitions, the single runs otherwise.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median)
                continue;
            std::string name = r.run_name.function_name; // BM_<case>_<who>
            auto cut = name.rfind('_');
            std::string kase = name.substr(3, cut - 3), who = name.substr(cut + 1);
            Time& t = times_[kase][who];
            if (median || !t.median) {
                t.real = r.GetAdjustedRealTime();
                t.cpu = r.GetAdjustedCPUTime();
                t.median = median;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatio to raw SQLite, real time / CPU time (goal <= 1.20x):\n");
        for (auto& [kase, who] : times_) {
            if (!who.count("Raw"))
                continue;
            std::printf("  %-20s raw %8.0f/%8.0f ms", kase.c_str(), who["Raw"].real,
                        who["Raw"].cpu);
            for (const char* w : {"Layer", "LayerEncrypted"})
                if (who.count(w))
                    std::printf("  %s %8.0f/%8.0f ms %4.2fx/%4.2fx", w, who[w].real, who[w].cpu,
                                who[w].real / who["Raw"].real, who[w].cpu / who["Raw"].cpu);
            std::printf("\n");
        }
    }

private:
    struct Time {
        double real = 0, cpu = 0;
        bool median = false;
    };
    std::map<std::string, std::map<std::string, Time>> times_;
};

} // namespace

BENCHMARK(BM_AddEach_Raw)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddEach_Layer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddEach_LayerEncrypted)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddBatch_Raw)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddBatch_Layer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddBatch_LayerEncrypted)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkReportsBackwards_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkReportsBackwards_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkReportsBackwards_LayerEncrypted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkPerForm_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkPerForm_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkPerForm_LayerEncrypted)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(benchFolder());
    return 0;
}
