// A generated business day of 50,000 payments in 20 PacketEPD files, 1,000 single ED206 and an
// ED205 on every 100th payment:
// the full day load (listing, parse, transfer into the day's lists, duplicate screen) beside
// the bare parse of the same files by our XML reader and by libxml2's pull reader; and the
// status of every payment of the loaded day from its answers.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/incoming.h"
#include "ufebs/incoming/payment_status.h"
#include "ufebs/payments/ed1xx.h"

#include "bench_pairs.h"
#include "day_parse.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Numbers are unique per author and day across all types: payments 1..50000, answers from
// 700001, singles from 800001, packets from 900001.
constexpr int kPackets = 20;
constexpr int kPerPacket = 2500;
constexpr int kSingles = 1000;
constexpr int kAnswered = kPackets * kPerPacket / 100;

// The Sum of the k-th payment of a packet.
int paymentSum(int k) {
    return 100000 + k * 37;
}

struct DayFolder {
    std::string root;
    std::string folder;
    std::vector<std::string> files;
    DayFolder() {
        const char* tmp = std::getenv("TMPDIR");
        root = std::string(tmp ? tmp : "/tmp") + "/tq_bench_day";
        folder = root + "/vp2603/05";
        std::filesystem::create_directories(folder);
        char buf[2048];
        // The packet's Sum is the sum of its payments' (as the load checks it).
        long long packetSum = 0;
        for (int k = 0; k < kPerPacket; ++k)
            packetSum += paymentSum(k);
        for (int p = 0; p < kPackets; ++p) {
            std::string s = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                            "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" +
                            std::to_string(900001 + p) +
                            "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                            "EDReceiver=\"4525999000\" EDQuantity=\"" +
                            std::to_string(kPerPacket) + "\" Sum=\"" + std::to_string(packetSum) +
                            "\" SystemCode=\"02\">\n";
            for (int k = 0; k < kPerPacket; ++k) {
                const int no = p * kPerPacket + k + 1;
                std::snprintf(buf, sizeof buf,
                              "<ED101 EDNo=\"%d\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                              "PaytKind=\"1\" Sum=\"%d\" Priority=\"5\" TransKind=\"01\" "
                              "SystemCode=\"02\">"
                              "<AccDoc AccDocNo=\"%d\" AccDocDate=\"2026-03-04\"/>"
                              "<Payer PersonalAcc=\"407028101000000%05d\" INN=\"7701200001\">"
                              "<Name>ООО \"Ромашка\"</Name><Bank BIC=\"044525225\" "
                              "CorrespAcc=\"30101810400000000225\"/></Payer>"
                              "<Payee PersonalAcc=\"407028105000000%05d\" INN=\"7801300001\">"
                              "<Name>АО \"Лютик\"</Name><Bank BIC=\"044525999\"/></Payee>"
                              "<Purpose>Оплата по договору № %d. Без НДС</Purpose></ED101>\n",
                              no, paymentSum(k), k % 999 + 1, k % 100000, (k * 7) % 100000, no);
                s += buf;
            }
            s += "</PacketEPD>\n";
            write("PEPD_05_" + std::to_string(p + 1) + ".xml", s); // literals are CP1251
        }
        for (int i = 0; i < kSingles; ++i) {
            std::snprintf(buf, sizeof buf,
                          "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ED206 "
                          "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"%d\" EDDate=\"2026-03-05\" "
                          "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" "
                          "Acc=\"30101810400000000999\" BICCorr=\"044525000\" Sum=\"100\" "
                          "TransDate=\"2026-03-05\" TransTime=\"10:00:00\" DC=\"1\">"
                          "<AccDoc AccDocNo=\"%d\" AccDocDate=\"2026-03-05\"/>"
                          "<EDRefID EDNo=\"%d\" EDDate=\"2026-03-05\" "
                          "EDAuthor=\"4583001999\"/></ED206>\n",
                          800001 + i, i % 999 + 1, i * 50 + 1);
            write("ED206_05_" + std::to_string(i + 1) + ".xml", buf);
        }
        // The answers the status finds: an ED205 on every 100th payment.
        for (int i = 0; i < kAnswered; ++i) {
            std::snprintf(buf, sizeof buf,
                          "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ED205 "
                          "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"%d\" EDDate=\"2026-03-05\" "
                          "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" "
                          "StatusStateCode=\"01\"><EDRefID EDNo=\"%d\" EDDate=\"2026-03-05\" "
                          "EDAuthor=\"4583001999\"/></ED205>\n",
                          700001 + i, i * 100 + 1);
            write("ED205_05_" + std::to_string(i + 1) + ".xml", buf);
        }
        std::ofstream ini(root + "/zn_UFEBC.ini");
        ini << "[UFEBC]\r\nBIC=044525999\r\n";
    }
    void write(const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        files.push_back(path);
    }
};

DayFolder& dayFolder() {
    static DayFolder d;
    return d;
}

int32_t theDay() {
    return tq::dateFromYmd(2026, 3, 5);
}

struct Loaded {
    tq::cUFEBC u;
    Loaded() {
        // The types, code lists and day hooks the program registers at start.
        tq::assembleUfebs();
        u.INIFILE = dayFolder().root + "/zn_UFEBC.ini";
        u.mInit();
        u.mReadINI();
        u.SZPATHMASK = dayFolder().root + "/vpГГММ/ДД/";
    }
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

// The load of the day: every pass must load it whole (its result 0 and every payment taken);
// the fewest payments any pass took are counted.
void BM_DayLoad(benchmark::State& state) {
    Loaded& l = loaded();
    int failed = 0;
    std::size_t fewest = kPackets * kPerPacket;
    for (auto _ : state) {
        failed |= tq::DayBase(l.u).mLoadDay(theDay());
        fewest = std::min(fewest, l.u.PQED1__->records());
    }
    if (failed) {
        state.SkipWithError("a load of the day failed");
        return;
    }
    if (tqbench::countIs(state, "payments", fewest, kPackets * kPerPacket))
        state.counters["pqed"] = static_cast<double>(l.u.PQED->records());
}

// The load and our parse of the same files in alternate passes (the queue the parse filled is
// freed outside its time, before the next pass): the load over the parse it cannot do without,
// pass by pass.
void BM_DayLoadOverOurParse(benchmark::State& state) {
    Loaded& l = loaded();
    tq::cXML x;
    x.mInit();
    x.FXML = 1;
    x.FSTRICT = 1; // as the day load reads them
    tq::tqXML q;
    // Every pass of either side is counted: each load as it ends (two reads of counts), each
    // parse when its queue is freed ahead of the next pass or after the last, outside the time.
    constexpr std::size_t kAll = kPackets * kPerPacket;
    int loadFailed = 0;
    bool parseFailed = false;
    std::size_t loadedFewest = kAll;
    tqbench::FewestNamed parsed(x, q, "ED101");
    tqbench::alternatePassesFrom(
        state, [&] { parsed.take(); }, "load",
        [&] {
            loadFailed |= tq::DayBase(l.u).mLoadDay(theDay());
            loadedFewest = std::min(loadedFewest, l.u.PQED1__->records());
        },
        "parse",
        [&] {
            parseFailed = !tqbench::parseDayInto(x, q, dayFolder().files) || parseFailed;
            parsed.parsed();
        },
        "load_over_parse");
    parsed.take();
    if (loadFailed || parseFailed) {
        state.SkipWithError(loadFailed ? "a load of the day failed" : "a parse of the day failed");
        return;
    }
    if (tqbench::countIs(state, "payments", loadedFewest, kAll))
        tqbench::countIs(state, "parsed", parsed.fewest(), kAll);
}

void BM_OurParse(benchmark::State& state) {
    tqbench::ourDayParse(state, dayFolder().files, kPackets * kPerPacket);
}

// The same parse without the checks of a received file: the bare parse the load is measured
// against.
void BM_OurBareParse(benchmark::State& state) {
    tqbench::ourDayParse(state, dayFolder().files, kPackets * kPerPacket, "ED101", false);
}

void BM_Libxml2Parse(benchmark::State& state) {
    tqbench::libxml2DayParse(state, dayFolder().files, kPackets * kPerPacket);
}

// The status of every payment of the loaded day (indexes built once per pass).
void BM_PaymentStatusOfTheDay(benchmark::State& state) {
    Loaded& l = loaded();
    if (l.u.PQED1__->empty() && tq::DayBase(l.u).mLoadDay(theDay()) != 0) {
        state.SkipWithError("the load of the day failed");
        return;
    }
    std::string diag, run, text, code;
    if (!tqbench::countIs(state, "payments", l.u.PQED1__->records(), kPackets * kPerPacket))
        return;
    int found = 0;
    for (auto _ : state) {
        tq::PaymentStatus s(l.u);
        found = 0;
        for (const tq::tqED1__& e : *l.u.PQED1__)
            found += s.mGetPaymentStatus(e.EDAUTHOR.view(), e.EDDATE, e.GFILEPOS.ID, diag, run,
                                         text, code, e.EDNO);
        benchmark::DoNotOptimize(found);
    }
    tqbench::countIs(state, "with_status", static_cast<std::size_t>(found), kAnswered);
}

BENCHMARK(BM_OurParse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurBareParse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Libxml2Parse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DayLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DayLoadOverOurParse)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PaymentStatusOfTheDay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
