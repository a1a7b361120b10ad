// The walk every 440-P element reader shares, and the value conversions its tables name.
#include "regulators/tax/fns440_reader.h"

#include "common/xml.h"
#include "platform/ui_port.h"

#include <cstdint>

namespace tq::modules::tax {

void Fns440Read::tagError(std::string_view element, std::size_t pos) {
    std::string line = "Обработка " + std::string(element) + ". Тэг не обработан: \"" +
                       std::string(q.name(pos)) + "\"";
    errors.push_back(std::move(line));
}

std::string fns440Value(const tqXML& q, std::size_t pos, bool decoded) {
    const std::string_view v = q[pos].value();
    return decoded ? cXML::decodeEntities(v) : std::string(v);
}

int fns440ReadWalk(Fns440Read& r, std::size_t& pos, std::string_view element,
                   std::string_view alias, std::string_view expectMessage, const void* fields,
                   std::size_t count,
                   bool (*apply)(Fns440Read&, void*, const void* field, std::size_t& pos),
                   void* target, std::size_t fieldSize,
                   std::string_view (*nameOf)(const void* field)) {
    const tqXML& q = r.q;
    if (!q.has(pos))
        return -1;
    const std::string_view found = q.name(pos);
    if (found != element && (alias.empty() || found != alias)) {
        message("", std::string(expectMessage.empty() ? "Ожидаем " : expectMessage) +
                        std::string(element));
        return -2;
    }
    const int level = q[pos].level();
    const char* table = static_cast<const char*>(fields);
    // Names mostly come in the table's order: the search starts after the last one found.
    std::size_t next = 0;
    for (;;) {
        ++pos;
        if (!q.has(pos)) {
            // A block read to the queue's end already stands one past it.
            pos = q.records() + 1;
            return 0;
        }
        const tqXMLEntry e = q[pos];
        if (e.level() <= level) {
            --pos;
            return 0;
        }
        // Comments, instructions and character sections carry no names of the format.
        if (!e.isElement() && !e.isAttribute())
            continue;
        const std::string_view name = e.STR();
        bool matched = false;
        for (std::size_t n = 0; n < count && !matched; ++n) {
            const std::size_t i = (next + n) % count;
            const void* f = table + i * fieldSize;
            if (nameOf(f) == name) {
                matched = true;
                next = i + 1;
                apply(r, target, f, pos);
            }
        }
        if (!matched)
            r.tagError(found, pos);
    }
}

std::string fns440Trim(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    const std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string fns440Money(std::string_view kopecks) {
    std::string t = fns440Trim(kopecks);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    if (t.empty() || t.size() > 18)
        return {};
    uint64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return {};
        v = v * 10 + uint64_t(c - '0');
    }
    if (v == 0)
        return {};
    const std::string whole = std::to_string(v / 100);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    const unsigned cents = unsigned(v % 100);
    return (negative ? "-" : "") + grouped + "." + char('0' + cents / 10) + char('0' + cents % 10);
}

} // namespace tq::modules::tax
