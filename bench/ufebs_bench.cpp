// A day's payment packet (100,000 ED101 in a PacketEPD, windows-1251): reading its parsed tag
// queue into records through the ED type registry, and straight into the packed form the day
// keeps, beside our parse and libxml2's pull reader of the same bytes; writing it with the
// PacketEPD writer, beside libxml2's xmlTextWriter writing the same elements and attributes.
#include "bench_count.h"
#include "bench_pairs.h"
#include "ufebs_packet.h"

#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "ufebs/core/ed_direct.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/packet_epd.h"
#include "ufebs/payments/payment_records.h"

#include "day_parse.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMessages = 100000;

const std::string& packet() {
    static const std::string text = tqbench::ufebsPacketCp1251(kMessages, false);
    return text;
}

std::string tempPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

struct Day {
    tq::cUFEBC u;
    tq::tqXML q;
    std::vector<tq::EdAny> items;
    Day() {
        tq::registerUfebsPayments();
        u.mInit();
        u.PCXML->mBuff2XML(q, "PacketEPD.xml", packet(), "PacketEPD.xml");
    }
    // Every ED101 of the queue read through the registry into its record (the record a loader
    // then files; 100,000 records of 4 KB each are memory traffic of their own, measured apart).
    std::size_t readAll(tq::EdDayList* keep = nullptr) {
        tq::EdAny a = tq::edRegistry().make("ED101");
        std::size_t n = 0;
        for (std::size_t pos = 1; pos <= q.records(); ++pos) {
            if (q.kind(pos) != tq::XmlKind::Element || q.name(pos) != "ED101")
                continue;
            if (tq::edRegistry().read(u, a, q, pos, 1) == 0)
                ++n;
            if (keep)
                keep->add(a.rec.get());
            benchmark::DoNotOptimize(a.rec.get());
        }
        return n;
    }
    // The day's payments as the packet writer takes them.
    void makeItems() {
        if (!items.empty())
            return;
        tq::EdDayList* list = u.PQ("ED101");
        list->free();
        readAll(list);
        for (std::size_t i = 1; i <= list->records(); ++i) {
            tq::EdAny a = tq::edRegistry().make("ED101");
            *static_cast<tq::gED101*>(a.rec.get()) = *static_cast<tq::gED101*>(list->at(i));
            items.push_back(std::move(a));
        }
    }
};

Day& day() {
    static Day d;
    return d;
}

void BM_OurParse(benchmark::State& state) {
    const std::string& text = packet();
    tq::cXML x;
    x.mInit();
    x.FXML = 1;
    tq::tqXML q;
    std::size_t messages = 0;
    for (auto _ : state) {
        x.mBuff2XML(q, "PacketEPD.xml", text, "PacketEPD.xml");
        benchmark::DoNotOptimize(q.records());
        state.PauseTiming();
        messages = tqbench::countNamed(q, "ED101");
        x.mFreeQueue(q);
        state.ResumeTiming();
    }
    if (tqbench::countIs(state, "messages", messages, kMessages))
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadRecordsThroughRegistry(benchmark::State& state) {
    Day& d = day();
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = d.readAll());
    if (tqbench::countIs(state, "messages", n, kMessages))
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * packet().size()));
}

// Every ED101 of a packet's queue read straight into its packed form as a packet's payments
// are, the packed messages kept and then let go as the next day load lets them go: the day's
// cost of a payment's message beside its row and the checks. The argument: the messages of the
// packet, 100,000 (the queue streams from memory, as a day's does) or 2,000 (it stays in the
// cache: the reading's own work).
void BM_DirectReadPacked(benchmark::State& state) {
    const int messages = static_cast<int>(state.range(0));
    Day& d = day();
    tq::tqXML small;
    if (messages != kMessages)
        d.u.PCXML->mBuff2XML(small, "PacketEPD.xml", tqbench::ufebsPacketCp1251(messages, false),
                             "PacketEPD.xml");
    tq::tqXML& q = messages != kMessages ? small : d.q;
    tq::EdDirectRead* direct = tq::EdDirectRead::of(*tq::edRegistry().find("ED101"));
    if (!direct) {
        state.SkipWithError("ED101 is not read directly");
        return;
    }
    std::vector<tq::EdRecord> kept;
    kept.reserve(static_cast<std::size_t>(messages));
    for (auto _ : state) {
        kept.clear();
        for (std::size_t pos = 1; pos <= q.records(); ++pos) {
            if (q.kind(pos) != tq::XmlKind::Element || q.name(pos) != "ED101")
                continue;
            if (direct->read(d.u, q, pos, 1))
                kept.push_back(direct->pack());
        }
        benchmark::DoNotOptimize(kept.data());
    }
    std::size_t bytes = 0;
    for (const tq::EdRecord& r : kept)
        bytes += r.heldBytes(sizeof(tq::gED101));
    if (!tqbench::countIs(state, "messages", kept.size(), static_cast<std::size_t>(messages)))
        return;
    state.counters["packed_B_per_message"] =
        static_cast<double>(bytes) / static_cast<double>(kept.size());
    state.counters["ns_per_message"] = benchmark::Counter(
        static_cast<double>(messages),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Libxml2Reader(benchmark::State& state) {
    const std::string& text = packet();
    std::size_t messages = 0;
    for (auto _ : state) {
        messages =
            tqbench::walkAndFree(xmlReaderForMemory(text.data(), static_cast<int>(text.size()),
                                                    nullptr, nullptr, XML_PARSE_HUGE),
                                 "ED101");
    }
    if (tqbench::countIs(state, "messages", messages, kMessages))
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The ED101 elements of a written packet, read back by libxml2: a writer's output must be a
// whole document with every message in it.
std::size_t writtenMessages(const std::string& path) {
    return tqbench::walkAndFree(xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_HUGE), "ED101");
}

void BM_PacketEPDWriter(benchmark::State& state) {
    Day& d = day();
    d.makeItems();
    const std::string path = tempPath("tq_bench_packet_out.xml");
    tq::gPacket head;
    head.EDNO = 100;
    head.EDDATE = tq::dateFromYmd(2024, 3, 15);
    head.EDAUTHOR = "4525225000";
    head.EDQUANTITY = kMessages;
    head.SYSTEMCODE = "01";
    tq::cEDPacket p;
    p.mInit(&d.u);
    for (auto _ : state)
        if (p.mPacketEPD_2_XML(path, head, d.items) != 1) {
            state.SkipWithError("the packet was not written");
            break;
        }
    if (state.error_occurred() ||
        tqbench::countIs(state, "messages", writtenMessages(path), kMessages))
        std::remove(path.c_str());
}

// The same elements and attributes, in UTF-8 as libxml2 writes them (converting to
// windows-1251 would only slow it down). Argument 1: the file is then synced to disk, as our
// writer does before it puts a packet in place.
void BM_Libxml2TextWriter(benchmark::State& state) {
    Day& d = day();
    d.makeItems();
    const std::string path = tempPath("tq_bench_packet_libxml2.xml");
    std::vector<std::vector<std::pair<std::string, std::string>>> rows;
    rows.reserve(d.items.size());
    for (const tq::EdAny& a : d.items) {
        std::string v;
        tq::edView(*a.type->table, a.rec.get(), v);
        std::vector<std::pair<std::string, std::string>> r;
        for (std::size_t s = 0; s < v.size();) {
            const std::size_t e = v.find('\n', s), eq = v.find('=', s);
            std::string k = v.substr(s, eq - s);
            for (char& c : k)
                if (c == '/')
                    c = '_';
            r.emplace_back(k, tq::cp1251ToUtf8(v.substr(eq + 1, e - eq - 1)));
            s = e + 1;
        }
        rows.push_back(std::move(r));
    }
    for (auto _ : state) {
        xmlTextWriterPtr w = xmlNewTextWriterFilename(path.c_str(), 0);
        if (!w) {
            state.SkipWithError("libxml2 did not open the file");
            return;
        }
        xmlTextWriterSetIndent(w, 1);
        xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr);
        xmlTextWriterStartElement(w, BAD_CAST "PacketEPD");
        xmlTextWriterWriteAttribute(w, BAD_CAST "xmlns", BAD_CAST "urn:cbr-ru:ed:v2.0");
        for (const auto& r : rows) {
            xmlTextWriterStartElement(w, BAD_CAST "ED101");
            for (const auto& [k, v] : r)
                xmlTextWriterWriteAttribute(w, BAD_CAST k.c_str(), BAD_CAST v.c_str());
            xmlTextWriterEndElement(w);
        }
        xmlTextWriterEndDocument(w);
        xmlFreeTextWriter(w);
        if (state.range(0)) {
            const int fd = ::open(path.c_str(), O_WRONLY);
            if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0) {
                state.SkipWithError("the file was not synced");
                break;
            }
        }
    }
    if (state.error_occurred() ||
        tqbench::countIs(state, "messages", writtenMessages(path), kMessages))
        std::remove(path.c_str());
}

// Our parse and libxml2's reader in alternate passes: ours over libxml2's, pass by pass. Our
// queue is counted and freed outside the time, before our next pass and after the last.
void BM_OurParseOverLibxml2Reader(benchmark::State& state) {
    const std::string& text = packet();
    tq::cXML x;
    x.mInit();
    x.FXML = 1;
    tq::tqXML q;
    tqbench::FewestNamed ours(x, q, "ED101");
    std::size_t theirs = SIZE_MAX;
    tqbench::alternatePassesEachFrom(
        state, [&] { ours.take(); }, "ours",
        [&] {
            x.mBuff2XML(q, "PacketEPD.xml", text, "PacketEPD.xml");
            ours.parsed();
        },
        [] {}, "libxml2",
        [&] {
            theirs = std::min(
                theirs,
                tqbench::walkAndFree(xmlReaderForMemory(text.data(), static_cast<int>(text.size()),
                                                        nullptr, nullptr, XML_PARSE_HUGE),
                                     "ED101"));
        },
        "ours_over_libxml2");
    ours.take();
    if (tqbench::countIs(state, "messages", ours.fewest(), kMessages))
        tqbench::countIs(state, "libxml2_messages", theirs, kMessages);
}

BENCHMARK(BM_OurParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurParseOverLibxml2Reader)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadRecordsThroughRegistry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectReadPacked)->Arg(kMessages)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Reader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacketEPDWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2TextWriter)->ArgName("synced")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
