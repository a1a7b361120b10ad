// The exchange object's extension ODBC connection over the ODBC client: registerExdOdbc()
// lets cEXD make it when it first needs it.
#pragma once

namespace tq {

class cEXD;

void registerExdOdbc(cEXD& exd);

} // namespace tq
