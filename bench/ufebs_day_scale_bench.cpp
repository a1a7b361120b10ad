// The day load as the day grows: generated days of 10,000, 50,000, 200,000 and 500,000
// payments (PacketEPD files of 2,500 payments each, and one single ED206 per 50 payments). Each
// load runs in a fresh process of this program (started again with --child): the first load of
// that process, later loads each followed by the bare parse of the same files (warm as the later
// load is), the peer the load's ratio is taken against round by round, and in rounds of their
// own by libxml2's walk of them, whose time per payment does not grow with the day (the load's
// ratio to it, compared across the sizes, is its time per payment with the machine's speed taken
// out), the peak resident set and the resident set the loaded day holds per payment (with the
// shares of the day's tag queue, the payment rows and the payments' messages), and the cost of
// first writes to as much fresh memory as the first load held, the floor of what a first load pays
// more than a later one. Beside it the bare parse of the same files by our XML reader and by
// libxml2's pull reader, in this process. The later load once more with every payment read into
// a whole record of its type first (the way the day read its payments before they were read
// straight into their packed form). And the floor of any load that keeps the payments: the
// parse, each payment's values visited once and copied into one kept buffer of its own; and the
// floor of any load that also shows each payment in the day's list: that, and a row of the list
// made for each payment with its columns set from its values, over the bare parse, over the
// day's files read and parsed the load's own way (its reads, its checks and the schema shape
// check, each file as the load takes it), and after the load's own clearing of the
// last day, listing of the day's files and parse (which the load cannot leave out); and that last
// once more with each payment read, its row filled and its message kept packed the load's own
// way (the least the load can cost while it keeps its payments as it does, before its duplicate
// check, index, counts and packet checks). And the checked parse alone, the part of the load's
// own parse that those checks take, and the schema shape check alone, each file held to its
// shape right after its parse as the load holds it: with the row floor, the steps every load
// must do, each timed alone. Apart from all that, the later load's time per payment at the four
// sizes taken in turns, each day kept loaded in a process of its own.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/huge_pages.h"
#include "shell/program.h"
#include "ufebs/core/ed_direct.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_schema_shape.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/incoming.h"
#include "ufebs/incoming/payment_list.h"
#include "ufebs/payments/ed1xx.h"

#include "day_parse.h"
#include "run_quiet.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPerPacket = 2500;

std::string rootOf(int payments) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/tq_bench_day_scale_" + std::to_string(payments);
}

struct DayFolder {
    std::string root;
    std::vector<std::string> files;
};

// Payments are numbered 1..N, singles from 800001, packets from 900001 (unique per author and
// day across all types). Files already written by an earlier run of this generation are kept
// (the marker names the generation: files of an earlier one are written again).
DayFolder makeDay(int payments) {
    DayFolder d;
    d.root = rootOf(payments);
    const std::string folder = d.root + "/vp2603/05";
    std::filesystem::create_directories(folder);
    const std::string done = d.root + "/complete_schema_valid";
    const bool have = std::filesystem::exists(done);
    auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/" + name;
        if (!have)
            std::ofstream(path, std::ios::binary) << bytes;
        d.files.push_back(path);
    };
    char buf[2048];
    const int packets = payments / kPerPacket;
    // The packet's Sum is the sum of its payments' (as the load checks it).
    long long packetSum = 0;
    for (int k = 0; k < kPerPacket; ++k)
        packetSum += 100000 + k * 37;
    for (int p = 0; p < packets; ++p) {
        std::string s;
        if (!have) {
            s = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" +
                std::to_string(900001 + p) +
                "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                "EDReceiver=\"4525999000\" EDQuantity=\"2500\" Sum=\"" +
                std::to_string(packetSum) + "\" SystemCode=\"02\">\n";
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
                              no, 100000 + k * 37, k % 999 + 1, k % 100000, (k * 7) % 100000, no);
                s += buf;
            }
            s += "</PacketEPD>\n";
        }
        write("PEPD_05_" + std::to_string(p + 1) + ".xml", s); // literals are CP1251
    }
    for (int i = 0; i < payments / 50; ++i) {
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
    if (!have) {
        std::ofstream(d.root + "/zn_UFEBC.ini") << "[UFEBC]\r\nBIC=044525999\r\n";
        std::ofstream(done) << "1";
    }
    return d;
}

const DayFolder& dayOf(int payments) {
    static std::map<int, DayFolder> days;
    auto it = days.find(payments);
    if (it == days.end())
        it = days.emplace(payments, makeDay(payments)).first;
    return it->second;
}

int64_t rssBytes() {
    std::ifstream f("/proc/self/statm");
    long long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// CPU time of this process (user and system, page faults included), in ms: on a shared machine
// the wall time of a load also counts the time others held the CPU.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The later load and the bare parse are timed in rounds and the median of the rounds taken.
constexpr int kRounds = 7;
// The load's own rounds go on until they have taken this long as well: the machine's speed
// changes over seconds, and a small day's seven rounds would see one moment of it where a large
// day's see many.
constexpr double kRoundsMs = 8000;
// However quick a round is.
constexpr int kMostRounds = 1000;

// The median of a set of rounds' figures; -1 for none.
template <class Figures> double median(Figures v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// Runs round() until kRounds rounds have run and kRoundsMs have passed.
template <typename Round> void inRounds(Round&& round) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kMostRounds && (k < kRounds || msSince(t0) < kRoundsMs); ++k)
        round();
}

// The day of the generated files.
int32_t theDay() {
    return tq::dateFromYmd(2026, 3, 5);
}

// The UFEBS object of a child set up as the program sets it up at its start, for the day's
// folder (the types, code lists and day hooks the program registers are registered before the
// object is made): the bank's settings.
void setUp(tq::cUFEBC& u, const DayFolder& d) {
    u.INIFILE = d.root + "/zn_UFEBC.ini";
    u.mInit();
    u.mReadINI();
    u.SZPATHMASK = d.root + "/vpГГММ/ДД/";
}

// A child that keeps its day loaded and loads it again whenever asked: after the first load it
// writes the payments it loaded, then answers each line on its input with the CPU ms of one
// more load and the payments that load took, until its input ends.
int runTurnsChild(int payments) {
    const DayFolder& d = dayOf(payments);
    tq::assembleUfebs();
    tq::cUFEBC u;
    setUp(u, d);
    tq::DayBase(u).mLoadDay(theDay());
    std::printf("%zu\n", u.PQED1__->records());
    std::fflush(stdout);
    char line[16];
    while (std::fgets(line, sizeof line, stdin)) {
        const double c0 = cpuMs();
        tq::DayBase(u).mLoadDay(theDay());
        std::printf("%.4f %zu\n", cpuMs() - c0, u.PQED1__->records());
        std::fflush(stdout);
    }
    return 0;
}

// The child: set up as the program does at its start, then the first load, a later load. One
// line on stdout: payments, first ms, later ms, peak RSS, RSS after the first load less RSS
// before it, the shares of that, and the CPU ms of the first and the later load.
int runChild(int payments) {
    const DayFolder& d = dayOf(payments);
    tq::assembleUfebs();
    tq::cUFEBC u;
    setUp(u, d);
    const int64_t before = rssBytes();
    double c0 = cpuMs();
    auto t0 = std::chrono::steady_clock::now();
    tq::DayBase(u).mLoadDay(theDay());
    const double first = msSince(t0);
    const double firstCpu = cpuMs() - c0;
    const int64_t held = rssBytes() - before;
    const std::size_t loaded = u.PQED1__->records();
    // Where the held memory stands: the day's tag queue, the payment rows, their messages.
    const double tags = static_cast<double>(u.PQXML->memoryBytes());
    double rows = static_cast<double>(u.PQED1__->items().capacity() * sizeof(tq::tqED1__));
    double messages = 0;
    for (const tq::tqED1__& e : *u.PQED1__) {
        messages += static_cast<double>(e.SZBUFFER.rec.heldBytes(e.SZBUFFER.type->table->size));
        for (const auto* t : {&e.PAYEENAME, &e.PAYERNAME, &e.PAYERBANKNAME, &e.PAYEEBANKNAME})
            rows += t->empty() ? 0 : static_cast<double>(t->size() + 1);
        rows += e.PURPOSE.empty() ? 0 : static_cast<double>(e.PURPOSE.size() + 1);
    }
    // Rounds of a later load between two bare parses of the same files (the parse's queue warmed
    // by one pass first, as the later load is by the first; a round's second parse is the next
    // round's first): the load's ratio is taken within each round, against the mean of the
    // parses on either side of it, and the ratio, the times and the load's page faults are each
    // the median of the rounds. The machine's speed can change by half from one second to the
    // next; a load and the parses beside it see the same speed, and a change of speed while
    // the load runs shows in both parses.
    tq::cXML bare;
    bare.mInit();
    bare.FXML = 1;
    tq::tqXML bareQueue;
    auto bareParse = [&] {
        const double c = cpuMs();
        const bool parsed = tqbench::parseDayInto(bare, bareQueue, d.files);
        const double taken = cpuMs() - c;
        const std::size_t found = parsed ? tqbench::countNamed(bareQueue, "ED101") : 0;
        bare.mFreeQueue(bareQueue);
        return found == static_cast<std::size_t>(payments) ? taken : -1;
    };
    (void)bareParse();
    double parseBefore = bareParse();
    rusage ru{};
    std::vector<double> laterWall, laterCpus, parseCpus, ratios, faults;
    inRounds([&] {
        getrusage(RUSAGE_SELF, &ru);
        const long faultsBefore = ru.ru_minflt;
        c0 = cpuMs();
        t0 = std::chrono::steady_clock::now();
        tq::DayBase(u).mLoadDay(theDay());
        laterWall.push_back(msSince(t0));
        laterCpus.push_back(cpuMs() - c0);
        getrusage(RUSAGE_SELF, &ru);
        faults.push_back(static_cast<double>(ru.ru_minflt - faultsBefore));
        const double parseAfter = bareParse();
        parseCpus.push_back(parseBefore > 0 && parseAfter > 0 ? (parseBefore + parseAfter) / 2
                                                              : -1);
        parseBefore = parseAfter;
        ratios.push_back(parseCpus.back() > 0 ? laterCpus.back() / parseCpus.back() : -1);
    });
    const double later = median(laterWall);
    const double laterCpu = median(laterCpus);
    const double parseCpu =
        *std::min_element(parseCpus.begin(), parseCpus.end()) > 0 ? median(parseCpus) : -1;
    const double laterPerParse = median(ratios);
    // Rounds of a later load between two walks of the same files by libxml2's pull reader, a
    // reader that keeps nothing, so that its time per payment stays as it is from a small day to
    // a large one: the load's ratio to it, taken as above, is the load's time per payment with
    // the machine's speed taken out, to compare across the sizes. Rounds of their own, so that
    // the rounds above see what they saw before.
    auto libxml2Walk = [&] {
        const double c = cpuMs();
        const std::size_t found = tqbench::libxml2Walk(d.files);
        const double taken = cpuMs() - c;
        return found == static_cast<std::size_t>(payments) ? taken : -1;
    };
    // Beside it the least load over the least walk of those rounds: on a shared machine others
    // only ever add to a pass's time, and each least is the pass as it is when the machine is
    // at its fastest.
    std::vector<double> walkRatios;
    double walkBefore = libxml2Walk();
    double leastLoad = -1, leastWalk = walkBefore;
    inRounds([&] {
        c0 = cpuMs();
        tq::DayBase(u).mLoadDay(theDay());
        const double loadCpu = cpuMs() - c0;
        const double walkAfter = libxml2Walk();
        walkRatios.push_back(
            walkBefore > 0 && walkAfter > 0 ? loadCpu / ((walkBefore + walkAfter) / 2) : -1);
        walkBefore = walkAfter;
        leastLoad = leastLoad < 0 ? loadCpu : std::min(leastLoad, loadCpu);
        leastWalk = std::min(leastWalk, walkAfter);
    });
    const bool walked = *std::min_element(walkRatios.begin(), walkRatios.end()) > 0;
    const double laterPerLibxml2 = walked ? median(walkRatios) : -1;
    const double leastPerLibxml2 = walked ? leastLoad / leastWalk : -1;
    const long laterFaults = static_cast<long>(median(faults));
    // The same later load with each payment read into a whole record first; -1 when it did not
    // load every payment.
    double wholeCpu = -1;
    {
        tq::EdDirectRead::setEnabled(false);
        c0 = cpuMs();
        tq::DayBase(u).mLoadDay(theDay());
        wholeCpu = cpuMs() - c0;
        tq::EdDirectRead::setEnabled(true);
        if (u.PQED1__->records() != static_cast<std::size_t>(payments))
            wholeCpu = -1;
        // Warm again for what follows.
        tq::DayBase(u).mLoadDay(theDay());
    }
    // The floor of what a first load does more than a later one: writing as many bytes of fresh
    // memory as the first load left held, one write a page. A later load writes memory the
    // previous day gave back.
    double touchCpu = 0;
    if (held > 0) {
        const std::size_t bytes = static_cast<std::size_t>(held);
        c0 = cpuMs();
        void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m != MAP_FAILED) {
            auto* p = static_cast<volatile char*>(m);
            const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
            for (std::size_t i = 0; i < bytes; i += page)
                p[i] = 1;
            touchCpu = cpuMs() - c0;
            munmap(m, bytes);
        }
    }
    // The parse with the checks the day's parser makes (FSTRICT: forbidden bytes, end-tag
    // names, attributes named twice, references), in rounds with the bare parse as above: the
    // part of the load's own parse no load that keeps those checks can leave out, as the median
    // of its ratios to the bare parse; -1 when a parse did not find every payment.
    // Beside it the same parse of the files' texts read before (outside the timing), against
    // the bare parse with its reads: the parse's share of the steps floor below, which holds no
    // read of a file (the load reads its files its own way).
    double strictPerParse = -1, strictUnreadPerParse = -1;
    {
        tq::cXML x;
        x.mInit();
        x.FXML = 1;
        x.FSTRICT = u.PCXML->FSTRICT;
        tq::tqXML q;
        std::array<double, kRounds> r{}, ru{};
        bool all = true;
        std::vector<std::string> texts(d.files.size());
        for (int pass = 0; pass <= kRounds; ++pass) {
            c0 = cpuMs();
            const bool parsed = tqbench::parseDayInto(x, q, d.files);
            const double taken = cpuMs() - c0;
            all = all && parsed &&
                  tqbench::countNamed(q, "ED101") == static_cast<std::size_t>(payments);
            x.mFreeQueue(q);
            for (std::size_t k = 0; k < d.files.size(); ++k)
                all = static_cast<bool>(tq::fs::readAll(d.files[k], texts[k])) && all;
            c0 = cpuMs();
            q.add(tq::XmlKind::Root, 1, {}, "05.03.2026", {});
            for (std::size_t k = 0; k < d.files.size(); ++k) {
                q.add(tq::XmlKind::File, 2, {}, "f", d.files[k]);
                std::size_t i = 0;
                all = x.mXML_FindNextTag(q, texts[k], 2, i, true) >= 0 && all;
            }
            const double unread = cpuMs() - c0;
            all = all && tqbench::countNamed(q, "ED101") == static_cast<std::size_t>(payments);
            x.mFreeQueue(q);
            const double plain = bareParse();
            all = all && plain > 0;
            if (pass > 0) {
                r[pass - 1] = taken / plain;
                ru[pass - 1] = unread / plain;
            }
        }
        if (all) {
            strictPerParse = median(r);
            strictUnreadPerParse = median(ru);
        }
    }
    // The schema shape check alone, as the load makes it: each file parsed by the day's parser
    // (outside the timing), then its message or packet held to its schema's shape while the
    // file's entries are at hand, as the load holds it right after the file's parse. In rounds
    // with the bare parse as above, the median of its ratios; -1 when a file did not keep to its
    // shape or the parse did not find every payment.
    double shapePerParse = -1;
    {
        tq::cXML x;
        x.mInit();
        x.FXML = 1;
        x.FSTRICT = u.PCXML->FSTRICT;
        tq::tqXML q;
        std::array<double, kRounds> r{};
        bool all = true;
        for (int pass = 0; all && pass <= kRounds; ++pass) {
            double taken = 0;
            std::size_t kept = 0;
            q.add(tq::XmlKind::Root, 1, {}, "05.03.2026", {});
            for (const std::string& f : d.files) {
                std::string text;
                (void)tq::fs::readAll(f, text);
                const std::size_t marker = q.add(tq::XmlKind::File, 2, {}, "f", f);
                std::size_t i = 0;
                all = all && x.mXML_FindNextTag(q, text, 2, i, true) == 0;
                q.dropNameStarts(marker + 1, q.records(), "ed:");
                // The check of a file is a few µs: timed by the clock a call reads without
                // entering the system (whose own cost would be a share of such a time).
                const auto c = std::chrono::steady_clock::now();
                for (std::size_t pos = marker + 1; q.has(pos); ++pos)
                    if (q.kind(pos) == tq::XmlKind::Element) {
                        kept += tq::edSchemaShapeFault(q, pos).empty();
                        break;
                    }
                taken += msSince(c);
            }
            all = all && kept == d.files.size() &&
                  tqbench::countNamed(q, "ED101") == static_cast<std::size_t>(payments);
            x.mFreeQueue(q);
            const double plain = bareParse();
            all = all && plain > 0;
            if (pass > 0)
                r[pass - 1] = taken / plain;
        }
        if (all)
            shapePerParse = median(r);
    }
    // Warm as the later load is: the records a first pass freed are not handed back to the
    // system at the heap's top (the later load does not page-fault either: later_minor_faults),
    // so a second pass does not pay first writes to fresh pages. The dynamic mmap threshold the
    // loads and the parse raised is kept as it stands.
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    // The floor of any load that keeps each payment: the parse, then each payment's entries
    // visited once and their values copied into one buffer kept per payment (no conversion, no
    // check, no row, no index). -1 when it did not keep every payment.
    double keepCpu = -1;
    {
        tq::cXML x;
        x.mInit();
        x.FXML = 1;
        tq::tqXML q;
        std::vector<std::string> kept;
        kept.reserve(static_cast<std::size_t>(payments));
        for (int pass = 0; pass < 2; ++pass) {
            kept.clear();
            c0 = cpuMs();
            const bool parsed = tqbench::parseDayInto(x, q, d.files);
            // Each value copied once, into its payment's buffer (sized as the last one was).
            std::size_t last = 0;
            for (std::size_t pos = 1; q.has(pos); ++pos) {
                if (q.kind(pos) != tq::XmlKind::Element || q.name(pos) != "ED101")
                    continue;
                const std::size_t end = q.subtreeEnd(pos);
                std::string& values = kept.emplace_back();
                values.reserve(last);
                for (std::size_t i = pos + 1; i <= end; ++i)
                    values += q[i].value();
                last = values.size();
                pos = end;
            }
            const double taken = cpuMs() - c0;
            x.mFreeQueue(q);
            keepCpu = parsed && kept.size() == static_cast<std::size_t>(payments) ? taken : -1;
        }
    }
    // The floor of any load that keeps each payment and shows it in the day's list: the keep
    // floor, and for each payment a row of the list made in a list sized once, its columns set
    // from the payment's values (texts copied into the new row's clear columns, numbers, dates
    // and the amount read from their digits), each value found by its place among the payment's
    // entries (the places are taken from the first payment's names once, and a payment's
    // entries are only checked to bear the same names, levels and kinds there, a word at a
    // time, and read where they stand in their chunk of the queue, as the load reads them). No
    // check of a value, no conversion of a text, no index, no packed message. Rounds with the
    // bare parse as above, the median of the ratios; -1 when it did not make a row of every
    // payment.
    double rowFloorPerParse = -1, checkedRowFloorPerParse = -1, loadFloorPerParse = -1,
           packedFloorPerParse = -1;
    {
        tq::cXML x;
        x.mInit();
        x.FXML = 1;
        tq::tqXML q;
        std::vector<std::string> kept;
        kept.reserve(static_cast<std::size_t>(payments));
        // The rows in a list sized once, on huge pages, as the load's list is.
        std::vector<tq::tqED1__> list;
        list.reserve(static_cast<std::size_t>(payments));
        tq::adviseHugePages(list.data(), list.capacity() * sizeof(tq::tqED1__));
        // A payment's entries by their place after its element: the name each bears and the
        // column its value goes to.
        enum Col : uint8_t {
            None,
            No,
            Date,
            Author,
            Kind,
            Sum,
            Priority,
            System,
            DocNo,
            DocDate,
            PayerAcc,
            PayerInn,
            PayerName,
            PayerBic,
            PayerCorr,
            PayeeAcc,
            PayeeInn,
            PayeeName,
            PayeeBic,
            PayeeCorr,
            Purpose
        };
        std::vector<tq::tqXML::HeadKey> keys;
        std::vector<Col> cols;
        const auto learn = [&](const tq::tqXML& from, std::size_t pos, std::size_t end) {
            keys.clear();
            cols.clear();
            std::string_view block;
            for (std::size_t i = pos + 1; i <= end; ++i) {
                keys.push_back(tq::tqXML::headKey(from.nameId(i), from.level(i), from.kind(i)));
                const std::string_view n = from.name(i);
                if (from.level(i) == from.level(pos) + 1 && from.kind(i) == tq::XmlKind::Element)
                    block = n;
                const bool payer = block == "Payer", payee = block == "Payee";
                const bool bank = from.level(i) == from.level(pos) + 3;
                Col c = None;
                if (from.level(i) == from.level(pos) + 1)
                    c = n == "EDNo"         ? No
                        : n == "EDDate"     ? Date
                        : n == "EDAuthor"   ? Author
                        : n == "PaytKind"   ? Kind
                        : n == "Sum"        ? Sum
                        : n == "Priority"   ? Priority
                        : n == "SystemCode" ? System
                        : n == "Purpose"    ? Purpose
                                            : None;
                else if (block == "AccDoc")
                    c = n == "AccDocNo" ? DocNo : n == "AccDocDate" ? DocDate : None;
                else if (payer || payee)
                    c = bank                 ? (n == "BIC"          ? (payer ? PayerBic : PayeeBic)
                                                : n == "CorrespAcc" ? (payer ? PayerCorr : PayeeCorr)
                                                                    : None)
                        : n == "PersonalAcc" ? (payer ? PayerAcc : PayeeAcc)
                        : n == "INN"         ? (payer ? PayerInn : PayeeInn)
                        : n == "Name"        ? (payer ? PayerName : PayeeName)
                                             : None;
                cols.push_back(c);
            }
        };
        const auto digits = [](std::string_view v) {
            int64_t n = 0;
            for (const char c : v)
                n = n * 10 + (c - '0');
            return n;
        };
        // A day's payments carry a few dates: the last text read and its date are kept.
        std::string lastDateText;
        int32_t lastDate = 0;
        const auto date = [&](std::string_view v) {
            if (v.size() != 10)
                return 0;
            if (v != lastDateText) {
                lastDateText = v;
                lastDate = tq::dateFromYmd(static_cast<int>(digits(v.substr(0, 4))),
                                           static_cast<int>(digits(v.substr(5, 2))),
                                           static_cast<int>(digits(v.substr(8, 2))));
            }
            return lastDate;
        };
        // A text column of a row made new is clear: the value is copied in, cut to the column.
        const auto put = [](auto& column, std::string_view v) {
            tq::copyShort(column.d, v.data(), std::min(v.size(), sizeof column.d - 1));
        };
        const auto fill = [&](tq::tqED1__& e, Col c, std::string_view v) {
            switch (c) {
            case No:
                e.EDNO = static_cast<int32_t>(digits(v));
                break;
            case Date:
                e.EDDATE = date(v);
                break;
            case Author:
                put(e.EDAUTHOR, v);
                break;
            case Kind:
                e.PAYTKIND = static_cast<int32_t>(digits(v));
                break;
            case Sum:
                e.SUM.v = digits(v);
                break;
            case Priority:
                e.PRIORITY = static_cast<int32_t>(digits(v));
                break;
            case System:
                put(e.SYSTEMCODE, v);
                break;
            case DocNo:
                e.ACCDOCNO = static_cast<int32_t>(digits(v));
                break;
            case DocDate:
                e.ACCDOCDATE = date(v);
                break;
            case PayerAcc:
                put(e.PAYERPERSONALACC, v);
                break;
            case PayerInn:
                put(e.PAYERINN, v);
                break;
            case PayerName:
                e.PAYERNAME = v;
                break;
            case PayerBic:
                put(e.PAYERBANKBIC, v);
                break;
            case PayerCorr:
                put(e.PAYERBANKCORRESPACC, v);
                break;
            case PayeeAcc:
                put(e.PAYEEPERSONALACC, v);
                break;
            case PayeeInn:
                put(e.PAYEEINN, v);
                break;
            case PayeeName:
                e.PAYEENAME = v;
                break;
            case PayeeBic:
                put(e.PAYEEBANKBIC, v);
                break;
            case PayeeCorr:
                put(e.PAYEEBANKCORRESPACC, v);
                break;
            case Purpose:
                e.PURPOSE = v;
                break;
            case None:
                break;
            }
        };
        // One pass of the floor over the day `parse` puts in `queue`, which `free` empties after
        // the timing: its CPU ms, -1 when it did not make a row of every payment. The rows and
        // values of the pass before are let go first, and `parse` may time that too.
        // With `reader`, each payment is read and kept as the load reads and keeps it instead:
        // its message read by the load's own direct read, its row filled from what was read, and
        // the message kept packed in its row.
        const tq::EdType* ed101 = tq::edRegistry().find("ED101");
        std::size_t packed = 0;
        const auto floorPass = [&](tq::tqXML& queue, auto&& parse, auto&& free,
                                   tq::EdDirectRead* reader = nullptr) {
            bool read = true;
            c0 = cpuMs();
            parse();
            list.reserve(static_cast<std::size_t>(payments));
            std::size_t last = 0;
            for (std::size_t pos = 1; queue.has(pos); ++pos) {
                if (queue.kind(pos) != tq::XmlKind::Element || queue.name(pos) != "ED101")
                    continue;
                if (reader) {
                    // Read and packed, its row filled from what was read, as the load does; pos
                    // left on its last entry (one past it at the queue's end).
                    tq::tqED1__& e = list.emplace_back();
                    e.ED_TYPE = 101;
                    if (!reader->read(u, queue, pos, 1)) {
                        read = false;
                        break;
                    }
                    tq::PaymentList::mEPD_FillNewRow(u, e, tq::gEDRef(), *ed101, reader->record());
                    e.SZBUFFER.type = ed101;
                    e.SZBUFFER.rec = reader->pack();
                    ++packed;
                    continue;
                }
                // The entries read where they stand in their chunk, as the load reads them.
                std::size_t n = keys.size();
                tq::tqXML::Run run = n ? queue.run(pos + 1, n) : tq::tqXML::Run();
                if (!(run && run.heads(keys.data(), n) &&
                      (!queue.has(pos + n + 1) || queue.level(pos + n + 1) <= queue.level(pos)))) {
                    learn(queue, pos, queue.subtreeEnd(pos));
                    n = keys.size();
                    run = queue.run(pos + 1, n);
                }
                // Each value copied once into the payment's kept buffer (sized as the last one
                // was) and once into its row's column, as the load keeps a message and its row.
                tq::tqED1__& e = list.emplace_back();
                e.ED_TYPE = 101;
                std::string& values = kept.emplace_back();
                values.reserve(last);
                for (std::size_t k = 0; k < n; ++k) {
                    bool heap = false;
                    const std::string_view v =
                        run ? run.value(k, heap) : queue[pos + 1 + k].value();
                    values += v;
                    fill(e, cols[k], v);
                }
                last = values.size();
                pos += n;
            }
            const double taken = cpuMs() - c0;
            // Every payment once (the day's files may be listed in any order), each with its
            // purpose.
            int64_t numbers = 0;
            bool purposes = true;
            for (const tq::tqED1__& e : list) {
                numbers += e.EDNO;
                purposes = purposes && !e.PURPOSE.empty();
            }
            const auto n64 = static_cast<int64_t>(payments);
            const bool every = read && kept.size() + packed == static_cast<std::size_t>(payments) &&
                               list.size() == static_cast<std::size_t>(payments) &&
                               numbers == n64 * (n64 + 1) / 2 && purposes;
            free();
            return every ? taken : -1;
        };
        // The same floor over the day's files read and parsed the load's own way (each listed
        // file read into the load's kept room, its folder looked up once, parsed by the day's
        // parser with its checks, and held to its schema's shape): the least any load that
        // keeps those checks and makes its rows can come to. The files are listed once, outside
        // the timing.
        tq::DayBase base(u);
        tq::Queue<tq::tqFiles> listed;
        base.mListDayFiles(listed, theDay());
        const auto checkedParse = [&] {
            kept.clear();
            packed = 0;
            list.clear();
            c0 = cpuMs();
            base.mXML_LoadFiles(q, listed);
        };
        // Every parse of the floors read and parsed every file.
        bool parsedAll = true;
        const auto parsedBy = [&](tq::cXML& parser) {
            return [&] {
                kept.clear();
                packed = 0;
                list.clear();
                c0 = cpuMs();
                parsedAll = tqbench::parseDayInto(parser, q, d.files) && parsedAll;
            };
        };
        // And the floor of a later load that does everything the load does before its transfer,
        // the load's own way (the last day cleared, the day's files listed and parsed into the
        // day's queue, as the load parses them), with the rows and values of the floor in place
        // of the transfer, the last pass's let go with the day.
        const auto asLoaded = [&] {
            base.mClearDay(0);
            kept.clear();
            packed = 0;
            list.clear();
            tq::Queue<tq::tqFiles> files;
            tq::DayBase::ListedBytes bytes;
            base.mListDayFiles(files, theDay(), &bytes);
            base.mXML_ParseDayFiles(*u.PQXML, files, "05.03.2026", &bytes);
        };
        // And that floor once more with each payment read, its row filled and its message kept
        // packed as the load does it: what the later load's ratio cannot come below while it
        // reads and keeps its payments so, before any duplicate check, index, count or check of a
        // packet.
        tq::EdDirectRead* reader = ed101 ? tq::EdDirectRead::of(*ed101) : nullptr;
        // Each floor between two bare parses, its ratio to their mean, as the load's rounds take
        // theirs: the machine's speed changes from one pass to the next.
        std::array<double, kRounds> r{}, rs{}, rl{}, rp{};
        bool all = reader != nullptr;
        double before = bareParse();
        const auto ratio = [&](double taken) {
            const double after = bareParse();
            const double v =
                taken > 0 && before > 0 && after > 0 ? taken / ((before + after) / 2) : -1;
            before = after;
            all = all && v > 0;
            return v;
        };
        for (int pass = 0; all && pass <= kRounds; ++pass) {
            const double plainRatio = ratio(floorPass(q, parsedBy(x), [&] { x.mFreeQueue(q); }));
            const double checkedRatio =
                ratio(floorPass(q, checkedParse, [&] { u.PCXML->mFreeQueue(q); }));
            const double loadedRatio = ratio(floorPass(*u.PQXML, asLoaded, [] {}));
            const double packedRatio = ratio(floorPass(
                *u.PQXML, asLoaded, [] {}, reader));
            if (pass > 0) {
                r[pass - 1] = plainRatio;
                rs[pass - 1] = checkedRatio;
                rl[pass - 1] = loadedRatio;
                rp[pass - 1] = packedRatio;
            }
        }
        base.mClearDay(0);
        list.clear();
        if (all && parsedAll) {
            rowFloorPerParse = median(r);
            checkedRowFloorPerParse = median(rs);
            loadFloorPerParse = median(rl);
            packedFloorPerParse = median(rp);
        }
    }
    std::printf(
        "%zu %.3f %.3f %lld %lld %.0f %.0f %.0f %.3f %.3f %.3f %.3f %ld %.3f %.3f %.3f %.3f "
        "%.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f\n",
        loaded, first, later, static_cast<long long>(ru.ru_maxrss) * 1024,
        static_cast<long long>(held), tags, rows, messages, firstCpu, laterCpu, touchCpu, parseCpu,
        laterFaults, wholeCpu, keepCpu, strictPerParse, laterPerParse, laterPerLibxml2,
        leastPerLibxml2, rowFloorPerParse, checkedRowFloorPerParse, loadFloorPerParse,
        packedFloorPerParse, shapePerParse, strictUnreadPerParse);
    return loaded == static_cast<std::size_t>(payments) ? 0 : 1;
}

struct ChildResult {
    double payments = 0, first = 0, later = 0, peak = 0, held = 0, tags = 0, rows = 0, messages = 0,
           firstCpu = 0, laterCpu = 0, touchCpu = 0, parseCpu = 0, laterFaults = 0, wholeCpu = 0,
           keepCpu = 0, strictPerParse = 0, laterPerParse = 0, laterPerLibxml2 = 0,
           leastPerLibxml2 = 0, rowFloorPerParse = 0, checkedRowFloorPerParse = 0,
           loadFloorPerParse = 0, packedFloorPerParse = 0, shapePerParse = 0,
           strictUnreadPerParse = 0;
};

bool runInChild(int payments, ChildResult& r) {
    std::string out;
    if (!tq::bench::runSelfChild("ufebs_day_scale_bench", std::to_string(payments), out))
        return false;
    return std::sscanf(out.c_str(),
                       "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf "
                       "%lf %lf %lf %lf %lf %lf %lf",
                       &r.payments, &r.first, &r.later, &r.peak, &r.held, &r.tags, &r.rows,
                       &r.messages, &r.firstCpu, &r.laterCpu, &r.touchCpu, &r.parseCpu,
                       &r.laterFaults, &r.wholeCpu, &r.keepCpu, &r.strictPerParse, &r.laterPerParse,
                       &r.laterPerLibxml2, &r.leastPerLibxml2, &r.rowFloorPerParse,
                       &r.checkedRowFloorPerParse, &r.loadFloorPerParse,
                       &r.packedFloorPerParse, &r.shapePerParse,
                       &r.strictUnreadPerParse) == 25;
}

// The day load in fresh processes: the iteration time is the first load's.
void BM_DayLoad(benchmark::State& state) {
    const int payments = static_cast<int>(state.range(0));
    (void)dayOf(payments);
    ChildResult r;
    for (auto _ : state) {
        if (!runInChild(payments, r)) {
            state.SkipWithError("the child load failed");
            return;
        }
        state.SetIterationTime(r.first / 1000.0);
    }
    // A load that refused its packets would time the refusal.
    if (!tqbench::countIs(state, "payments", static_cast<std::size_t>(r.payments),
                          static_cast<std::size_t>(payments)))
        return;
    state.counters["later_ms"] = r.later;
    state.counters["first_per_later"] = r.first / r.later;
    state.counters["first_cpu_ms"] = r.firstCpu;
    state.counters["later_cpu_ms"] = r.laterCpu;
    state.counters["cpu_first_per_later"] = r.firstCpu / r.laterCpu;
    // Against the bare parse of the same files in the same child, CPU time: the later load's
    // ratio (the median of the rounds' ratios; the goal is at most 2), the first load's, and the
    // later load per payment.
    if (r.parseCpu <= 0) {
        state.SkipWithError("the bare parse beside the load did not find every payment");
        return;
    }
    state.counters["parse_cpu_ms"] = r.parseCpu;
    state.counters["later_per_parse"] = r.laterPerParse;
    state.counters["first_per_parse"] = r.firstCpu / r.parseCpu;
    state.counters["later_us_per_payment"] = r.laterCpu * 1000 / r.payments;
    // Against libxml2's walk of the same files in the same rounds: the later load's time per
    // payment in a measure the machine's speed does not move, to compare across the sizes.
    if (r.laterPerLibxml2 <= 0) {
        state.SkipWithError("libxml2's walk beside the load did not find every payment");
        return;
    }
    state.counters["later_per_libxml2"] = r.laterPerLibxml2;
    // And the least load of those rounds over their least walk.
    state.counters["least_per_libxml2"] = r.leastPerLibxml2;
    state.counters["later_minor_faults"] = r.laterFaults;
    // The later load with each payment read into a whole record first, against the parse: the
    // load as it was before its payments were read straight into their packed form.
    if (r.wholeCpu <= 0 || r.keepCpu <= 0) {
        state.SkipWithError("the whole-record load or the keep floor did not take every payment");
        return;
    }
    state.counters["later_whole_cpu_ms"] = r.wholeCpu;
    state.counters["later_whole_per_parse"] = r.wholeCpu / r.parseCpu;
    // The floor of any load that keeps the payments (the parse, every value visited and copied
    // once), against the parse; and what the later load spends beyond it.
    state.counters["keep_floor_cpu_ms"] = r.keepCpu;
    state.counters["keep_floor_per_parse"] = r.keepCpu / r.parseCpu;
    state.counters["later_less_keep_floor_cpu_ms"] = r.laterCpu - r.keepCpu;
    // The parse with the day parser's checks, against the bare parse: the share of the load's
    // ratio those checks take before anything is read.
    if (r.strictPerParse <= 0) {
        state.SkipWithError("the checked parse beside the load did not find every payment");
        return;
    }
    state.counters["strict_parse_per_parse"] = r.strictPerParse;
    // The floor of a load that keeps the payments and makes their rows, against the parse in
    // rounds of its own: the least the later load's ratio can come to with the rows it makes.
    if (r.rowFloorPerParse <= 0) {
        state.SkipWithError("the row floor did not make a row of every payment");
        return;
    }
    state.counters["row_floor_per_parse"] = r.rowFloorPerParse;
    // The same over the day's files read and parsed the load's own way, with the day parser's
    // checks and the schema shape check: the load makes them all and keeps them, so its ratio
    // cannot come below this.
    state.counters["checked_row_floor_per_parse"] = r.checkedRowFloorPerParse;
    // The load's own clearing, listing and parse with that floor in place of its transfer: what
    // the later load's ratio cannot come below while it does what it does before the transfer.
    state.counters["load_floor_per_parse"] = r.loadFloorPerParse;
    // And with each message read and kept packed by the load's own direct read, as the day keeps
    // it: the later load's ratio cannot come below this while it keeps its messages so.
    state.counters["packed_floor_per_parse"] = r.packedFloorPerParse;
    // The steps every load must do, each timed alone the load's own way, against the parse: the
    // parse of the files' texts with the checks that hold a received text well-formed
    // (strict_unread_parse_per_parse: the files read before, as no step holds the load's own
    // reads), each file held to its schema's shape (shape_check_per_parse), and the payments
    // kept and made rows of (row_floor_per_parse less the parse with reads it includes). No step
    // includes another, and each is the cheapest form of it the load has: their sum is a floor
    // of the later load's ratio, and later_per_steps_floor what the load spends beyond them.
    if (r.shapePerParse <= 0 || r.strictUnreadPerParse <= 0) {
        state.SkipWithError("the shape check or the parse alone did not take every file");
        return;
    }
    state.counters["shape_check_per_parse"] = r.shapePerParse;
    state.counters["strict_unread_parse_per_parse"] = r.strictUnreadPerParse;
    const double steps = r.strictUnreadPerParse + r.shapePerParse + (r.rowFloorPerParse - 1);
    state.counters["steps_floor_per_parse"] = steps;
    state.counters["later_per_steps_floor"] = r.laterPerParse / steps;
    // What the first load costs more than a later one, beside the first writes to as much fresh
    // memory as it held.
    state.counters["first_less_later_cpu_ms"] = r.firstCpu - r.laterCpu;
    state.counters["fresh_touch_cpu_ms"] = r.touchCpu;
    state.counters["peak_rss_MB"] = r.peak / (1 << 20);
    state.counters["rss_per_payment_B"] = r.held / r.payments;
    state.counters["peak_per_payment_B"] = r.peak / r.payments;
    // Of the held memory per payment: the day's tag queue, the payment row with its texts, the
    // payment's message (packed).
    state.counters["tags_per_payment_B"] = r.tags / r.payments;
    state.counters["row_per_payment_B"] = r.rows / r.payments;
    state.counters["message_per_payment_B"] = r.messages / r.payments;
}

// A child of runTurnsChild, asked over a pipe each way; the end of its input ends it.
class TurnsChild {
public:
    explicit TurnsChild(int payments) {
        // Each child's ends close in the children started after it (as they exec), so that the
        // end of its input reaches it.
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0)
            return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        pid_ = fork();
        if (pid_ < 0) {
            for (const int fd : {in[0], in[1], out[0], out[1]})
                close(fd);
            return;
        }
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            for (const int fd : {in[0], in[1], out[0], out[1]})
                close(fd);
            tq::bench::execSelfChild("ufebs_day_scale_bench", "turns:" + std::to_string(payments));
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    TurnsChild(const TurnsChild&) = delete;
    TurnsChild& operator=(const TurnsChild&) = delete;
    ~TurnsChild() {
        if (to_)
            std::fclose(to_);
        if (from_)
            std::fclose(from_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    // The payments of its first load; 0 when it did not start.
    std::size_t started() {
        unsigned long long n = 0;
        return from_ && to_ && std::fscanf(from_, "%llu", &n) == 1 ? n : 0;
    }
    // One more load: its CPU ms, and the payments it took into `loaded`; -1 when the child
    // did not answer.
    double load(std::size_t& loaded) {
        unsigned long long n = 0;
        double ms = -1;
        if (std::fputs("load\n", to_) < 0 || std::fflush(to_) != 0 ||
            std::fscanf(from_, "%lf %llu", &ms, &n) != 2)
            return -1;
        loaded = n;
        return ms;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// The later load's CPU time per payment at every size, the sizes taken in turns: each day stays
// loaded in a child of its own, and a round asks each child for one load, starting one size
// further on each round. The machine's speed changes over seconds and minutes, and sizes timed
// one after the other each see a moment of their own; in turns every size sees the same ones.
// Rounds go on until there are 15 of them and 20 s have passed. Per size the median and the
// least of its loads, in µs per payment, and how far the largest of those is over the smallest
// (`spread`, the time per payment's growth from the smallest size to the largest is at most
// that).
void BM_DayLoadInTurns(benchmark::State& state) {
    static constexpr std::array<int, 4> kSizes{10000, 50000, 200000, 500000};
    for (const int n : kSizes)
        (void)dayOf(n);
    // A child that died fails its turn here, rather than ending this program on its next ask.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::unique_ptr<TurnsChild>> children;
    for (const int n : kSizes) {
        children.push_back(std::make_unique<TurnsChild>(n));
        if (!tqbench::countIs(state, ("first_payments_" + std::to_string(n)).c_str(),
                              children.back()->started(), static_cast<std::size_t>(n)))
            return;
    }
    std::array<std::vector<double>, kSizes.size()> perPayment;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        int rounds = 0;
        for (; rounds < 15 || msSince(t0) < 20000; ++rounds)
            for (std::size_t k = 0; k < kSizes.size(); ++k) {
                const std::size_t i = (k + static_cast<std::size_t>(rounds)) % kSizes.size();
                std::size_t loaded = 0;
                const double ms = children[i]->load(loaded);
                if (ms < 0 || loaded != static_cast<std::size_t>(kSizes[i])) {
                    tqbench::countIs(state, ("payments_" + std::to_string(kSizes[i])).c_str(),
                                     loaded, static_cast<std::size_t>(kSizes[i]));
                    return;
                }
                perPayment[i].push_back(ms * 1000 / kSizes[i]);
            }
        state.SetIterationTime(msSince(t0) / 1000 / rounds);
        state.counters["rounds"] = rounds;
    }
    std::array<double, kSizes.size()> medians{}, least{};
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        medians[i] = median(perPayment[i]);
        least[i] = *std::min_element(perPayment[i].begin(), perPayment[i].end());
        const std::string size = std::to_string(kSizes[i]);
        state.counters["us_per_payment_" + size] = medians[i];
        state.counters["least_us_per_payment_" + size] = least[i];
    }
    const auto spread = [](const std::array<double, kSizes.size()>& v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return *hi / *lo - 1;
    };
    state.counters["spread"] = spread(medians);
    state.counters["least_spread"] = spread(least);
}

void BM_OurParse(benchmark::State& state) {
    const int payments = static_cast<int>(state.range(0));
    tqbench::ourDayParse(state, dayOf(payments).files, static_cast<std::size_t>(payments));
}

void BM_Libxml2Parse(benchmark::State& state) {
    const int payments = static_cast<int>(state.range(0));
    tqbench::libxml2DayParse(state, dayOf(payments).files, static_cast<std::size_t>(payments));
}

BENCHMARK(BM_OurParse)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Parse)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayLoad)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(500000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayLoadInTurns)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tq::bench::mainWithChild(argc, argv, [](const std::string& arg) {
        const std::string_view turns = "turns:";
        return arg.starts_with(turns) ? runTurnsChild(std::atoi(arg.c_str() + turns.size()))
                                      : runChild(std::atoi(arg.c_str()));
    });
}
