// Every text of a report's pages, one a line, for the print tests.
#pragma once

#include "platform/report.h"

#include <string>
#include <variant>

namespace tq::test {

inline std::string reportTexts(const report::Report& r) {
    std::string all;
    for (const report::Page& p : r.pages)
        for (const report::Item& i : p.items)
            if (const auto* t = std::get_if<report::Text>(&i))
                all += t->text + "\n";
    return all;
}

} // namespace tq::test
