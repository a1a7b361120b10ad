// odbc CONNSTR SQL [VALUE...]: runs a statement (values bound to its "?" markers) and prints
// column 1 of its last row.
#include "tool.h"

#include "formats/odbc.h"

#include <cstdio>

namespace {

int odbc(const tqtool::Args& a) {
    if (a.size() < 2)
        return tqtool::usageError("odbc");
    tq::cODBC c;
    c.CONNSTR = a[0];
    if (c.mConnect() != 1) {
        std::fprintf(stderr, "odbc: cannot connect\n");
        return 1;
    }
    char result[4096] = {};
    std::vector<std::string> values(a.begin() + 2, a.end());
    int rc = values.empty() ? c.mExecSQLValue(a[1], sizeof result, result)
                            : c.mExecSQLParams(a[1], values, sizeof result, result);
    c.mDisconnect();
    if (rc != 0) {
        std::fprintf(stderr, "odbc: the statement failed (%d)\n", rc);
        return 1;
    }
    tqtool::writeOut(std::string(result) + "\n");
    return 0;
}

tqtool::Register odbcCmd{"odbc", "odbc CONNSTR SQL [VALUE...]   (column 1 of the last row)", odbc};

} // namespace
