// Names and texts the 349-P readers and the parse share.
#pragma once

#include "formats/arj/arj_list.h"
#include "formats/member_path.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/queue.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tq::rfm349 {

// Characters `from` to `to` of a line, counted from 1 (what there is of them past its end); ""
// when `from` is 0 or past the end.
inline std::string charsAt(std::string_view s, std::size_t from, std::size_t to) {
    if (from < 1 || from > s.size())
        return {};
    return std::string(s.substr(from - 1, std::min(to, s.size()) - from + 1));
}

// dd/mm/yyyy and hh:mm:ss as the bank's receipts write them.
inline std::string slashDate(int32_t d) {
    const Ymd y = ymdFromDate(d);
    char b[16];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", y.day, y.month, y.year);
    return b;
}
inline std::string colonTime(int32_t t) {
    const Hms h = hmsFromClock(t);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", h.hour, h.minute, h.second);
    return b;
}

// A name inside a folder (one backslash between).
inline std::string join(std::string_view folder, std::string_view name) {
    return fs::withBackslash(folder, fs::kBackslash) + std::string(name);
}

// A name split at "_" into at most `most` parts (the last takes the rest), padded with empty
// parts to `most`.
inline std::vector<std::string> splitParts(std::string_view name, std::size_t most) {
    std::vector<std::string> p;
    std::size_t at = 0;
    while (p.size() + 1 < most) {
        const std::size_t u = name.find('_', at);
        if (u == std::string_view::npos)
            break;
        p.emplace_back(name.substr(at, u - at));
        at = u + 1;
    }
    p.emplace_back(name.substr(std::min(at, name.size())));
    p.resize(most);
    return p;
}

// The members of an archive's listing without the archive's own header.
inline std::vector<const qArjList*> members(const Queue<qArjList>& list) {
    std::vector<const qArjList*> out;
    for (const qArjList& m : list)
        if (m.LEVEL != 1 && m.LEVEL != -1)
            out.push_back(&m);
    return out;
}

} // namespace tq::rfm349
