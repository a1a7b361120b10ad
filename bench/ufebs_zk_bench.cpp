// Normalised texts of a PacketEPD's 10,000 ED101 (the texts their protection codes are made
// over), built from the records through the field tables, beside libxml2's canonical form
// (xmlC14NDocSaveTo) of the same messages, each parsed beforehand into a document of its own.
// Both sides start from the parsed message and produce one text per message.
#include "bench_count.h"
#include "bench_pairs.h"
#include "ufebs_packet.h"

#include "common/xml.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/zk_spec.h"
#include "ufebs/incoming/incoming.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/payment_records.h"
#include "ufebs/payments/ufebc_zk.h"

#include <benchmark/benchmark.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kMessages = 10000;

struct Messages {
    tq::cUFEBC u;
    std::vector<tq::gED101> records;
    std::vector<xmlDocPtr> docs;
    std::size_t bytes = 0;

    Messages() {
        tq::registerUfebsPayments();
        tq::registerUfebsIncoming();
        tq::registerUfebsZK();
        u.mInit();
        const std::string packet = tqbench::ufebsPacketCp1251(kMessages, false);
        bytes = packet.size();
        tq::tqXML q;
        u.PCXML->mBuff2XML(q, "PacketEPD.xml", packet, "PacketEPD.xml");
        tq::EdAny a = tq::edRegistry().make("ED101");
        for (std::size_t pos = 1; pos <= q.records(); ++pos) {
            if (q.kind(pos) != tq::XmlKind::Element || q.name(pos) != "ED101")
                continue;
            if (tq::edRegistry().read(u, a, q, pos, 1) != 0)
                continue;
            tq::gED101 r = *static_cast<tq::gED101*>(a.rec.get());
            r.XMLNS = "urn:cbr-ru:ed:v2.0"; // the packet's namespace
            records.push_back(r);
        }
        // Each message as a document of its own in the packet's namespace.
        const std::string ns = " xmlns=\"urn:cbr-ru:ed:v2.0\"";
        for (std::size_t at = packet.find("<ED101 "); at != std::string::npos;
             at = packet.find("<ED101 ", at + 1)) {
            const std::size_t end = packet.find("</ED101>", at) + 8;
            std::string one = packet.substr(at, end - at);
            one.insert(6, ns);
            docs.push_back(xmlReadMemory(one.data(), static_cast<int>(one.size()), "ED101.xml",
                                         "windows-1251", 0));
        }
    }
    // Every message of the packet read into its record and parsed by libxml2.
    bool whole() const {
        return records.size() == static_cast<std::size_t>(kMessages) &&
               docs.size() == static_cast<std::size_t>(kMessages) &&
               std::find(docs.begin(), docs.end(), nullptr) == docs.end();
    }
    ~Messages() {
        for (xmlDocPtr d : docs)
            xmlFreeDoc(d);
    }
};

Messages& messages() {
    static Messages m;
    return m;
}

// FNV-1a over every text and its length, in message order: equal before and after a change of
// the builder when the texts are. `covered` counts the texts that are the message's element
// whole and hold its payer's and payee's accounts, as a protection code must cover them.
std::string textsHash(tq::cUFEBC_ZK& zk, std::vector<tq::gED101>& records, std::size_t& covered) {
    tqbench::TextsHash h;
    std::string text;
    covered = 0;
    for (tq::gED101& r : records) {
        text.clear();
        const bool built = zk.mNK_ED101(r, text) == 0;
        const auto holds = [&](std::string_view account) {
            return text.find("PersonalAcc=\"" + std::string(account) + "\"") != std::string::npos;
        };
        covered += built && text.starts_with("<n1:ED101 ") && text.ends_with("</n1:ED101>") &&
                   holds(r.GPAYER.PERSONALACC.view()) && holds(r.GPAYEE.PERSONALACC.view());
        h.add(text);
    }
    return h.label();
}

void BM_OurNormalisedTexts(benchmark::State& state) {
    Messages& m = messages();
    if (!m.whole()) {
        state.SkipWithError("not every message of the packet was read");
        return;
    }
    tq::cUFEBC_ZK zk(&m.u);
    std::string text;
    std::size_t out = 0, made = 0;
    for (auto _ : state) {
        out = made = 0;
        for (tq::gED101& r : m.records) {
            text.clear();
            // A message counts once its text is built, and it is not empty.
            made += zk.mNK_ED101(r, text) == 0 && !text.empty();
            out += text.size();
            benchmark::DoNotOptimize(text.data());
        }
    }
    if (!tqbench::countIs(state, "messages", made, kMessages))
        return;
    std::size_t covered = 0;
    const std::string hash = textsHash(zk, m.records, covered);
    if (!tqbench::countIs(state, "texts_with_parties", covered, kMessages))
        return;
    state.counters["text_bytes"] = static_cast<double>(out);
    state.SetLabel(hash);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * m.records.size()));
}

// libxml2's canonical form of one message's document: the bytes it wrote, and whether it wrote
// it whole (the message's element from its start tag with the namespace to its end tag).
struct Canonical {
    std::size_t bytes = 0;
    bool whole = false;
};
Canonical libxml2Canonical(xmlDocPtr d) {
    xmlBufferPtr b = xmlBufferCreate();
    xmlOutputBufferPtr o = xmlOutputBufferCreateBuffer(b, nullptr);
    const int written = xmlC14NDocSaveTo(d, nullptr, XML_C14N_1_0, nullptr, 0, o);
    xmlOutputBufferClose(o);
    const std::string_view c(reinterpret_cast<const char*>(xmlBufferContent(b)),
                             static_cast<std::size_t>(std::max(xmlBufferLength(b), 0)));
    benchmark::DoNotOptimize(c.data());
    const Canonical r{c.size(), written > 0 && c.starts_with("<ED101 xmlns=\"urn:cbr-ru:ed:v2.0\"") &&
                                    c.ends_with("</ED101>")};
    xmlBufferFree(b);
    return r;
}

void BM_Libxml2C14N(benchmark::State& state) {
    Messages& m = messages();
    if (!m.whole()) {
        state.SkipWithError("not every message of the packet was read");
        return;
    }
    std::size_t out = 0, made = 0;
    for (auto _ : state) {
        out = made = 0;
        for (xmlDocPtr d : m.docs) {
            // A message counts once libxml2 has written its canonical form whole.
            const Canonical c = libxml2Canonical(d);
            made += c.whole;
            out += c.bytes;
        }
    }
    if (!tqbench::countIs(state, "messages", made, kMessages))
        return;
    state.counters["text_bytes"] = static_cast<double>(out);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * m.docs.size()));
}

// The two in alternate passes: our texts over libxml2's canonical forms, pass by pass. Every
// pass of each side must make every message's text.
void BM_OurTextsOverLibxml2C14N(benchmark::State& state) {
    Messages& m = messages();
    if (!m.whole()) {
        state.SkipWithError("not every message of the packet was read");
        return;
    }
    tq::cUFEBC_ZK zk(&m.u);
    std::string text;
    std::size_t ours = SIZE_MAX, theirs = SIZE_MAX;
    tqbench::alternatePasses(
        state, "ours",
        [&] {
            std::size_t made = 0;
            for (tq::gED101& r : m.records) {
                text.clear();
                made += zk.mNK_ED101(r, text) == 0 && !text.empty();
                benchmark::DoNotOptimize(text.data());
            }
            ours = std::min(ours, made);
        },
        "c14n",
        [&] {
            std::size_t made = 0;
            for (xmlDocPtr d : m.docs)
                made += libxml2Canonical(d).whole;
            theirs = std::min(theirs, made);
        },
        "ours_over_c14n");
    if (tqbench::countIs(state, "messages", ours, kMessages))
        tqbench::countIs(state, "c14n_messages", theirs, kMessages);
}

BENCHMARK(BM_OurNormalisedTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurTextsOverLibxml2C14N)->Unit(benchmark::kMillisecond)->Iterations(20);
// The texts of the first 1,000 messages built ten times over into one kept room, as a check
// builds them: the records stay in the cache, so this is the builder's own work.
void BM_OurTextsInCache(benchmark::State& state) {
    Messages& m = messages();
    if (!m.whole()) {
        state.SkipWithError("not every message of the packet was read");
        return;
    }
    const tq::ZkText* z = tq::zkText("ED101", tq::tED101());
    if (!z) {
        state.SkipWithError("ED101 has no bound text");
        return;
    }
    constexpr std::size_t kHot = 1000;
    std::string room;
    std::size_t texts = 0, out = 0;
    for (auto _ : state) {
        texts = out = 0;
        for (int pass = 0; pass < 10; ++pass)
            for (std::size_t k = 0; k < kHot && k < m.records.size(); ++k) {
                const std::string_view t = z->buildIn(&m.records[k], room);
                benchmark::DoNotOptimize(t.data());
                out += t.size();
                texts += !t.empty();
            }
    }
    if (!tqbench::countIs(state, "texts", texts, 10 * kHot))
        return;
    state.counters["text_bytes"] = static_cast<double>(out);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts));
}
BENCHMARK(BM_OurTextsInCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2C14N)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
