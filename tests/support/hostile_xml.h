// Hostile variants of a valid XML document, and mutation rounds over one, for the tests of the
// readers of received documents: each reader must refuse every variant whole and never take a
// mutation that is not well-formed XML.
#pragma once

#include "platform/codepage.h"
#include "support/test_env.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tq::test {

struct HostileCase {
    std::string name;
    std::string text;
};

// The valid text damaged in the ways a received document comes damaged: cut at its head, in
// its middle and at its tail, a NUL inside it, an attribute named twice, an end tag that does
// not close its element, a document type declaration, a second root, an undefined entity.
// `valid` begins with an XML declaration and its root has at least one attribute.
inline std::vector<HostileCase> hostileVariants(const std::string& valid) {
    std::vector<HostileCase> out;
    const std::size_t n = valid.size();
    const std::size_t declEnd = valid.find("?>") == std::string::npos ? 0 : valid.find("?>") + 2;
    const std::size_t rootAt = valid.find('<', declEnd);
    out.push_back({"cut at the head", valid.substr(rootAt + 1 + (n - rootAt) / 3)});
    out.push_back({"cut in the middle", valid.substr(0, n / 2)});
    out.push_back({"cut at the tail", valid.substr(0, valid.rfind('>'))});
    out.push_back({"NUL inside", valid.substr(0, n / 2) + std::string(1, '\0') + valid.substr(n / 2)});
    // The root's first attribute written twice.
    {
        const std::size_t eq = valid.find("=\"", rootAt);
        const std::size_t nameAt = valid.rfind(' ', eq) + 1;
        const std::size_t close = valid.find('"', eq + 2);
        const std::string attr = valid.substr(nameAt, close + 1 - nameAt);
        out.push_back({"attribute twice", valid.substr(0, close + 1) + " " + attr +
                                              valid.substr(close + 1)});
        out.push_back({"undefined entity", valid.substr(0, eq + 2) + "&nope;" +
                                               valid.substr(eq + 2)});
    }
    // The last end tag names another element.
    {
        const std::size_t last = valid.rfind("</");
        out.push_back({"mismatched end tag", valid.substr(0, last + 2) + "X" + valid.substr(last + 2)});
    }
    out.push_back({"DTD", valid.substr(0, declEnd) + "<!DOCTYPE r [<!ENTITY e \"x\">]>" +
                              valid.substr(declEnd)});
    out.push_back({"second root", valid + "<Второй/>"});
    return out;
}

// What mutation rounds over one document found.
struct FuzzFigures {
    int rounds = 0;
    int accepted = 0;       // mutations the reader took
    int falseSuccesses = 0; // of those, ones that are not well-formed XML
    std::string firstFalse; // the first few of them, for the failure message
    int examples = 0;
};

// `rounds` mutations of `valid` (the same for the same seed): bytes replaced, removed,
// inserted or repeated, the text cut. `accepts` is the reader: true when it took the text. The
// mutations it took are judged by an XML parser of its own (expat): a text it refuses that
// the reader took is a false success. (Trailing NULs, which the readers end a text at,
// are not given to the judge. A text the readers take as windows-1251 because it declares no
// encoding, as their owners preset, goes to the judge in UTF-8.)
inline FuzzFigures fuzzXml(const std::string& valid, int rounds, unsigned seed,
                           const std::function<bool(const std::string&)>& accepts) {
    FuzzFigures f;
    std::mt19937 rng(seed);
    const auto pick = [&](std::size_t n) { return std::size_t(rng() % (n ? n : 1)); };
    // Markup bytes, a NUL, a control byte, letters of both code pages' halves.
    static const std::string kBytes = std::string("<>&;\"'/=!?[]- \r\n\t") + '\0' + '\x01' +
                                      "aZ09" + "\xC0\xE0\xFF";
    TempDir dir;
    std::vector<std::string> files;
    const bool cp1251 = valid.find("windows-1251") != std::string::npos;
    for (int r = 0; r < rounds; ++r) {
        std::string t = valid;
        const int edits = 1 + int(pick(3));
        for (int e = 0; e < edits && !t.empty(); ++e) {
            const std::size_t at = pick(t.size());
            switch (pick(5)) {
            case 0:
                t[at] = kBytes[pick(kBytes.size())];
                break;
            case 1:
                t.erase(at, 1 + pick(16));
                break;
            case 2:
                t.insert(at, 1, kBytes[pick(kBytes.size())]);
                break;
            case 3: {
                const std::size_t len = 1 + pick(32);
                t.insert(at, t.substr(at, len));
                break;
            }
            default:
                t.resize(at);
                break;
            }
        }
        ++f.rounds;
        if (!accepts(t))
            continue;
        ++f.accepted;
        std::size_t end = t.size();
        while (end > 0 && t[end - 1] == '\0')
            --end;
        std::string judged = t.substr(0, end);
        const bool declared = judged.size() > 5 && judged.starts_with("<?xml") &&
                              std::string(" \t\r\n").find(judged[5]) != std::string::npos;
        const std::size_t declEnd = declared ? judged.find("?>") : 0;
        if (cp1251 && (declEnd == std::string::npos ||
                       judged.substr(0, declEnd).find("encoding") == std::string::npos))
            judged = cp1251ToUtf8(judged);
        const std::string file = (dir.path() / ("m" + std::to_string(r) + ".xml")).string();
        writeFile(file, judged);
        files.push_back(file);
    }
    // One run of the judge for every mutation taken: Python's expat, which judges XML 1.0
    // without the namespace rules (the readers know no namespaces), prints the ones it refuses.
    if (!files.empty()) {
        const std::string refused = python(
            "import sys, xml.parsers.expat\n"
            "for f in sys.argv[1:]:\n"
            "    p = xml.parsers.expat.ParserCreate()\n"
            "    try:\n"
            "        p.Parse(open(f, 'rb').read(), True)\n"
            "    except Exception:\n"
            "        print(f)\n",
            files);
        for (const std::string& file : files)
            if (refused.find(file + "\n") != std::string::npos) {
                ++f.falseSuccesses;
                if (f.examples < 6) {
                    ++f.examples;
                    f.firstFalse += readFile(file) + "\n----\n";
                }
            }
    }
    return f;
}

} // namespace tq::test
