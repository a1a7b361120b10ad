// Receipt texts for the operator: an XML receipt rendered as indented "name: value" lines.
#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"

#include <string>

namespace tq {

namespace {

// Matches the tag name and the value exactly, so any other value, such as "2" or an empty one,
// gives an empty view and no note. The views returned point at string literals and stay valid
// after the call.
std::string_view resultNote(std::string_view name, std::string_view value) {
    if (name == "REZ_ES") {
        if (value == "0")
            return " (электронное сообщение и все вложения приняты) ";
        if (value == "1")
            return " (электронное сообщение принято, одно или несколько вложений НЕ ПРИНЯТЫ) ";
    } else if (name == "REZ_FV") {
        if (value == "0")
            return " (файл вложения принят) ";
        if (value == "1")
            return " (файл вложения НЕ ПРИНЯТ) ";
    }
    return {};
}

// Appends a line, never past `size` bytes in all.
void appendCut(std::string& out, std::size_t size, std::string_view line) {
    // Besides stopping at the limit, this keeps the unsigned size - out.size() below from wrapping
    // round. With size 10 and 8 bytes written, a 5-byte line adds 2 bytes, so the last line may
    // lose its "\r\n".
    if (out.size() >= size)
        return;
    out.append(line.substr(0, size - out.size()));
}

} // namespace

// A negative parse code is handed back, yet the records queued before it are still rendered into
// out; other codes become 0.
int cEXD::mXMLBuff2TextEx(std::string_view xml, std::string& out, std::size_t size, int kind) {
    out.clear();
    cXML own;
    cXML* x = PCXML ? PCXML : &own;
    x->FXML = 1;
    tqXML q;
    const int rc = x->mBuff2XML(q, "_", xml, "_");
    for (std::size_t i = 1; i <= q.records() && out.size() < size; ++i) {
        int level = q.level(i);
        if (level < 3)
            continue;
        std::string_view name = q.name(i);
        if ((level == 3 && name == "xml") ||
            (level == 4 && (name == "version" || name == "encoding")))
            continue;
        std::string decoded = cXML::decodeEntities(q.data(i));
        // Notes belong to kind 21 alone and are chosen from the decoded data, even when the
        // printed value comes from the entry below.
        std::string_view note = kind == 21 ? resultNote(name, decoded) : std::string_view();
        std::string value;
        tqXMLEntry e = q[i];
        if (e.PTR()) {
            value = e.value();
            value.erase(trimRight(value).size());
        } else {
            value = decoded;
        }
        // Level 3 is the left margin: a level 5 record gets two spaces.
        std::string line(std::size_t(level - 3), ' ');
        line.append(name).append(": ").append(value).append(note).append("\r\n");
        appendCut(out, size, line);
    }
    x->mFreeQueue(q);
    return rc < 0 ? rc : 0;
}

// Converts in place. An empty or all-space text is left as it is with code 0. The working limit is
// twice the input, so 100 bytes may give 200 before the cut to size.
int cEXD::mXMLBuff2Text(std::string& text, std::size_t size) {
    std::size_t len = text.size();
    while (len && text[len - 1] == ' ')
        --len;
    if (!len)
        return 0;
    std::string out;
    const int rc = mXMLBuff2TextEx(text, out, 2 * text.size(), -1);
    if (out.size() > size)
        out.resize(size);
    text = out;
    return rc;
}

// Each RECID value is remembered and printed in brackets with the NAME_ES lines after it, until
// the next RECID replaces it. NAME_ES records with a value other than fileName are dropped.
int cEXD::mXMLArhKvt2Text(std::string& text, std::size_t size, std::string_view fileName) {
    cXML own;
    cXML* x = PCXML ? PCXML : &own;
    tqXML q;
    const int rc = x->mBuff2XML(q, fileName, text, fileName);
    std::string rec;
    std::string out;
    constexpr std::size_t kOut = 4095;
    for (std::size_t i = 1; i <= q.records() && out.size() < kOut; ++i) {
        int level = q.level(i);
        if (level < 4)
            continue;
        std::string_view name = q.name(i), v = q.data(i);
        std::string up = upper1251(name);
        if (up == "RECID") {
            rec = std::string(v.substr(0, 11));
            continue;
        }
        if (up == "NAME_REC" || up == "NAME" || up == "VERSION" || up == "ENCODING")
            continue;
        if (up == "NAME_ES" && v != fileName)
            continue;
        std::string line(std::size_t(level - 4), ' ');
        if (name == "NAME_ES")
            line.append("NAME_ES (").append(rec).append("): ").append(v);
        else
            line.append(name).append(": ").append(v);
        line.append("\r\n");
        appendCut(out, kOut, line);
    }
    x->mFreeQueue(q);
    if (out.size() > size)
        out.resize(size);
    text = out;
    return rc < 0 ? rc : 0;
}

} // namespace tq
