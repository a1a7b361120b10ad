// The SWIFT side's calls into the family's other parts.
#include "ufebs/financial/fin_swift_deps.h"

#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <cctype>

namespace tq {

std::string finMTName(std::string_view code) {
    std::string c(code.substr(0, 11));
    while (!c.empty() && c.back() == ' ')
        c.pop_back();
    std::transform(c.begin(), c.end(), c.begin(), [](char ch) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    });
    return c + " ";
}

std::string finNameBySWIFTBIC(cUFEBC&, std::string_view) {
    return {};
}

std::vector<FinSwiftBic> finSwiftBicList(cUFEBC&) {
    return {};
}

int finSelectListCA(cUFEBC&, std::string_view, std::string&, std::string&, std::string&,
                    std::string&) {
    return 0;
}

int finSelectSWIFTBIC(cUFEBC&, std::string&, std::string&, int, std::string&) {
    return 0;
}

int finSelectED5xx(cUFEBC&, std::string&, int32_t&, int32_t&) {
    return 0;
}

std::string finOurSWIFTBIC(cUFEBC& u) {
    if (!u.PCISVK) {
        message("", "pcISVK is null");
        return {};
    }
    return {};
}

} // namespace tq
