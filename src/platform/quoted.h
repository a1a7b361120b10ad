// A name or a value as a message shows it: between double quotes, as it stands.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// `s` between double quotes; quotes inside it are left as they are.
inline std::string inQuotes(std::string_view s) {
    std::string r;
    r.reserve(s.size() + 2);
    r += '"';
    r += s;
    r += '"';
    return r;
}

} // namespace tq
