/*
 * Adapts the ODBC client to the exchange object's connection interface. The settings are copied
 * into the client just before it connects, and the client's connected state is copied back after
 * connect and disconnect, so callers read it from the base class. The registration function hands
 * cEXD a factory, and each object made owns its own client.
 */
#include "exchange/engine/formats/exd_odbc_ext.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_odbc.h"
#include "formats/odbc.h"

namespace tq {

namespace {

class OdbcExt : public ExdOdbc {
public:
    int mInit() override {
        FINIT = 1;
        return odbc_.mInit();
    }
    int mConnect() override {
        odbc_.INIFILE = INIFILE.view();
        odbc_.SOURCENAME = SOURCENAME.view();
        odbc_.DRIVERNAME = DRIVERNAME.view();
        odbc_.USERNAME = USERNAME.view();
        odbc_.PASS = PASS.view();
        int rc = odbc_.mConnect();
        BCONNECTED = odbc_.BCONNECTED;
        return rc;
    }
    int mCallProc(std::string_view procName, const std::vector<std::string>& params,
                  std::string* returned) override {
        char result[256] = {};
        const int rc = odbc_.mCallProc(procName, params, sizeof result, result);
        // A nonzero code empties the caller's string, so no old or partial result remains.
        if (returned)
            *returned = rc == 0 ? std::string(result) : std::string();
        return rc;
    }
    int mDisconnect(bool) override {
        int rc = odbc_.mDisconnect();
        BCONNECTED = odbc_.BCONNECTED;
        return rc;
    }

private:
    cODBC odbc_;
};

} // namespace

void registerExdOdbc(cEXD& exd) {
    exd.registerOdbc([] { return std::make_unique<OdbcExt>(); });
}

} // namespace tq
