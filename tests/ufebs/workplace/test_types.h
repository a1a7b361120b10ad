// Small stand-ins for message types the workplace reads by label before their own classes are
// in the build: ED208, ED222, ED273, ED274. Each is a record, a field table and a loader of the
// usual shape (date, duplicate rule, day list).
#pragma once

namespace tq::test {

// Registers the four types (replacing the pending entries of the same names). Idempotent.
void registerWorkplaceTestTypes();

} // namespace tq::test
