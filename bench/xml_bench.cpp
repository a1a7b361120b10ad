// The XML reader on a day's payment packet (100,000 ED101 in a PacketEPD, about 55 MB),
// once UTF-8 and once windows-1251, beside libxml2's pull reader and pugixml's parse (of its
// own copy and in place) of the same bytes, and the floor of a reader that copies each name and
// value once; every parser warmed by one parse first. Our parse reads the values that need no
// change from the packet it was given, which the caller keeps (mBuff2XMLKept); BM_TqXmlCopied
// is the parse that copies every value into the queue. Counters: entries of our tag queue and
// the queue's memory per input byte (the packet itself is the caller's and not counted).
#include "bench_count.h"
#include "bench_pairs.h"
#include "ufebs_packet.h"

#include "common/xml.h"
#include "platform/codepage.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <vector>

namespace {

constexpr int kMessages = 100000;

// The packet is written to the temporary folder and read back, as a day load reads it.
const std::string& packet(bool utf8) {
    static std::string bytes[2];
    std::string& b = bytes[utf8 ? 1 : 0];
    if (b.empty()) {
        std::string text = tqbench::ufebsPacketCp1251(kMessages, utf8);
        if (utf8)
            text = tq::cp1251ToUtf8(text);
        const char* tmp = std::getenv("TMPDIR");
        const std::string path = std::string(tmp ? tmp : "/tmp") + "/tq_bench_packet_" +
                                 (utf8 ? "utf8" : "cp1251") + ".xml";
        {
            std::ofstream f(path, std::ios::binary | std::ios::trunc);
            f.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        std::ifstream f(path, std::ios::binary);
        std::ostringstream o;
        o << f.rdbuf();
        b = o.str();
        std::remove(path.c_str());
    }
    return b;
}

void tqXmlParse(benchmark::State& state, bool kept) {
    const std::string& text = packet(state.range(0) != 0);
    tq::cXML x;
    x.mInit();
    x.FXML = 1;
    tq::tqXML q;
    const auto parse = [&] {
        if (kept)
            x.mBuff2XMLKept(q, "PacketEPD.xml", text, "PacketEPD.xml");
        else
            x.mBuff2XML(q, "PacketEPD.xml", text, "PacketEPD.xml");
    };
    // One parse before the timing, as the peers get: the first one pays for fresh pages.
    parse();
    x.mFreeQueue(q);
    std::size_t entries = 0, peak = 0, messages = 0;
    for (auto _ : state) {
        parse();
        entries = q.records();
        peak = std::max(peak, q.memoryBytes());
        benchmark::DoNotOptimize(q.data(q.records()));
        state.PauseTiming();
        messages = tqbench::countNamed(q, "ED101");
        x.mFreeQueue(q);
        state.ResumeTiming();
    }
    if (!tqbench::countIs(state, "messages", messages, kMessages))
        return;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["input_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["queue_bytes_per_input_byte"] =
        static_cast<double>(peak) / static_cast<double>(text.size());
}

void BM_TqXml(benchmark::State& state) {
    tqXmlParse(state, true);
}

void BM_TqXmlCopied(benchmark::State& state) {
    tqXmlParse(state, false);
}

void BM_Libxml2Reader(benchmark::State& state) {
    const std::string& text = packet(state.range(0) != 0);
    std::size_t nodes = 0, messages = 0;
    int last = 0;
    for (auto _ : state) {
        nodes = messages = 0;
        xmlTextReaderPtr r = xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr,
                                                nullptr, XML_PARSE_HUGE);
        while ((last = xmlTextReaderRead(r)) == 1) {
            ++nodes;
            if (xmlTextReaderNodeType(r) == XML_READER_TYPE_ELEMENT &&
                std::strcmp(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(r)),
                            "ED101") == 0)
                ++messages;
            benchmark::DoNotOptimize(xmlTextReaderConstLocalName(r));
            benchmark::DoNotOptimize(xmlTextReaderConstValue(r));
            while (xmlTextReaderMoveToNextAttribute(r) == 1) {
                ++nodes;
                benchmark::DoNotOptimize(xmlTextReaderConstLocalName(r));
                benchmark::DoNotOptimize(xmlTextReaderConstValue(r));
            }
        }
        xmlFreeTextReader(r);
        if (last != 0)
            break;
    }
    // Read to its end without an error, every message met.
    if (last != 0) {
        state.SkipWithError("libxml2 did not read the packet to its end");
        return;
    }
    if (!tqbench::countIs(state, "messages", messages, kMessages))
        return;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["nodes"] = static_cast<double>(nodes);
}

// pugixml's pages stay with the process between its parses, as our queue's chunks stay in
// their pool: the heap is not given back to the system when a document is freed.
void keepPugixmlPages() {
    static const bool kept = mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;
    (void)kept;
}

// pugixml's parse of a copy it makes itself, the document freed in the timing as ours is.
void BM_PugixmlLoadBuffer(benchmark::State& state) {
    const std::string& text = packet(state.range(0) != 0);
    keepPugixmlPages();
    {
        // The first parse pays for fresh pages of the heap; the later ones reuse them.
        pugi::xml_document warm;
        warm.load_buffer(text.data(), text.size());
    }
    std::size_t messages = 0;
    for (auto _ : state) {
        pugi::xml_document doc;
        auto res = doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(res.status);
        state.PauseTiming();
        messages = res ? tqbench::countElements(doc, "ED101") : 0;
        state.ResumeTiming();
    }
    if (tqbench::countIs(state, "messages", messages, kMessages))
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_PugixmlInplace(benchmark::State& state) {
    const std::string& text = packet(state.range(0) != 0);
    std::vector<char> buf(text.size());
    keepPugixmlPages();
    {
        std::vector<char> first(text.begin(), text.end());
        pugi::xml_document warm;
        warm.load_buffer_inplace(first.data(), first.size());
    }
    std::size_t messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(text.begin(), text.end(), buf.begin());
        state.ResumeTiming();
        pugi::xml_document doc;
        auto res = doc.load_buffer_inplace(buf.data(), buf.size());
        benchmark::DoNotOptimize(res.status);
        state.PauseTiming();
        // A parse that stopped at an error counts nothing, whatever it built before it.
        messages = res ? tqbench::countElements(doc, "ED101") : 0;
        state.ResumeTiming();
    }
    if (tqbench::countIs(state, "messages", messages, kMessages))
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Our parse (the values kept in the packet) and pugixml's load_buffer in alternate passes: our
// time over pugixml's, pass by pass. Each side's result is counted and let go outside the time,
// before that side's next pass and after the last one; the fewest messages any pass of each
// gave are checked.
void BM_TqXmlOverPugixml(benchmark::State& state) {
    const std::string& text = packet(state.range(0) != 0);
    keepPugixmlPages();
    tq::cXML x;
    x.mInit();
    x.FXML = 1;
    tq::tqXML q;
    pugi::xml_document doc;
    tqbench::FewestNamed ours(x, q, "ED101");
    bool loaded = false;
    std::size_t theirs = SIZE_MAX;
    const auto countTheirs = [&] {
        if (loaded)
            theirs = std::min(theirs, tqbench::countElements(doc, "ED101"));
        doc.reset();
        loaded = false;
    };
    // Both warmed by one parse first, as in the benchmarks above.
    x.mBuff2XMLKept(q, "PacketEPD.xml", text, "PacketEPD.xml");
    x.mFreeQueue(q);
    (void)doc.load_buffer(text.data(), text.size());
    doc.reset();
    tqbench::alternatePassesEachFrom(
        state, [&] { ours.take(); }, "tqxml",
        [&] {
            x.mBuff2XMLKept(q, "PacketEPD.xml", text, "PacketEPD.xml");
            ours.parsed();
        },
        countTheirs, "pugixml",
        [&] {
            // A parse that stopped at an error counts nothing.
            loaded = static_cast<bool>(doc.load_buffer(text.data(), text.size()));
            if (!loaded)
                theirs = 0;
        },
        "tqxml_over_pugixml");
    ours.take();
    countTheirs();
    if (tqbench::countIs(state, "messages", ours.fewest(), kMessages))
        tqbench::countIs(state, "pugixml_messages", theirs, kMessages);
}

// The part of a UTF-8 parse that pugixml does not do and a queue of windows-1251 values must:
// the packet's non-ASCII texts (values between quotes and texts between tags), each converted
// to windows-1251 once into one reused buffer by a two-byte table, with no store, no hash and
// no parse (the texts are found before the timing). pugixml's load_buffer plus this time is the
// floor of a UTF-8 parse that gives windows-1251 values without reusing a converted text.
void BM_Utf8TextsFloor(benchmark::State& state) {
    const std::string& text = packet(true);
    std::vector<std::string_view> texts;
    std::size_t from = 0;
    bool high = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<' || c == '>' || c == '"') {
            if (high)
                texts.emplace_back(text.data() + from, i - from);
            from = i + 1;
            high = false;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
        }
    }
    std::array<char, 0x800> table{};
    for (char32_t u = 0; u < 0x800; ++u) {
        const int v = tq::unicodeToCp1251(u);
        table[u] = v < 0 ? tq::kUnmappable : static_cast<char>(v);
    }
    std::vector<char> out(1 << 16);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string_view t : texts) {
            std::size_t o = 0;
            for (std::size_t i = 0; i < t.size(); ++o) {
                const unsigned char c = static_cast<unsigned char>(t[i]);
                if (c < 0x80 || i + 1 == t.size()) {
                    out[o] = static_cast<char>(c);
                    ++i;
                } else {
                    const unsigned char c2 = static_cast<unsigned char>(t[i + 1]);
                    out[o] = table[((c & 0x1Fu) << 6) | (c2 & 0x3Fu)];
                    i += 2;
                }
            }
            bytes += o;
            benchmark::DoNotOptimize(out.data());
        }
    }
    // One windows-1251 byte for each character of the texts: every byte that does not go on
    // a character of UTF-8 before it.
    std::size_t characters = 0;
    for (const std::string_view t : texts)
        for (const char c : t)
            characters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    // The generator's packet holds 46 non-ASCII texts in every ten messages.
    if (tqbench::countIs(state, "texts", texts.size(), std::size_t(46) * kMessages / 10))
        tqbench::countIs(state, "out_bytes", bytes, characters);
}

// A single message, as the readers of receipts and envelopes parse it: a local queue made,
// filled and freed for each document.
// The floor of a reader that keeps its own copy of what it read, as our queue does: one pass
// that finds each tag, attribute and text of the same bytes and copies each name and value once
// into a store kept between passes (an entry of 16 bytes each: where its name and value stand,
// its kind and level), with no checks, no entities and no change of encoding. pugixml's
// load_buffer copies the whole input once and parses that copy in place.
struct FloorEntry {
    uint32_t name, value;
    uint16_t nameLen, kind;
    uint32_t valueLen;
};

std::size_t copyOncePass(const std::string& text, std::vector<FloorEntry>& entries,
                         std::string& store) {
    entries.clear();
    store.clear();
    std::size_t messages = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    auto keep = [&](const char* s, std::size_t n) {
        const auto at = static_cast<uint32_t>(store.size());
        store.append(s, n);
        return at;
    };
    auto isName = [](char c) {
        return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '>' && c != '/' && c != '=';
    };
    while (p < end) {
        const char* lt = static_cast<const char*>(std::memchr(p, '<', std::size_t(end - p)));
        if (!lt)
            break;
        // The text before the tag, when it is more than blanks.
        const char* t = p;
        while (t < lt && (*t == ' ' || *t == '\n' || *t == '\r' || *t == '\t'))
            ++t;
        if (t < lt)
            entries.push_back({0, keep(p, std::size_t(lt - p)), 0, 2, uint32_t(lt - p)});
        p = lt + 1;
        if (p < end && (*p == '/' || *p == '?' || *p == '!')) {
            const char* gt = static_cast<const char*>(std::memchr(p, '>', std::size_t(end - p)));
            p = gt ? gt + 1 : end;
            continue;
        }
        const char* n = p;
        while (p < end && isName(*p))
            ++p;
        messages += std::size_t(p - n) == 5 && std::memcmp(n, "ED101", 5) == 0;
        entries.push_back({keep(n, std::size_t(p - n)), 0, uint16_t(p - n), 0, 0});
        for (;;) {
            while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
                ++p;
            if (p >= end || *p == '>' || *p == '/')
                break;
            const char* an = p;
            while (p < end && isName(*p))
                ++p;
            const std::size_t anLen = std::size_t(p - an);
            const char* q = static_cast<const char*>(std::memchr(p, '"', std::size_t(end - p)));
            if (!q)
                return messages;
            const char* v = q + 1;
            const char* ve = static_cast<const char*>(std::memchr(v, '"', std::size_t(end - v)));
            if (!ve)
                return messages;
            const uint32_t at = keep(an, anLen);
            entries.push_back(
                {at, keep(v, std::size_t(ve - v)), uint16_t(anLen), 1, uint32_t(ve - v)});
            p = ve + 1;
        }
        const char* gt = static_cast<const char*>(std::memchr(p, '>', std::size_t(end - p)));
        p = gt ? gt + 1 : end;
    }
    return messages;
}

void BM_CopyOnceFloor(benchmark::State& state) {
    const std::string& text = packet(state.range(0) != 0);
    std::vector<FloorEntry> entries;
    std::string store;
    (void)copyOncePass(text, entries, store); // warmed as the others are
    std::size_t messages = 0;
    for (auto _ : state) {
        messages = copyOncePass(text, entries, store);
        benchmark::DoNotOptimize(store.data());
    }
    if (!tqbench::countIs(state, "messages", messages, kMessages))
        return;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["entries"] = static_cast<double>(entries.size());
    state.counters["store_bytes_per_input_byte"] =
        static_cast<double>(store.size() + entries.size() * sizeof(FloorEntry)) /
        static_cast<double>(text.size());
}

const std::string& oneMessage() {
    static const std::string text = tq::cp1251ToUtf8(tqbench::ufebsPacketCp1251(1, true));
    return text;
}

void BM_TqXmlSmall(benchmark::State& state) {
    const std::string& text = oneMessage();
    tq::cXML x;
    x.mInit();
    // One parse before the timing says what every parse must give: the message in a queue of
    // that many entries.
    std::size_t want = 0;
    {
        tq::tqXML q;
        x.mBuff2XML(q, "ED101.xml", text, "ED101.xml");
        want = q.records();
        if (!tqbench::countIs(state, "messages", tqbench::countNamed(q, "ED101"), 1))
            return;
        x.mFreeQueue(q);
    }
    std::size_t entries = 0;
    for (auto _ : state) {
        tq::tqXML q;
        x.mBuff2XML(q, "ED101.xml", text, "ED101.xml");
        entries = q.records();
        benchmark::DoNotOptimize(q.data(q.records()));
        x.mFreeQueue(q);
        if (entries != want)
            break;
    }
    if (tqbench::countIs(state, "entries", entries, want))
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Libxml2ReaderSmall(benchmark::State& state) {
    const std::string& text = oneMessage();
    std::size_t messages = 0;
    int last = 0;
    for (auto _ : state) {
        xmlTextReaderPtr r =
            xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0);
        if (!r) {
            state.SkipWithError("libxml2 did not open the message");
            return;
        }
        messages = 0;
        while ((last = xmlTextReaderRead(r)) == 1) {
            const xmlChar* name = xmlTextReaderConstLocalName(r);
            messages += xmlTextReaderNodeType(r) == XML_READER_TYPE_ELEMENT &&
                        std::strcmp(reinterpret_cast<const char*>(name), "ED101") == 0;
            benchmark::DoNotOptimize(name);
            while (xmlTextReaderMoveToNextAttribute(r) == 1)
                benchmark::DoNotOptimize(xmlTextReaderConstValue(r));
        }
        xmlFreeTextReader(r);
        if (last != 0)
            break;
    }
    if (last != 0)
        state.SkipWithError("libxml2 did not read the message to its end");
    else if (tqbench::countIs(state, "messages", messages, 1))
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_TqXmlSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libxml2ReaderSmall)->Unit(benchmark::kMicrosecond);

// Argument: 1 UTF-8, 0 windows-1251. Each runs for at least two seconds, so that a time is the
// mean of many parses.
BENCHMARK(BM_TqXml)->ArgName("utf8")->Arg(1)->Arg(0)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TqXmlCopied)->ArgName("utf8")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlLoadBuffer)
    ->ArgName("utf8")
    ->Arg(1)
    ->Arg(0)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TqXmlOverPugixml)
    ->ArgName("utf8")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8TextsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOnceFloor)->ArgName("utf8")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlInplace)
    ->ArgName("utf8")
    ->Arg(1)
    ->Arg(0)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Reader)->ArgName("utf8")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
