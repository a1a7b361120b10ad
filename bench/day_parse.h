// The bare parses a UFEBS load is measured against: our XML reader filling the tag queue from
// a day's files, and libxml2's pull reader walking the same text.
#pragma once

#include "bench_count.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/fs.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tqbench {

// What walkAndFree() and libxml2Walk() answer for a reader that could not be made or stopped on
// an error before the end of its text: no count of elements matches it.
constexpr std::size_t kWalkFailed = static_cast<std::size_t>(-1);

// Reads every node and attribute of the reader to its end, then frees it; the number of
// elements named `counted` when one is given, kWalkFailed when the reader failed.
inline std::size_t walkAndFree(xmlTextReaderPtr r, const char* counted = nullptr) {
    if (!r)
        return kWalkFailed;
    std::size_t n = 0;
    int rc;
    while ((rc = xmlTextReaderRead(r)) == 1) {
        if (counted && xmlTextReaderNodeType(r) == XML_READER_TYPE_ELEMENT &&
            std::strcmp(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(r)), counted) ==
                0)
            ++n;
        benchmark::DoNotOptimize(xmlTextReaderConstLocalName(r));
        benchmark::DoNotOptimize(xmlTextReaderConstValue(r));
        while (xmlTextReaderMoveToNextAttribute(r) == 1)
            benchmark::DoNotOptimize(xmlTextReaderConstValue(r));
    }
    xmlFreeTextReader(r);
    return rc == 0 ? n : kWalkFailed;
}

// The day's files parsed into the tag queue `q`, as the day load parses them: each file one
// whole document (the object is the day load's strict one, see ourDayParse). False when a file
// was not read or its parse failed (what the queue holds of it is then not to be counted on).
[[nodiscard]] inline bool parseDayInto(tq::cXML& x, tq::tqXML& q,
                                       const std::vector<std::string>& files) {
    q.add(tq::XmlKind::Root, 1, {}, "05.03.2026", {});
    bool all = true;
    for (const std::string& f : files) {
        std::string text;
        all = static_cast<bool>(tq::fs::readAll(f, text)) && all;
        q.add(tq::XmlKind::File, 2, {}, "f", f);
        std::size_t i = 0;
        all = x.mXML_FindNextTag(q, text, 2, i, true) >= 0 && all;
    }
    return all;
}

// The day's files into one tag queue, as the day load parses them (with `strict` false, the
// bare parse: no check that the text is well-formed); the queue is freed outside the timing.
// The messages (`element` elements: payments unless told) in the queue must be `expected`.
inline void ourDayParse(benchmark::State& state, const std::vector<std::string>& files,
                        std::size_t expected, const char* element = "ED101",
                        bool strict = true) {
    std::size_t found = 0;
    tq::cXML x;
    x.mInit();
    x.FXML = 1;
    x.FSTRICT = strict ? 1 : 0; // received files: well-formed or refused, as the day load reads them
    tq::tqXML q;
    bool parsed = true;
    for (auto _ : state) {
        parsed = parseDayInto(x, q, files) && parsed;
        benchmark::DoNotOptimize(q.records());
        state.PauseTiming();
        found = 0;
        for (std::size_t i = 1; i <= q.records(); ++i)
            found += q.name(i) == element;
        x.mFreeQueue(q);
        state.ResumeTiming();
    }
    if (!parsed) {
        state.SkipWithError("a file of the day was not read or its parse failed");
        return;
    }
    countIs(state, element, found, expected);
}

// The day's files walked by libxml2's pull reader: the elements named `element` it met.
inline std::size_t libxml2Walk(const std::vector<std::string>& files,
                               const char* element = "ED101") {
    std::size_t found = 0;
    for (const std::string& f : files) {
        const std::size_t n = walkAndFree(xmlReaderForFile(f.c_str(), nullptr, XML_PARSE_HUGE),
                                          element);
        if (n == kWalkFailed)
            return kWalkFailed;
        found += n;
    }
    return found;
}

inline void libxml2DayParse(benchmark::State& state, const std::vector<std::string>& files,
                            std::size_t expected, const char* element = "ED101") {
    // The count of a pass that did not find every element, if any did.
    std::size_t wrong = expected;
    for (auto _ : state)
        if (const std::size_t found = libxml2Walk(files, element); found != expected)
            wrong = found;
    countIs(state, element, wrong == kWalkFailed ? 0 : wrong, expected);
}

} // namespace tqbench
