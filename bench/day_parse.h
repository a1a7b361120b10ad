// The bare parses a UFEBS load is measured against: our XML reader filling the tag queue from
// a day's files, and libxml2's pull reader walking the same text.
#pragma once

#include "bench_count.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/fs.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <cstring>
#include <string>
#include <vector>

namespace tqbench {

// Reads every node and attribute of the reader to its end, then frees it; the number of
// elements named `counted` when one is given.
inline std::size_t walkAndFree(xmlTextReaderPtr r, const char* counted = nullptr) {
    std::size_t n = 0;
    while (xmlTextReaderRead(r) == 1) {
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
    return n;
}

// The day's files parsed into the tag queue `q`, as the day load parses them: each file one
// whole document (the object is the day load's strict one, see ourDayParse).
inline void parseDayInto(tq::cXML& x, tq::tqXML& q, const std::vector<std::string>& files) {
    q.add(tq::XmlKind::Root, 1, {}, "05.03.2026", {});
    for (const std::string& f : files) {
        std::string text;
        (void)tq::fs::readAll(f, text);
        q.add(tq::XmlKind::File, 2, {}, "f", f);
        std::size_t i = 0;
        x.mXML_FindNextTag(q, text, 2, i, true);
    }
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
    for (auto _ : state) {
        parseDayInto(x, q, files);
        benchmark::DoNotOptimize(q.records());
        state.PauseTiming();
        found = 0;
        for (std::size_t i = 1; i <= q.records(); ++i)
            found += q.name(i) == element;
        x.mFreeQueue(q);
        state.ResumeTiming();
    }
    countIs(state, element, found, expected);
}

// The day's files walked by libxml2's pull reader: the elements named `element` it met.
inline std::size_t libxml2Walk(const std::vector<std::string>& files,
                               const char* element = "ED101") {
    std::size_t found = 0;
    for (const std::string& f : files)
        found += walkAndFree(xmlReaderForFile(f.c_str(), nullptr, XML_PARSE_HUGE), element);
    return found;
}

inline void libxml2DayParse(benchmark::State& state, const std::vector<std::string>& files,
                            std::size_t expected, const char* element = "ED101") {
    std::size_t found = 0;
    for (auto _ : state)
        found = libxml2Walk(files, element);
    countIs(state, element, found, expected);
}

} // namespace tqbench
