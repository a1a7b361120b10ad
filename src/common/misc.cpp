/*
 * Looks an error code up in two tables and gives its text, or a generic text with the number when
 * neither has it.
 */
#include "common/misc.h"

#include "common/misc_table.h"

#include <algorithm>

namespace tq {

namespace {
const misc::ErrorRow* findRow(const misc::ErrorRow* rows, std::size_t count, uint32_t code) {
    const misc::ErrorRow* end = rows + count;
    const misc::ErrorRow* it = std::lower_bound(
        rows, end, code, [](const misc::ErrorRow& r, uint32_t c) { return r.code < c; });
    return it != end && it->code == code ? it : nullptr;
}
} // namespace

std::string cMisc::mGetErrorText(int32_t code) const {
    uint32_t u = static_cast<uint32_t>(code);
    // Only a positive code is tried as a system error. The row text follows the number directly,
    // so it must bring its own separator.
    if (code > 0)
        if (const misc::ErrorRow* r = findRow(misc::kSystemErrors, misc::kSystemErrorCount, u))
            return std::to_string(code) + r->text;
    if (const misc::ErrorRow* r = findRow(misc::kStorageErrors, misc::kStorageErrorCount, u))
        return r->text;
    return "ERROR CODE " + std::to_string(code);
}

std::string failureText(Status failure) {
    return cMisc().mGetErrorText(static_cast<int32_t>(failure.code()));
}

} // namespace tq
