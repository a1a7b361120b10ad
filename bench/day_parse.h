// The bare parses a UFEBS load is measured against: our XML reader filling the tag queue from
// a day's files, and libxml2's pull reader walking the same text.
#pragma once

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/fs.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <string>
#include <vector>

namespace tqbench {

// Reads every node and attribute of the reader to its end, then frees it.
inline void walkAndFree(xmlTextReaderPtr r) {
    while (xmlTextReaderRead(r) == 1) {
        benchmark::DoNotOptimize(xmlTextReaderConstLocalName(r));
        benchmark::DoNotOptimize(xmlTextReaderConstValue(r));
        while (xmlTextReaderMoveToNextAttribute(r) == 1)
            benchmark::DoNotOptimize(xmlTextReaderConstValue(r));
    }
    xmlFreeTextReader(r);
}

// The day's files into one tag queue, as the day load parses them; the queue is freed outside
// the timing.
inline void ourDayParse(benchmark::State& state, const std::vector<std::string>& files) {
    tq::cXML x;
    x.mInit();
    x.FXML = 1;
    tq::tqXML q;
    for (auto _ : state) {
        q.add(tq::XmlKind::Root, 1, {}, "05.03.2026", {});
        for (const std::string& f : files) {
            std::string text;
            (void)tq::fs::readAll(f, text);
            q.add(tq::XmlKind::File, 2, {}, "f", f);
            std::size_t i = 0;
            x.mXML_FindNextTag(q, text, 2, i);
        }
        benchmark::DoNotOptimize(q.records());
        state.PauseTiming();
        x.mFreeQueue(q);
        state.ResumeTiming();
    }
}

inline void libxml2DayParse(benchmark::State& state, const std::vector<std::string>& files) {
    for (auto _ : state)
        for (const std::string& f : files)
            walkAndFree(xmlReaderForFile(f.c_str(), nullptr, XML_PARSE_HUGE));
}

} // namespace tqbench
