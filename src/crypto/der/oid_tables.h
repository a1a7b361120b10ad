// The rows of the two built-in OID name tables, in their order of loading.
#pragma once

#include <vector>

namespace tq {

struct OidRow {
    const char* oid;
    const char* name;
    const char* code;
};

const std::vector<OidRow>& derOidRows();       // the exchange's reader (98 rows)
const std::vector<OidRow>& cryptoApiOidRows(); // the CryptoAPI binding's reader (91 rows)

} // namespace tq
