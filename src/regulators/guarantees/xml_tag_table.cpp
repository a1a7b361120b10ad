#include "regulators/guarantees/xml_tag_table.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/codepage.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <cstring>

namespace tq::modules::guarantees {

namespace {

void store(const TagAttr& a, void* record, std::string_view value) {
    const TagField f = a.field(record);
    if (f.text) {
        const std::string v = a.decode ? cXML::decodeEntities(value) : std::string(value);
        const std::size_t n = std::min(v.size(), f.cap - 1);
        std::memcpy(f.text, v.data(), n);
        std::memset(f.text + n, 0, f.cap - n);
    } else if (f.day) {
        std::string day;
        *f.day = 0;
        if (!trimRight(value).empty() && readPicture("@d10-", value, day))
            *f.day = std::atoi(day.c_str());
    } else if (f.amount) {
        int64_t v = 0;
        parseScaled(value, 2, v);
        *f.amount = v;
    }
}

// The value as the file carries it: the field's text with its entities, a date or an amount.
std::string written(const TagField& f) {
    if (f.text)
        return std::string(trimRight(std::string_view(f.text, strnlen(f.text, f.cap))));
    if (f.day)
        return *f.day ? dateText(*f.day, "@d10-") : std::string();
    return formatScaled(*f.amount, 2);
}

std::string encoded(std::string_view v) {
    if (v.empty())
        return {};
    // Each character grows at most to an entity of six.
    std::string buf(v);
    buf.resize(v.size() * 6 + 1, '\0');
    cXML x;
    x.mEncodeEntities(buf.data(), buf.size());
    buf.resize(std::strlen(buf.c_str()));
    return cp1251ToUtf8(buf);
}

} // namespace

std::size_t readTagElement(const tqXML& q, std::size_t pos, const TagElement& e, void* record,
                           std::vector<std::string>& unknown) {
    const std::size_t last = q.subtreeEnd(pos);
    const int below = q.level(pos) + 1;
    for (std::size_t p = pos + 1; p <= last; ++p) {
        if (q.level(p) != below)
            continue;
        const tqXMLEntry entry = q[p];
        const std::string_view name = entry.STR();
        bool known = false;
        if (entry.isAttribute()) {
            for (const TagAttr& a : e.attrs)
                if (a.name == name) {
                    store(a, record, entry.value());
                    known = true;
                    break;
                }
        } else if (entry.isElement()) {
            for (const TagChild& c : e.children)
                if (c.element->name == name) {
                    void* child = c.open(record);
                    p = readTagElement(q, p, *c.element, child, unknown);
                    c.close(record);
                    known = true;
                    break;
                }
        } else {
            continue; // comments and instructions inside an element carry no values
        }
        if (!known) {
            unknown.push_back(std::string(e.name) + " Тэг не обрабатывается " + std::string(name));
            p = q.subtreeEnd(p);
        }
    }
    return last;
}

void writeTagElement(std::string& out, const TagElement& e, void* record, int indent) {
    const std::string pad(indent, ' ');
    const std::string attrPad(indent + 2, ' ');
    const std::string name = cp1251ToUtf8(e.name);
    out += pad + "<" + name + "\r\n";
    for (const TagAttr& a : e.attrs) {
        const std::string v = written(a.field(record));
        if ((a.write == TagWrite::NotBlank && v.empty()) || (a.when && !a.when(record)))
            continue;
        out += attrPad + cp1251ToUtf8(a.name) + "=\"" + encoded(v) + "\"\r\n";
    }
    std::vector<std::pair<const TagElement*, std::vector<void*>>> kids;
    for (const TagChild& c : e.children) {
        std::vector<void*> rs = c.records(record);
        if (!rs.empty())
            kids.emplace_back(c.element, std::move(rs));
    }
    if (kids.empty()) {
        out += attrPad + "/>\r\n";
        return;
    }
    out += attrPad + ">\r\n";
    for (const auto& [child, rs] : kids)
        for (void* r : rs)
            writeTagElement(out, *child, r, indent + 2);
    out += pad + "</" + name + ">\r\n";
}

} // namespace tq::modules::guarantees
