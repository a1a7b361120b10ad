// A full BIC directory ED807 (FIRR) of 5,000 entries with accounts, restrictions and SWIFT
// BICs (about 5 MB): our tag queue alone, pugixml's DOM parse of the same file, and the whole
// road of the program (tag queue, the ED807 reader with its sort by BIC, the load into the day
// list). The goal: reading and loading within twice the parse alone.
#include "bench_count.h"
#include "bench_pairs.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "shell/program.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/ed8xx.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kEntries = 5000;

std::string entry(int i) {
    char bic[16], acc[32], swift[16];
    // Written in descending BIC order, so the reader's sort has work to do.
    std::snprintf(bic, sizeof bic, "04%07d", 9999999 - i * 37);
    std::snprintf(acc, sizeof acc, "30101810%012d", i);
    // Six letters, then five digits for the location and branch: 11 characters, as a SWIFT BIC.
    std::snprintf(swift, sizeof swift, "BKRURU%05d", i);
    std::string s = "<BICDirectoryEntry BIC=\"" + std::string(bic) +
                    "\" ChangeType=\"ADDD\"><ParticipantInfo NameP=\"ПАО Банк &quot;Номер " +
                    std::to_string(i) + "&quot;\" EnglName=\"Bank\" RegN=\"" +
                    std::to_string(1000 + i) +
                    "\" CntrCd=\"RU\" Rgn=\"45\" Ind=\"101000\" Tnp=\"г\" Nnp=\"Москва\" "
                    "Adr=\"ул. Примерная, д. " +
                    std::to_string(i) +
                    "\" DateIn=\"2001-01-01\" PtType=\"20\" Srvcs=\"5\" XchType=\"1\" UID=\"" +
                    std::string(bic + 2) +
                    "000\" ParticipantStatus=\"PSAC\"><RstrList Rstr=\"URRS\" "
                    "RstrDate=\"2020-01-01\"/></ParticipantInfo>";
    for (int k = 0; k < 3; ++k)
        s += "<Accounts Account=\"" + std::string(acc, 19) + std::to_string(k) +
             "\" RegulationAccountType=\"" + (k == 1 ? "CRSA" : "CBRA") +
             "\" CK=\"29\" AccountCBRBIC=\"044525000\" DateIn=\"2001-01-01\" "
             "AccountStatus=\"ACAC\"><AccRstrList AccRstr=\"LMRS\" "
             "AccRstrDate=\"2021-02-03\"/></Accounts>";
    s += "<SWBICS SWBIC=\"" + std::string(swift) + "\" DefaultSWBIC=\"1\"/><SWBICS SWBIC=\"X" +
         std::string(swift + 1) + "\" DefaultSWBIC=\"0\"/></BICDirectoryEntry>\r\n";
    return s;
}

const std::string& file() {
    static std::string path;
    if (path.empty()) {
        std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED807 "
                           "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-03-05\" "
                           "EDAuthor=\"4583001999\" CreationReason=\"FCBD\" "
                           "CreationDateTime=\"2026-03-05T06:00:00Z\" InfoTypeCode=\"FIRR\" "
                           "BusinessDay=\"2026-03-05\" DirectoryVersion=\"1\">\r\n";
        for (int i = 0; i < kEntries; ++i)
            text += entry(i);
        text += "</ED807>\r\n";
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp ? tmp : "/tmp") + "/tq_bench_ed807.xml";
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return path;
}

std::size_t fileBytes() {
    std::ifstream f(file(), std::ios::binary | std::ios::ate);
    return static_cast<std::size_t>(f.tellg());
}

void BM_TagQueueParse(benchmark::State& st) {
    tq::cXML x;
    std::size_t entries = 0;
    for (auto _ : st) {
        tq::tqXML q;
        benchmark::DoNotOptimize(x.mXML_NextFile(q, file()));
        benchmark::DoNotOptimize(q.records());
        st.PauseTiming();
        entries = tqbench::countNamed(q, "BICDirectoryEntry");
        st.ResumeTiming();
    }
    if (tqbench::countIs(st, "entries", entries, kEntries))
        st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * fileBytes()));
}

void BM_PugixmlDomParse(benchmark::State& st) {
    std::size_t entries = 0;
    for (auto _ : st) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(file().c_str()));
        st.PauseTiming();
        entries = tqbench::countElements(doc, "BICDirectoryEntry");
        st.ResumeTiming();
    }
    if (tqbench::countIs(st, "entries", entries, kEntries))
        st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * fileBytes()));
}

// The day object as the workplace holds it: initialised once, its code lists filled.
struct DirectoryDay {
    tq::cXML x;
    tq::cUFEBC u;
    DirectoryDay() {
        static const bool assembled = [] {
            tq::assembleUfebsTypes();
            return true;
        }();
        (void)assembled;
        u.mInit();
        u.LDATE = tq::dateFromYmd(2026, 3, 5);
    }
    // The previous load's day copy let go: clearing the day is not the load.
    void clear() { u.PQ("ED807")->free(); }
    // The file read, sorted and loaded into the day: the entries of the day's copy; the failed
    // step in `failed` otherwise.
    std::size_t load(const char*& failed) {
        tq::tqXML q;
        x.mXML_NextFile(q, file());
        std::size_t pos = 1;
        while (pos <= q.records() && q.name(pos) != "ED807")
            ++pos;
        tq::EdAny a = tq::edRegistry().make("ED807");
        if (tq::edRegistry().read(u, a, q, pos, 1) != 0) {
            failed = "the directory did not read";
            return 0;
        }
        tq::EdLoadContext at;
        at.fileId = 1;
        at.index = nullptr; // one directory a run: nothing to compare it with
        at.take = true;     // as the day load files a message alone in its file
        if (tq::edRegistry().load(u, a, at) != 0) {
            failed = "the directory did not load";
            return 0;
        }
        // The entries went over into the day's copy.
        const auto* kept = u.PQof<tq::gED807>("ED807");
        if (!kept || kept->empty()) {
            failed = "the day holds no directory after the load";
            return 0;
        }
        return kept->back().PQBICDIRECTORYENTRY.size();
    }
    // True when the last load left every entry in the day, in BIC order (the file lists them by
    // descending BIC: the reader's sort is part of the time).
    bool loadedInOrder(benchmark::State& st, std::size_t entries, const char* failed) {
        if (failed) {
            st.SkipWithError(failed);
            return false;
        }
        if (!tqbench::countIs(st, "entries", entries, kEntries))
            return false;
        const auto& read = u.PQof<tq::gED807>("ED807")->back().PQBICDIRECTORYENTRY;
        if (!std::is_sorted(read.begin(), read.end(), [](const auto& a, const auto& b) {
                return a.BIC.view() < b.BIC.view();
            })) {
            st.SkipWithError("the directory's entries are not in BIC order");
            return false;
        }
        return true;
    }
};

void BM_ReadSortAndLoad(benchmark::State& st) {
    DirectoryDay d;
    std::size_t entries = 0;
    const char* failed = nullptr;
    for (auto _ : st) {
        st.PauseTiming();
        d.clear();
        st.ResumeTiming();
        entries = d.load(failed);
        if (failed)
            break;
    }
    if (d.loadedInOrder(st, entries, failed))
        st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * fileBytes()));
}

// The two above in alternate passes, the load over the tag queue alone, pass by pass. A
// parse counts when its queue has as many entries as one whose directory entries were counted
// before the passes.
void BM_LoadOverParse(benchmark::State& st) {
    DirectoryDay d;
    tq::cXML x;
    std::size_t want = 0;
    {
        tq::tqXML q;
        x.mXML_NextFile(q, file());
        if (!tqbench::countIs(st, "parsed", tqbench::countNamed(q, "BICDirectoryEntry"), kEntries))
            return;
        want = q.records();
    }
    std::size_t entries = SIZE_MAX, whole = 0, parses = 0;
    const char* failed = nullptr;
    tqbench::alternatePassesEachFrom(
        st, [&] { d.clear(); }, "load", [&] { entries = std::min(entries, d.load(failed)); }, [] {},
        "parse",
        [&] {
            tq::tqXML q;
            x.mXML_NextFile(q, file());
            whole += q.records() == want;
            ++parses;
        },
        "load_over_parse");
    if (d.loadedInOrder(st, entries, failed))
        tqbench::countIs(st, "whole_parses", whole, parses);
}

BENCHMARK(BM_TagQueueParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSortAndLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOverParse)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
