// The service directory ED574 of 10,000 customers (generated): the tag queue, our reader, the
// day loader and the SWIFT BIC search's list, beside a libxml2 xmlTextReader walk that fills the
// same customer, exchange, sender and type records, in the same run.
#include "common/tqxml.h"
#include "common/xml.h"
#include "shell/program.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_family.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace tq;

constexpr int kCustomers = 10000;
const int32_t kDay = 81527; // 15 March 2024

const std::string& directoryFile() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string p = std::string(tmp ? tmp : "/tmp") + "/tq_bench_ed574.xml";
        std::string s = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ED574 "
                        "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2024-03-15\" "
                        "EDAuthor=\"7777777000\" EDReceiver=\"4525999000\" DictionMode=\"2\">\n";
        char b[1024];
        for (int i = 0; i < kCustomers; ++i) {
            std::snprintf(b, sizeof b,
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
        std::ofstream(p, std::ios::binary) << s;
        return p;
    }();
    return path;
}

struct Assembled {
    Assembled() { assembleUfebs(); }
};

void BM_OurReadLoadSearch(benchmark::State& state) {
    static Assembled once;
    const std::string& path = directoryFile();
    std::string text;
    {
        std::ifstream f(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(f), {});
    }
    cUFEBC u;
    u.mInit();
    u.LDATE = kDay;
    for (auto _ : state) {
        u.clearDayLists();
        tqXML q;
        u.PCXML->mBuff2XML(q, "t", text, "t.xml");
        EdAny a = edRegistry().make("ED574");
        std::size_t pos = 1;
        while (q.has(pos) && !(q.kind(pos) == XmlKind::Element && q.name(pos) == "ED574"))
            ++pos;
        if (edRegistry().read(u, a, q, pos, 1) != 0) {
            state.SkipWithError("the directory did not read");
            return;
        }
        EdLoadContext at;
        at.fileId = 1;
        // As the day load takes a single message: released right after, so moved in.
        at.take = true;
        if (edRegistry().load(u, a, at) != 0) {
            state.SkipWithError("the directory did not load");
            return;
        }
        std::vector<tqCOSCISelect> list;
        mFillSWIFTBICList(u, list, 1, {});
        benchmark::DoNotOptimize(list.size());
        if (list.size() != static_cast<std::size_t>(kCustomers)) {
            state.SkipWithError(("not every customer listed: " + std::to_string(list.size()) +
                                 " of " + std::to_string(kCustomers)).c_str());
            return;
        }
    }
}
BENCHMARK(BM_OurReadLoadSearch)->Unit(benchmark::kMillisecond);

// The same records filled from libxml2's pull reader.
void BM_LibxmlTextReader(benchmark::State& state) {
    const std::string& path = directoryFile();
    for (auto _ : state) {
        gED574 r;
        xmlTextReaderPtr rd = xmlReaderForFile(path.c_str(), nullptr, 0);
        if (!rd) {
            state.SkipWithError("libxml2 did not open the directory");
            return;
        }
        auto attr = [&](const char* n) {
            xmlChar* v = xmlTextReaderGetAttribute(rd, BAD_CAST n);
            std::string s = v ? reinterpret_cast<const char*>(v) : "";
            xmlFree(v);
            return s;
        };
        while (xmlTextReaderRead(rd) == 1) {
            if (xmlTextReaderNodeType(rd) != XML_READER_TYPE_ELEMENT)
                continue;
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
                c.ID = static_cast<int32_t>(r.PQCOSCUSTOMERINFO.size() + 1);
                r.PQCOSCUSTOMERINFO.push_back(c);
            } else if (!std::strcmp(n, "ESExchangeInfo") && !r.PQCOSCUSTOMERINFO.empty()) {
                tqESExchangeInfo e;
                e.SERVICESCODE = attr("ServicesCode");
                e.BEGINDATE = edParseDate(attr("BeginDate"));
                e.ENDDATE = edParseDate(attr("EndDate"));
                e.ESSIZE = attr("ESSize");
                r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.push_back(e);
            } else if (!std::strcmp(n, "COSSenderInfo") && !r.PQCOSCUSTOMERINFO.empty() &&
                       !r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.empty()) {
                tqCOSSenderInfo s;
                s.UIS = attr("UIS");
                s.SWIFTBIC = attr("SWIFTBIC");
                r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.back().PQCOSSENDERINFO.push_back(s);
            } else if (!std::strcmp(n, "SWIFTTypeList") && !r.PQCOSCUSTOMERINFO.empty() &&
                       !r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.empty() &&
                       !r.PQCOSCUSTOMERINFO.back()
                            .PQESEXCHANGEINFO.back()
                            .PQCOSSENDERINFO.empty()) {
                tqSWIFTTypeList l;
                l.SWIFTTYPENO = attr("SWIFTTypeNo");
                r.PQCOSCUSTOMERINFO.back()
                    .PQESEXCHANGEINFO.back()
                    .PQCOSSENDERINFO.back()
                    .PQSWIFTTYPELIST.push_back(l);
            }
        }
        xmlFreeTextReader(rd);
        benchmark::DoNotOptimize(r.PQCOSCUSTOMERINFO.size());
        // Every customer with its exchange, sender and both types.
        if (r.PQCOSCUSTOMERINFO.size() != static_cast<std::size_t>(kCustomers) ||
            r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO.size() != 1 ||
            r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO[0].PQCOSSENDERINFO.size() != 1 ||
            r.PQCOSCUSTOMERINFO.back().PQESEXCHANGEINFO[0].PQCOSSENDERINFO[0]
                    .PQSWIFTTYPELIST.size() != 2) {
            state.SkipWithError("not every customer read whole");
            return;
        }
    }
}
BENCHMARK(BM_LibxmlTextReader)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
