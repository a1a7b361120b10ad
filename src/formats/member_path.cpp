#include "formats/member_path.h"

namespace tq {

bool safeMemberPath(std::string_view name, std::string& relative, char separator) {
    relative.clear();
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    std::size_t i = 0;
    while (i <= name.size()) {
        std::size_t j = i;
        while (j < name.size() && name[j] != '/' && name[j] != '\\')
            ++j;
        std::string_view part = name.substr(i, j - i);
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == ':' || c == 0x7f)
                return false;
        if (part == "..")
            return false;
        if (!part.empty() && part != ".") {
            if (!relative.empty())
                relative += separator;
            relative.append(part);
        }
        i = j + 1;
    }
    return !relative.empty();
}

} // namespace tq
