// The strict reader's time grows with its input, whatever the shape of the document: each shape
// is parsed at n, 2n and 4n units and the time of each doubling must stay well under the four
// times a quadratic step takes (the best of several runs: a busy machine slows single runs).
#include "common/xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <time.h>

namespace {

using tq::cXML;
using tq::tqXML;

struct Shape {
    const char* what;
    std::function<std::string(std::size_t)> make; // a document of n units
    std::size_t n;                                // units of the smallest run
    int result = 0;                               // what the strict parse returns
};

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

std::string repeat(std::string_view unit, std::size_t n) {
    std::string s;
    s.reserve(unit.size() * n);
    for (std::size_t k = 0; k < n; ++k)
        s += unit;
    return s;
}

// A strict parse of one text, timed: the queue is emptied between runs and keeps its room, so
// the runs after the first time the parse, not the system handing out memory (which a busy
// machine makes slow at times).
struct TimedParse {
    cXML x;
    tqXML q;
    const std::string& text;
    int rc = 0;
    explicit TimedParse(const std::string& t) : text(t) {
        x.mInit();
        x.FSTRICT = 1;
        (void)run();
    }
    // The thread's own processor time: a run that other programs preempt is not counted slower.
    static double cpuNow() {
        timespec ts{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    double run() {
        x.mFreeQueue(q);
        const double t0 = cpuNow();
        rc = x.mBuff2XML(q, "R", text, "f.xml");
        return cpuNow() - t0;
    }
};

std::vector<Shape> shapes() {
    const auto numbered = [](const char* head, std::size_t k, const char* tail) {
        return head + std::to_string(k) + tail;
    };
    return {
        {"attributes of one element",
         [=](std::size_t n) {
             std::string s = kDecl + "<a";
             for (std::size_t k = 0; k < n; ++k)
                 s += numbered(" a", k, "=\"1\"");
             return s + "/>";
         },
         5000},
        {"namespace declarations of one element",
         [=](std::size_t n) {
             std::string s = kDecl + "<a";
             for (std::size_t k = 0; k < n; ++k)
                 s += numbered(" xmlns:p", k, "=\"urn:x\"");
             return s + "/>";
         },
         5000},
        {"attributes of the same few names in many elements",
         [](std::size_t n) {
             return kDecl + "<r>" + repeat("<e a=\"1\" b=\"2\" c=\"3\"/>", n) + "</r>";
         },
         20000},
        {"siblings", [](std::size_t n) { return kDecl + "<r>" + repeat("<e>t</e>", n) + "</r>"; },
         40000},
        {"siblings of distinct names",
         [=](std::size_t n) {
             std::string s = kDecl + "<r>";
             for (std::size_t k = 0; k < n; ++k)
                 s += numbered("<e", k, "/>");
             return s + "</r>";
         },
         20000},
        {"nesting to the cap, repeated",
         [](std::size_t n) {
             const int depth = cXML::kMaxNesting - 2;
             const std::string one = repeat("<d>", depth) + repeat("</d>", depth);
             return kDecl + "<r>" + repeat(one, n) + "</r>";
         },
         40},
        {"an attribute value",
         [](std::size_t n) { return kDecl + "<a v=\"" + std::string(n, 'x') + "\"/>"; }, 200000},
        {"an element text",
         [](std::size_t n) { return kDecl + "<a>" + std::string(n, 'x') + "</a>"; }, 200000},
        {"references in a text",
         [](std::size_t n) { return kDecl + "<a>" + repeat("&amp;&#65;&#x42;", n) + "</a>"; },
         20000},
        {"references in an attribute value",
         [](std::size_t n) {
             return kDecl + "<a v=\"" + repeat("&lt;&#65;", n / 2) + "\"/>";
         },
         20000},
        {"an element name",
         [](std::size_t n) {
             const std::string name = "n" + std::string(n, 'x');
             return kDecl + "<" + name + ">t</" + name + ">";
         },
         100000},
        {"an attribute name",
         [](std::size_t n) { return kDecl + "<a n" + std::string(n, 'x') + "=\"1\"/>"; }, 100000},
        {"a comment", [](std::size_t n) { return kDecl + "<a><!--" + std::string(n, 'c') + "--></a>"; },
         200000},
        {"comments", [](std::size_t n) { return kDecl + "<a>" + repeat("<!-- c -->", n) + "</a>"; },
         20000},
        {"an instruction",
         [](std::size_t n) { return kDecl + "<a><?pi " + std::string(n, 'c') + "?></a>"; }, 200000},
        {"instructions", [](std::size_t n) { return kDecl + "<a>" + repeat("<?pi x?>", n) + "</a>"; },
         20000},
        {"a CDATA section",
         [](std::size_t n) { return kDecl + "<a><![CDATA[" + std::string(n, 'c') + "]]></a>"; },
         200000},
        {"CDATA sections",
         [](std::size_t n) { return kDecl + "<a>" + repeat("<![CDATA[x]]>", n) + "</a>"; }, 20000},
        {"text between children",
         [](std::size_t n) { return kDecl + "<a>" + repeat("t <b/> ", n) + "</a>"; }, 20000},
        {"blanks after the root",
         [](std::size_t n) { return kDecl + "<a/>" + std::string(n, ' '); }, 200000},
        // Refused, and no later than where the fault stands.
        {"nesting past the cap",
         [](std::size_t n) { return kDecl + repeat("<d>", n); }, 20000, cXML::kErrTooDeep},
        {"a duplicate attribute after many",
         [=](std::size_t n) {
             std::string s = kDecl + "<a";
             for (std::size_t k = 0; k < n; ++k)
                 s += numbered(" a", k, "=\"1\"");
             return s + " a0=\"2\"/>";
         },
         5000, cXML::kErrForbidden},
        {"attributes without values",
         [](std::size_t n) { return kDecl + "<a" + repeat(" x", n) + "/>"; }, 20000,
         cXML::kErrOpenElement},
        {"an open comment",
         [](std::size_t n) { return kDecl + "<a>" + repeat("<!-- x -", n); }, 20000,
         cXML::kErrOpenConstruct},
    };
}

TEST(XmlTime, EveryShapeParsesInLinearTime) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.what);
        // n, 2n and 4n, the best of several runs each (more for a step short for the clock); a
        // shape that misses is timed again (a busy machine slows a run, never every run).
        bool linear = false;
        std::string why;
        for (int attempt = 0; attempt < 3 && !linear; ++attempt) {
            double t[3] = {1e9, 1e9, 1e9};
            const std::string texts[3] = {s.make(s.n), s.make(s.n << 1), s.make(s.n << 2)};
            TimedParse p0(texts[0]), p1(texts[1]), p2(texts[2]);
            TimedParse* parses[3] = {&p0, &p1, &p2};
            // The three sizes in turn, round after round: a spell of load slows all of them.
            const int rounds = p0.run() < 2e-3 ? 25 : 7;
            for (int r = 0; r < rounds; ++r)
                for (int k = 0; k < 3; ++k)
                    t[k] = std::min(t[k], parses[k]->run());
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(parses[k]->rc, s.result) << "n " << (s.n << k);
            const double r1 = t[1] / std::max(t[0], 1e-7), r2 = t[2] / std::max(t[1], 1e-7);
            char line[160];
            std::snprintf(line, sizeof line, "n %zu: %.3f / %.3f / %.3f ms, x%.2f, x%.2f", s.n,
                          t[0] * 1e3, t[1] * 1e3, t[2] * 1e3, r1, r2);
            why = line;
            linear = r1 < 3.0 && r2 < 3.0;
        }
        EXPECT_TRUE(linear) << why;
        std::printf("%-52s %s\n", s.what, why.c_str());
    }
}

} // namespace
