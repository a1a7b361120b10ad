// Names and texts the 349-P readers and the parse share.
#pragma once

#include "formats/member_path.h"
#include "platform/text_trim.h"

#include <string>
#include <string_view>

namespace tq::rfm349 {

// A fixed text without its trailing blanks.
inline std::string clip(std::string_view s) { return std::string(trimRight(s)); }

// A plain file name from an archive or a message: no folder, no "..", no drive, no control
// characters; only such a name is joined to a folder.
inline bool plainFileName(std::string_view name) {
    std::string rel;
    return !name.empty() && safeMemberPath(name, rel) && rel == name &&
           rel.find('\\') == std::string::npos;
}

} // namespace tq::rfm349
