// A private unixODBC set-up for the tests: the SQLite ODBC driver registered in an
// odbcinst.ini of the test's own, next to data sources of its own, so that the machine's
// settings play no part.
#pragma once

#include "support/test_env.h"

#include <string>

namespace tq::test {

inline constexpr const char* kSqliteOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Writes odbcinst.ini (the driver as "SQLite3") and odbc.ini holding `sources` into `dir`
// and points unixODBC at them.
void useOdbcFiles(const TempDir& dir, const std::string& sources);

} // namespace tq::test
