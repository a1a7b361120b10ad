// Small stand-ins for message types the workplace reads by label before their own classes are
// in the build: ED208, ED222, ED273, ED274. Each is a record, a field table and a loader of the
// usual shape (date, duplicate rule, day list).
#pragma once

#include <cstdint>
#include <string_view>

namespace tq {
struct EdType;
}

namespace tq::test {

// Registers the four types (replacing the pending entries of the same names). Idempotent.
void registerWorkplaceTestTypes();

// Sets a member of a registered type's record by its label: texts cut to the member, other
// kinds take the whole number `n`. An unknown label fails the calling test.
void setField(const EdType& t, void* rec, const char* label, std::string_view text, int32_t n);

} // namespace tq::test
