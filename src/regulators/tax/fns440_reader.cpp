// The walk every 440-P element reader shares, and the value conversions its tables name.
#include "regulators/tax/fns440_reader.h"

#include "common/xml.h"
#include "platform/ui_port.h"

#include <cstdint>

namespace tq::modules::tax {

// Supplies the pieces that the walk template and the element tables call. The walk turns to
// fns440WalkStart when its quick name comparison fails, so an alias is accepted there and a
// foreign element is reported. For an unlisted name it calls tagError, which only collects a line
// and lets the walk go on.
void Fns440Read::tagError(std::string_view element, std::size_t pos) {
    std::string line = "Обработка " + std::string(element) + ". Тэг не обработан: \"" +
                       std::string(q.name(pos)) + "\"";
    errors.push_back(std::move(line));
}

std::string fns440Value(const tqXML& q, std::size_t pos, bool decoded) {
    std::string v;
    fns440ValueTo(v, q[pos].value(), decoded);
    return v;
}

std::string fns440Decoded(std::string_view v) {
    return cXML::decodeEntities(v);
}

int fns440WalkStart(const tqXML& q, std::size_t pos, std::string_view element,
                    std::string_view alias, std::string_view expectMessage) {
    if (!q.has(pos))
        return -1;
    const std::string_view found = q.name(pos);
    // An empty alias means there is none; without that test an entry with an empty name would
    // match it.
    if (found != element && (alias.empty() || found != alias)) {
        message("Сообщение 440-П не прочитано",
                "Ожидался элемент \"" + std::string(element) + "\", в сообщении \"" +
                    std::string(found) + "\".||Подробности: " +
                    std::string(expectMessage.empty() ? "Ожидаем " : expectMessage) +
                    std::string(element));
        return -2;
    }
    return 0;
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
    // Eighteen digits always fit in 64 bits, so the sum below cannot overflow. The sign is already
    // removed and does not count.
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
        // A comma goes where the digits left are a multiple of three: "1234567" gets one before 2
        // and before 5. Testing i keeps "123" from starting with one.
        if (i && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    const unsigned cents = unsigned(v % 100);
    // Two digits are always written: "-5" gives "-0.05".
    return (negative ? "-" : "") + grouped + "." + char('0' + cents / 10) + char('0' + cents % 10);
}

} // namespace tq::modules::tax
