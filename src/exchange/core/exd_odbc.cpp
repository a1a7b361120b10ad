// The extension ODBC connection: its settings and the operator's test. The password is a
// secret: it lives in the secrets file beside the settings file (mode 0600), never in the
// settings file itself, and so does the default password of the user "MCI" (empty unless the
// administrator sets it). The stored procedure is called with a bound argument, and only over
// a connection that was made.
#include "exchange/core/exd.h"

#include "exchange/core/exd_odbc.h"
#include "platform/ini.h"
#include "platform/ui_port.h"

namespace tq {

int cEXD::mODBC_Ext_Load() {
    mInit();
    if (!PCODBC_EXT && makeOdbc_) {
        PCODBC_EXT = makeOdbc_().release();
        if (PCODBC_EXT) {
            PCODBC_EXT->PCEXD = this;
            (void)PCODBC_EXT->mInit();
        }
    }
    if (PCODBC_EXT) {
        PCODBC_EXT->INIFILE = INIFILE.view();
        FODBC_EXT = 1;
    }
    return FODBC_EXT;
}

int cEXD::mODBC_Ext_Load_Settings() {
    if (!PCODBC_EXT)
        return 0;
    ExdOdbc& c = *PCODBC_EXT;
    const std::string ini = INIFILE.str(), secrets = mSecretsFile();
    c.SOURCENAME = ini::getString(ini, "ODBC_Ext", "Source", "");
    c.DRIVERNAME = ini::getString(ini, "ODBC_Ext", "Driver", "");
    c.USERNAME = ini::getString(ini, "ODBC_Ext", "User", "");
    c.PASS = ini::getString(secrets, "ODBC_Ext", "Pass", "");
    SZODBC_SP = ini::getString(ini, "ODBC_Ext", "SP", "TQ_EXD_SP");
    if (c.USERNAME == "MCI" && c.PASS.empty())
        c.PASS = ini::getString(secrets, "ODBC_Ext", "MCIDefaultPass", "");
    return !c.SOURCENAME.empty() && !c.USERNAME.empty() && !c.PASS.empty() ? 1 : 0;
}

int cEXD::mODBC_Ext_Test() {
    if (!mODBC_Ext_Load() || !mODBC_Ext_Load_Settings())
        return 0;
    ExdOdbc& c = *PCODBC_EXT;
    bool connected = c.mConnect() == 1 && c.BCONNECTED;
    message("Тест ODBC соединения",
            (connected ? "Соединение установлено успешно " : "Соединение не установлено ") +
                c.SOURCENAME.str(),
            connected ? Icon::Information : Icon::Error);
    if (!connected) {
        c.mDisconnect(true);
        return 0;
    }
    bool ok = c.mCallProc(SZODBC_SP.view(), {"1"}) == 0;
    c.mDisconnect(!ok);
    return ok ? 1 : 0;
}

void cEXD::registerOdbc(std::function<std::unique_ptr<ExdOdbc>()> make) {
    makeOdbc_ = std::move(make);
}

std::string cEXD::mSecretsFile() const {
    std::string_view ini = INIFILE.view();
    auto p = ini.find_last_of("\\/");
    return (p == std::string_view::npos ? std::string() : std::string(ini.substr(0, p + 1))) +
           "TQ_EXD.secrets";
}

} // namespace tq
