// Workbook export of a 100,000-row queue (two sheets of 50,000 rows: a BIFF8 sheet holds
// 65,536 rows), and the read of one such sheet back into a queue.
#include "bench_count.h"
#include "formats/xls/cxls.h"
#include "formats/xls/xlrun.h"

#include "platform/clock.h"
#include "platform/record.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench {

struct Sent {
    int32_t ID = 0;
    int32_t DATE = 0;
    int32_t TIME = 0;
    tq::string<60> NAME;
    tq::cstring<80> FILE;
    tq::decimal<15, 2> SUM;
    int16_t STATUS = 0;
};
TQ_RECORD(Sent, TQ_FIELD(ID), TQ_FIELD(DATE).asKind(tq::Kind::Date),
          TQ_FIELD(TIME).asKind(tq::Kind::Time), TQ_FIELD(NAME), TQ_FIELD(FILE), TQ_FIELD(SUM),
          TQ_FIELD(STATUS))

} // namespace bench

namespace {

tq::Queue<bench::Sent> makeQueue(int n, int from) {
    tq::Queue<bench::Sent> q;
    for (int i = 0; i < n; ++i) {
        bench::Sent s;
        s.ID = from + i;
        s.DATE = tq::dateFromYmd(2024, 1 + i % 12, 1 + i % 28);
        s.TIME = tq::clockFromHms(i % 24, i % 60, i % 60);
        s.NAME = "Отчёт по форме 0409" + std::to_string(100 + i % 900) + " за период";
        s.FILE = "C:\\EXD\\out\\AFN_" + std::to_string(4525000 + i) + "_MIFNS00_20240101.arj";
        s.SUM.v = 1234567 + i * 37;
        s.STATUS = static_cast<int16_t>(i % 5);
        q.add(s);
    }
    return q;
}

std::string tempName(const char* base) {
    return (std::filesystem::temp_directory_path() / (std::string(base) + std::to_string(getpid()) + ".xls"))
        .string();
}

// The rows of the first two sheets and the first column's value in the last row of each, as
// python's xlrd reads the workbook; empty when it cannot.
std::string xlrdSheetShape(const std::string& fn) {
    const std::string cmd =
        "/usr/bin/python3 -c 'import sys, xlrd\n"
        "b = xlrd.open_workbook(sys.argv[1])\n"
        "s = [b.sheet_by_index(i) for i in (0, 1)]\n"
        "print(s[0].nrows, s[1].nrows, int(s[0].cell_value(s[0].nrows - 1, 0)),"
        " int(s[1].cell_value(s[1].nrows - 1, 0)))' '" +
        fn + "' 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    return out;
}

void BM_ExportQueue100k(benchmark::State& state) {
    auto a = makeQueue(50000, 1), b = makeQueue(50000, 50001);
    tq::XlsQueue<bench::Sent> va(a), vb(b);
    std::string fn = tempName("tq_xls_bench_");
    tq::cXLS x;
    for (auto _ : state) {
        tq::XlsBookDesc book;
        book.FN = fn;
        tq::XlsSheetDesc s[2];
        s[0].PSZSHEETNAME = "Отправленные 1";
        s[0].PQQUEUE = &va;
        s[0].FLAG = 1;
        s[1].PSZSHEETNAME = "Отправленные 2";
        s[1].PQQUEUE = &vb;
        s[1].FLAG = 1;
        if (tq::xlRun::iWriteQueues(&x, &book, 2, s) != 0) {
            state.SkipWithError("export failed");
            break;
        }
    }
    if (!state.error_occurred()) {
        // The workbook read back by python's xlrd: both sheets with their title, blank row,
        // column heads and every row, the last ID in its place.
        const std::string got = xlrdSheetShape(fn);
        if (got != "50003 50003 50000 100000\n") {
            state.SkipWithError(("xlrd reads the workbook as '" + got + "'").c_str());
        } else {
            state.SetItemsProcessed(state.iterations() * 100000);
            state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(fn)) / 1e6;
        }
    }
    std::filesystem::remove(fn);
}
BENCHMARK(BM_ExportQueue100k)->Unit(benchmark::kMillisecond);

void BM_ReadSheet50k(benchmark::State& state) {
    auto a = makeQueue(50000, 1);
    tq::XlsQueue<bench::Sent> va(a);
    std::string fn = tempName("tq_xls_bench_read_");
    tq::cXLS x;
    char name[255];
    tq::copyCut(name, sizeof name, fn);
    if (tq::xlRun::iWriteFromQueue(&x, name, sizeof name, va, 2, nullptr, "", 0, "Лист") != 0) {
        state.SkipWithError("the sheet was not written");
        return;
    }
    // The export puts its title, a blank row and the column heads above the rows, and the read
    // takes every row of the sheet.
    constexpr std::size_t kSheetRows = 50000 + 3;
    std::size_t rows = 0;
    int32_t lastId = 0;
    for (auto _ : state) {
        tq::Queue<bench::Sent> back;
        tq::XlsQueue<bench::Sent> vb(back);
        char sheet[64];
        tq::xlRun::iReadInQueue(&x, fn, vb, 0, "", sheet, sizeof sheet, 1, nullptr, 0);
        benchmark::DoNotOptimize(back.records());
        rows = back.records();
        if (rows != kSheetRows)
            break;
        lastId = back[back.records()].ID;
    }
    // Every row, the last one the queue's last.
    if (tqbench::countIs(state, "rows", rows, kSheetRows) &&
        tqbench::countIs(state, "last_id", std::size_t(lastId), std::size_t(a[a.records()].ID)))
        state.SetItemsProcessed(state.iterations() * 50000);
    std::filesystem::remove(fn);
}
BENCHMARK(BM_ReadSheet50k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
