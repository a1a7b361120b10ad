/*
 * Writes both ini files and sets variables that stay for the rest of the process.
 */
#include "support/odbc_env.h"

#include <cstdlib>

namespace tq::test {

void useOdbcFiles(const TempDir& dir, const std::string& sources) {
    writeFile(dir / "odbcinst.ini",
              std::string("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=") +
                  kSqliteOdbcDriver + "\n");
    writeFile(dir / "odbc.ini", sources);
    setenv("ODBCSYSINI", dir.str().c_str(), 1);
    // A bare name, looked up in the ODBCSYSINI folder; ODBCINI takes a whole path.
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
}

} // namespace tq::test
