// The journal's keyed-record layer beside raw SQLite doing the same work in the same run:
// 100,000 sent records added one transaction each and in one batch, then a walk backwards
// through the report key and a walk through the records of each form.
#include "exchange/core/journal_records.h"
#include "platform/isam/isam_file.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace tq;

namespace {

constexpr int kRecords = 100000;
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

void layerAdd(benchmark::State& state, bool batch, const char* owner) {
    for (auto _ : state) {
        std::string path = benchFolder() + (batch ? "/layer_batch" : "/layer_each") +
                           (*owner ? "_enc.sqlite" : ".sqlite");
        isam::IsamFile f(sentTable());
        if (f.create(path, owner) != isam::Ok) {
            state.SkipWithError("create");
            return;
        }
        if (batch)
            f.begin();
        for (int i = 1; i <= kRecords; ++i) {
            ZN_EXDSent r = sentRecord(i);
            f.add(&r);
        }
        if (batch)
            f.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Layer_AddEach(benchmark::State& s) {
    layerAdd(s, false, "");
}
void BM_Layer_AddEach_Encrypted(benchmark::State& s) {
    layerAdd(s, false, "owner");
}
void BM_Layer_AddBatch(benchmark::State& s) {
    layerAdd(s, true, "");
}
void BM_Layer_AddBatch_Encrypted(benchmark::State& s) {
    layerAdd(s, true, "owner");
}

void BM_Layer_WalkReportsBackwards(benchmark::State& state) {
    isam::IsamFile f(sentTable());
    if (f.open(benchFolder() + "/layer_batch.sqlite") != isam::Ok) {
        state.SkipWithError("open");
        return;
    }
    for (auto _ : state) {
        ZN_EXDSent r;
        int n = 0;
        f.setEnd(3);
        while (f.previous(&r) == isam::Ok)
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Layer_WalkPerForm(benchmark::State& state) {
    isam::IsamFile f(sentTable());
    if (f.open(benchFolder() + "/layer_batch.sqlite") != isam::Ok) {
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
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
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
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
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

void rawAdd(benchmark::State& state, bool batch) {
    for (auto _ : state) {
        sqlite3* db =
            rawOpen(benchFolder() + (batch ? "/raw_batch.sqlite" : "/raw_each.sqlite"), true);
        sqlite3_stmt* st = nullptr;
        std::string sql = std::string("INSERT INTO rec(") + kColumns +
                          ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        if (batch)
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kRecords; ++i) {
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
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        if (batch)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Raw_AddEach(benchmark::State& s) {
    rawAdd(s, false);
}
void BM_Raw_AddBatch(benchmark::State& s) {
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

void BM_Raw_WalkReportsBackwards(benchmark::State& state) {
    sqlite3* db = rawOpen(benchFolder() + "/raw_batch.sqlite", false);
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
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Raw_WalkPerForm(benchmark::State& state) {
    sqlite3* db = rawOpen(benchFolder() + "/raw_batch.sqlite", false);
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
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

} // namespace

BENCHMARK(BM_Raw_AddEach)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layer_AddEach)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layer_AddEach_Encrypted)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_AddBatch)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layer_AddBatch)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layer_AddBatch_Encrypted)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_WalkReportsBackwards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layer_WalkReportsBackwards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_WalkPerForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layer_WalkPerForm)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(benchFolder());
    return 0;
}
