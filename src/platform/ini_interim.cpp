// Interim settings reader used until the full ini layer is in this library: only the two
// reading functions the shell needs at start-up (sections and keys without regard to case,
// values trimmed, default when missing). The build leaves this file out as soon as ini.cpp
// exists.
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"

#include <cstdlib>
#include <fstream>

namespace tq::ini {

namespace {

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return std::string(s.substr(b, e - b));
}

} // namespace

std::string getString(std::string_view file, std::string_view section, std::string_view key,
                      std::string_view def) {
    std::ifstream in(fs::toPosix(file), std::ios::binary);
    if (!in)
        return std::string(def);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t.front() == '[') {
            std::size_t close = t.find(']');
            inSection = close != std::string::npos &&
                        equalNoCase1251(trim(std::string_view(t).substr(1, close - 1)), trim(section));
            continue;
        }
        std::size_t eq = t.find('=');
        if (inSection && eq != std::string::npos &&
            equalNoCase1251(trim(std::string_view(t).substr(0, eq)), trim(key)))
            return trim(std::string_view(t).substr(eq + 1));
    }
    return std::string(def);
}

int32_t getInt(std::string_view file, std::string_view section, std::string_view key, int32_t def) {
    std::string v = getString(file, section, key, {});
    if (v.empty())
        return def;
    return static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10));
}

} // namespace tq::ini
