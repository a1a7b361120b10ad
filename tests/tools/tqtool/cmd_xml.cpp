// xmldump FILE: the tag queue of a file, one entry a line:
// level TAB LTYPE TAB prefix TAB name TAB data (CP1251 bytes; tab, CR, LF in data as blanks).
#include "tool.h"

#include "common/xml.h"
#include "platform/fs.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Tab, CR and LF from `from` on become blanks.
void clean(std::string& s, std::size_t from) {
    for (std::size_t k = from; k < s.size(); ++k)
        if (s[k] == '\t' || s[k] == '\r' || s[k] == '\n')
            s[k] = ' ';
}

int xmldump(const tqtool::Args& a) {
    tq::cXML x;
    x.mInit();
    // A dump judges the document as the readers of received files do; --lax reads on past damage.
    x.FSTRICT = 1;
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
        else if (a[k] == "--lax")
            x.FSTRICT = 0;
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
    // The queue hands its entries on as it fills: the dump is written as the file is read, and
    // neither the file nor its queue is held whole.
    tq::tqXML q;
    std::string out;
    std::vector<std::string> errors;
    q.streamTo([&](tq::tqXML& qq, std::size_t from, std::size_t to) {
        for (std::size_t p = from; p <= to; ++p) {
            const tq::tqXMLEntry e = qq[p];
            char num[16];
            out.append(num, static_cast<std::size_t>(
                                std::to_chars(num, num + sizeof num, e.LEVEL()).ptr - num));
            out += '\t';
            out += e.LTYPE() ? '1' : '0';
            out += '\t';
            out += e.SZPREFIX();
            out += '\t';
            out += e.STR();
            out += '\t';
            const std::size_t dataAt = out.size();
            if (decode)
                out += tq::cXML::decodeEntities(e.value());
            else
                out += e.DATA();
            clean(out, dataAt);
            out += '\n';
            // A parse that ended in an error fails, whatever its result: the error entries of
            // the queue (a file refused, nesting too deep, an unterminated section).
            if (qq.kind(p) == tq::XmlKind::Error || qq.kind(p) == tq::XmlKind::NotXml)
                errors.push_back(std::string(e.STR()) + " " + std::string(e.DATA()));
        }
        tqtool::writeOut(out);
        out.clear();
    });
    const int rc = x.mXML_NextFile(q, file);
    q.drain();
    q.streamTo({});
    // And the parser's error list.
    for (std::size_t p = 1; x.PQXMLERROR && p <= x.PQXMLERROR->records(); ++p)
        errors.push_back((*x.PQXMLERROR)[p].DESC.str());
    x.mFreeQueue(q);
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
    "xmldump",
    "xmldump [--enc ENC] [--fxml] [--check] [--dos] [--skip-encoding] [--decode] [--lax] FILE",
    xmldump};

} // namespace
