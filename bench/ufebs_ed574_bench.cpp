// The service directory ED574 of 10,000 customers (generated): the tag queue, our reader, the
// day loader and the SWIFT BIC search's list, beside a libxml2 xmlTextReader walk of the same
// bytes that fills the same customer, exchange, sender and type records, in the same run and in
// alternate passes.
#include "bench_pairs.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "shell/program.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_family.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace tq;

// Sets how many customers are generated and how many each side must end up with. The five-digit
// fields in the record suit counts up to 100,000; beyond that the BIC numbers start again from 0.
constexpr int kCustomers = 10000;
// Matches the EDDate of the generated directory and lies inside the 2020-01-01 to 3000-12-31
// period given to every exchange.
const int32_t kDay = 81527; // 15 March 2024

// The static's initialiser runs on the first call only, so a process writes the file once, over
// any file an earlier run left, and later calls just return the path.
const std::string& directoryFile() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string p = std::string(tmp ? tmp : "/tmp") + "/tq_bench_ed574.xml";
        std::string s = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ED574 "
                        "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2024-03-15\" "
                        "EDAuthor=\"7777777000\" EDReceiver=\"4525999000\" DictionMode=\"2\">\n";
        // A record takes about 440 bytes here. snprintf would cut a longer one silently and leave
        // broken XML, so a longer record may need a larger buffer.
        char b[1024];
        for (int i = 0; i < kCustomers; ++i) {
            // For i = 42 this gives UIS 4500000042, BIC 044500042, SWIFTBIC BKRURU00042 and, once
            // the entities are decoded, the name Bank "42".
            std::snprintf(
                b, sizeof b,
                "<COSCustomerInfo UIS=\"45%08d\" BIC=\"0445%05d\" SWIFTBIC=\"BKRURU%05d\" "
                "IsFreeServices=\"1\" IsSuspensedExchange=\"1\" IsDailyDispatchES=\"1\" "
                "Name=\"Bank &quot;%d&quot;\"><ESExchangeInfo ServicesCode=\"1\" "
                "BeginDate=\"2020-01-01\" EndDate=\"3000-12-31\" ESSize=\"1000\">"
                "<COSSenderInfo UIS=\"9999999999\" SWIFTBIC=\"ZZZZRUZZZZZ\">"
                "<SWIFTTypeList SWIFTTypeNo=\"MT103\"/><SWIFTTypeList "
                "SWIFTTypeNo=\"MT202\"/></COSSenderInfo></ESExchangeInfo>"
                "</COSCustomerInfo>\n",
                i, i % 100000, i, i);
            s += b;
        }
        s += "</ED574>\n";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(p, std::ios::binary) << s;
        return p;
    }();
    return path;
}

struct Assembled {
    // Held as a function-local static, because the benchmark library may call a benchmark function
    // several times and the types need to be assembled before the registry is first used.
    Assembled() { assembleUfebs(); }
};

// Our road once: the tag queue, the reader, the day loader and the search's list, over the
// day `u` (its lists cleared first). The customers listed; the failed step in `failed`.
std::size_t ourPass(cUFEBC& u, const std::string& text, const char*& failed) {
    // Customers of the previous pass would otherwise still be in the day when the search's list is
    // built. The clearing is part of the timed pass.
    u.clearDayLists();
    tqXML q;
    u.PCXML->mBuff2XML(q, "t", text, "t.xml");
    EdAny a = edRegistry().make("ED574");
    std::size_t pos = 1;
    // Positions count from 1. The scan steps over whatever precedes the root element, and has()
    // ends it if there is no ED574.
    while (q.has(pos) && !(q.kind(pos) == XmlKind::Element && q.name(pos) == "ED574"))
        ++pos;
    if (edRegistry().read(u, a, q, pos, 1) != 0) {
        failed = "the directory did not read";
        return 0;
    }
    EdLoadContext at;
    at.fileId = 1;
    // As the day load takes a single message: released right after, so moved in.
    at.take = true;
    // The load may move the contents out of `a`, so nothing below reads it again.
    if (edRegistry().load(u, a, at) != 0) {
        failed = "the directory did not load";
        return 0;
    }
    std::vector<tqCOSCISelect> list;
    mFillSWIFTBICList(u, list, 1, {});
    benchmark::DoNotOptimize(list.size());
    return list.size();
}

// Called before the timing starts, so disk reads stay out of the passes and both sides parse from
// memory.
std::string directoryText() {
    std::ifstream f(directoryFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// True when every customer was listed; the benchmark fails otherwise.
bool listedAll(benchmark::State& state, std::size_t listed, const char* failed) {
    // Tested before the count: a failed step also returns 0 customers, and the count message would
    // hide the real cause.
    if (failed) {
        state.SkipWithError(failed);
        return false;
    }
    if (listed == static_cast<std::size_t>(kCustomers))
        return true;
    state.SkipWithError(("not every customer listed: " + std::to_string(listed) + " of " +
                         std::to_string(kCustomers))
                            .c_str());
    return false;
}

void BM_OurReadLoadSearch(benchmark::State& state) {
    static Assembled once;
    const std::string text = directoryText();
    cUFEBC u;
    u.mInit();
    // Set after mInit, so nothing done there can replace the fixed day.
    u.LDATE = kDay;
    const char* failed = nullptr;
    std::size_t listed = 0;
    // Leaving the loop early needs an error on the state. listedAll sets one for exactly the
    // counts that break here.
    for (auto _ : state)
        if ((listed = ourPass(u, text, failed)) != static_cast<std::size_t>(kCustomers))
            break;
    (void)listedAll(state, listed, failed);
}
BENCHMARK(BM_OurReadLoadSearch)->Unit(benchmark::kMillisecond);

// The same records filled by libxml2's pull reader from the same bytes; false when it could not
// read them to their end.
bool libxml2Pass(const std::string& text, gED574& r) {
    // Starts from an empty record, so customers do not pile up when a caller passes the same one
    // again.
    r = gED574();
    // The size goes in as an int, which the directory of some 4.4 MB fits easily. With no encoding
    // given, libxml2 takes it from the XML declaration.
    xmlTextReaderPtr rd =
        xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0);
    if (!rd)
        return false;
    int last = 0;
    // libxml2 returns an allocated copy that the caller must free, or null for an absent
    // attribute, which becomes an empty string. ChangeType is never generated, so it takes that
    // path for every customer.
    auto attr = [&](const char* n) {
        xmlChar* v = xmlTextReaderGetAttribute(rd, BAD_CAST n);
        std::string s = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
        return s;
    };
    // The read gives 1 for a node, 0 at the end of the document and -1 on an error, so the value
    // left in `last` tells a full walk from a broken one.
    while ((last = xmlTextReaderRead(rd)) == 1) {
        if (xmlTextReaderNodeType(rd) != XML_READER_TYPE_ELEMENT)
            continue;
        // The name belongs to the reader and must not be freed, unlike the attribute values.
        const char* n = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(rd));
        if (!std::strcmp(n, "ED574")) {
            r.EDNO = std::atoi(attr("EDNo").c_str());
            r.EDDATE = edParseDate(attr("EDDate"));
            r.EDAUTHOR = attr("EDAuthor");
            r.EDRECEIVER = attr("EDReceiver");
            r.DICTIONMODE = attr("DictionMode");
        } else if (!std::strcmp(n, "COSCustomerInfo")) {
            // Every attribute our reader takes of a customer.
            tqCOSCustomerInfo c;
            c.UIS = attr("UIS");
            c.BIC = attr("BIC");
            c.SWIFTBIC = attr("SWIFTBIC");
            c.NAME = attr("Name");
            c.ISFREESERVICES = attr("IsFreeServices");
            c.ISSUSPENSEDEXCHANGE = attr("IsSuspensedExchange");
            c.ISDAILYDISPATCHES = attr("IsDailyDispatchES");
            c.CHANGETYPE = attr("ChangeType");
            // Taken before the push, so IDs count from 1: the first customer gets 0 + 1.
            c.ID = static_cast<int32_t>(r.PQCOSCUSTOMERINFO.size() + 1);
            r.PQCOSCUSTOMERINFO.push_back(c);
        } else if (!std::strcmp(n, "ESExchangeInfo") && !r.PQCOSCUSTOMERINFO.empty()) {
            tqESExchangeInfo e;
            e.SERVICESCODE = attr("ServicesCode");
            e.BEGINDATE = edParseDate(attr("BeginDate"));
            e.ENDDATE = edParseDate(attr("EndDate"));
            e.ESSIZE = attr("ESSize");
            // A parent's start tag always comes before its children, so the last customer in the
            // list is the one being read. The emptiness tests in the conditions keep back() off an
            // empty list.
            r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.push_back(e);
        } else if (!std::strcmp(n, "COSSenderInfo") && !r.PQCOSCUSTOMERINFO.empty() &&
                   !r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.empty()) {
            tqCOSSenderInfo s;
            s.UIS = attr("UIS");
            s.SWIFTBIC = attr("SWIFTBIC");
            r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.back().PQCOSSENDERINFO.push_back(s);
        } else if (!std::strcmp(n, "SWIFTTypeList") && !r.PQCOSCUSTOMERINFO.empty() &&
                   !r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.empty() &&
                   !r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.back().PQCOSSENDERINFO.empty()) {
            tqSWIFTTypeList l;
            l.SWIFTTYPENO = attr("SWIFTTypeNo");
            r.PQCOSCUSTOMERINFO.back()
                .PQESEXCHANGEINFO.back()
                .PQCOSSENDERINFO.back()
                .PQSWIFTTYPELIST.push_back(l);
        }
    }
    // No branch returns from inside the loop, so the reader is freed after a failed walk too.
    xmlFreeTextReader(rd);
    return last == 0;
}

// Every customer with its exchange, sender and both types.
bool readWhole(const gED574& r) {
    // The tests run from the outside in, and each size test guards the back() or [0] after it. The
    // nested counts are taken from the last customer.
    return r.PQCOSCUSTOMERINFO.size() == static_cast<std::size_t>(kCustomers) &&
           r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.size() == 1 &&
           r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO[0].PQCOSSENDERINFO.size() == 1 &&
           r.PQCOSCUSTOMERINFO.back()
                   .PQESEXCHANGEINFO[0]
                   .PQCOSSENDERINFO[0]
                   .PQSWIFTTYPELIST.size() == 2;
}

void BM_LibxmlTextReader(benchmark::State& state) {
    const std::string text = directoryText();
    for (auto _ : state) {
        // Made anew in each iteration, so building and releasing the records is part of the
        // measured time.
        gED574 r;
        if (!libxml2Pass(text, r)) {
            state.SkipWithError("libxml2 did not read the directory to its end");
            return;
        }
        benchmark::DoNotOptimize(r.PQCOSCUSTOMERINFO.size());
        if (!readWhole(r)) {
            state.SkipWithError("not every customer read whole");
            return;
        }
    }
}
BENCHMARK(BM_LibxmlTextReader)->Unit(benchmark::kMillisecond);

// The two in alternate passes: our road over libxml2's, pass by pass. Every pass of each side
// is checked.
void BM_OursOverLibxml2(benchmark::State& state) {
    static Assembled once;
    const std::string text = directoryText();
    cUFEBC u;
    u.mInit();
    u.LDATE = kDay;
    const char* failed = nullptr;
    // Keeps the fewest customers any pass listed, starting from the largest value so the first
    // pass always replaces it. Passes of 10000, 9998 and 10000 leave 9998.
    std::size_t listed = SIZE_MAX;
    bool whole = true;
    tqbench::alternatePasses(
        state, "ours", [&] { listed = std::min(listed, ourPass(u, text, failed)); }, "libxml2",
        [&] {
            gED574 r;
            // `whole` stands last on purpose: placed first, one bad pass would short-circuit the
            // later ones and they would be timed doing nothing.
            whole = libxml2Pass(text, r) && readWhole(r) && whole;
        },
        "ours_over_libxml2");
    if (listedAll(state, listed, failed) && !whole)
        state.SkipWithError("libxml2 did not read every customer whole");
}
// The iteration count is fixed, not chosen by the library from the elapsed time.
BENCHMARK(BM_OursOverLibxml2)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

// Expands to main(), so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
