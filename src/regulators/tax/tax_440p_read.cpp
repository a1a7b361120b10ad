/*
 * Walks one element's nested entries by level, handing each to a callback that may itself run a
 * frame for an inner block.
 */
#include "regulators/tax/tax_440p_read.h"

#include "common/xml.h"
#include "platform/ui_port.h"

#include <string>

namespace tq::modules::tax {

int mTagError(P440Errors* errors, std::string_view element, std::string_view name) {
    if (!errors)
        return 0;
    tq440PErr e;
    e.SZSTR = "Обработка " + std::string(element) + ". Тэг не обработан: \"" + std::string(name) +
              "\"";
    errors->add(e);
    return 0;
}

std::string p440Value(const tqXML& q, std::size_t pos) {
    return cXML::decodeEntities(q[pos].value());
}

int p440ReadFrame(const tqXML& q, std::size_t& pos, std::string_view element,
                  const std::function<void(std::size_t&)>& take) {
    if (!q.has(pos))
        return -1;
    if (q.name(pos) != element) {
        message("", "Ожидаем " + std::string(element));
        return -2;
    }
    const int level = q.level(pos);
    for (;;) {
        ++pos;
        // Resetting the position keeps it at records() + 1 however many nested frames end here
        // together.
        if (!q.has(pos)) {
            // A block read to the queue's end already stands one past it.
            pos = q.records() + 1;
            return 0;
        }
        if (q.level(pos) <= level) {
            // Steps back because the enclosing frame advances before it looks: with levels 1, 2,
            // 3, 2 an inner frame stops on the 3, and the outer one goes on to the second 2.
            --pos;
            return 0;
        }
        take(pos);
    }
}

} // namespace tq::modules::tax
