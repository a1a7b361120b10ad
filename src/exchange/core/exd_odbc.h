// ExdOdbc: the extension ODBC connection as the exchange core uses it. The data-files
// subsystem registers an implementation over its ODBC client; without one the connection
// cannot be made and every hand-over says so.
#pragma once

#include "exchange/core/exd_object.h"
#include "platform/fixed_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

class ExdOdbc : public ExdObject {
public:
    // 1 connected; anything else not (the connection reports why in its own box).
    virtual int mConnect() { return EXD_NOT_AVAILABLE; }
    // Calls the stored procedure (an identifier) with bound text arguments: 0 done. With
    // `returned`, it receives the first column of the last row the procedure returned (empty
    // when it returned none or the call failed).
    virtual int mCallProc(std::string_view /*procName*/, const std::vector<std::string>& /*params*/,
                          std::string* returned = nullptr) {
        if (returned)
            returned->clear();
        return EXD_NOT_AVAILABLE;
    }
    virtual int mDisconnect(bool /*failed*/) { return 0; }

    cstring<255> INIFILE;
    cstring<31> SOURCENAME;
    cstring<121> DRIVERNAME;
    cstring<31> USERNAME;
    cstring<31> PASS;
    int32_t BCONNECTED = 0;
};

} // namespace tq
