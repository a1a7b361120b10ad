// xmldump FILE: the tag queue of a file, one entry a line:
// level TAB LTYPE TAB prefix TAB name TAB data (CP1251 bytes; tab, CR, LF in data as blanks).
#include "tool.h"

#include "common/xml.h"
#include "platform/fs.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void clean(std::string& s) {
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
}

int xmldump(const tqtool::Args& a) {
    tq::cXML x;
    x.mInit();
    bool decode = false;
    std::string file;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] == "--enc" && k + 1 < a.size())
            x.SZENCODING = a[++k];
        else if (a[k] == "--fxml")
            x.FXML = 1;
        else if (a[k] == "--check")
            x.FCHECKXML = 1;
        else if (a[k] == "--dos")
            x.FDOS = 1;
        else if (a[k] == "--skip-encoding")
            x.FSKIPENCODING = 1;
        else if (a[k] == "--decode")
            decode = true;
        else if (file.empty())
            file = a[k];
        else
            return tqtool::usageError("xmldump");
    }
    if (file.empty())
        return tqtool::usageError("xmldump");
    // The reader gives an unreadable file an empty queue and result 0; the tool fails it.
    if (!tq::fs::exists(file)) {
        std::fprintf(stderr, "xmldump: cannot read %s\n", tqtool::shown(file).c_str());
        return 1;
    }
    tq::tqXML q;
    const int rc = x.mXML_NextFile(q, file);
    std::string out;
    for (std::size_t p = 1; p <= q.records(); ++p) {
        const tq::tqXMLEntry e = q[p];
        std::string data = decode ? tq::cXML::decodeEntities(e.value()) : std::string(e.DATA());
        clean(data);
        out += std::to_string(e.LEVEL()) + "\t" + std::to_string(e.LTYPE()) + "\t" +
               std::string(e.SZPREFIX()) + "\t" + std::string(e.STR()) + "\t" + data + "\n";
    }
    // A parse that ended in an error fails, whatever its result: the error entries of the queue
    // (a file refused, nesting too deep, an unterminated section) and the parser's error list.
    std::vector<std::string> errors;
    for (std::size_t p = 1; p <= q.records(); ++p)
        if (q.kind(p) == tq::XmlKind::Error || q.kind(p) == tq::XmlKind::NotXml) {
            const tq::tqXMLEntry e = q[p];
            errors.push_back(std::string(e.STR()) + " " + std::string(e.DATA()));
        }
    for (std::size_t p = 1; x.PQXMLERROR && p <= x.PQXMLERROR->records(); ++p)
        errors.push_back((*x.PQXMLERROR)[p].DESC.str());
    x.mFreeQueue(q);
    tqtool::writeOut(out);
    if (rc < 0 || !errors.empty()) {
        for (const std::string& e : errors)
            std::fprintf(stderr, "xmldump: %s\n", e.c_str());
        if (errors.empty())
            std::fprintf(stderr, "xmldump: the parse failed (%d)\n", rc);
        return 1;
    }
    return 0;
}

tqtool::Register xmlCmd{
    "xmldump", "xmldump [--enc ENC] [--fxml] [--check] [--dos] [--skip-encoding] [--decode] FILE",
    xmldump};

} // namespace
