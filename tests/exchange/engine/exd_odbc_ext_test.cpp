// The exchange object's extension connection over the ODBC client and the SQLite ODBC
// driver: the connection is made with the password from the secrets file, and a procedure
// the data source does not have is a failed test, with the password nowhere in what is shown.
#include "exchange/core/exd.h"
#include "exchange/engine/formats/exd_odbc_ext.h"
#include "platform/ini.h"
#include "support/odbc_env.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

TEST(ExdOdbcExt, ConnectsWithTheSecretAndReportsAFailedProcedure) {
    if (!std::filesystem::exists(tq::test::kSqliteOdbcDriver))
        GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    tq::test::TempDir dir;
    std::string db = (dir.path() / "rbs.db").string();
    tq::test::useOdbcFiles(dir, "[RBS]\nDriver=SQLite3\nDatabase=" + db + "\n");
    std::string ini = (dir.path() / "TQ_EXD.ini").string();
    ASSERT_TRUE(tq::ini::putString(ini, "ODBC_Ext", "Source", "RBS"));
    ASSERT_TRUE(tq::ini::putString(ini, "ODBC_Ext", "User", "operator"));
    ASSERT_TRUE(
        tq::ini::putString((dir.path() / "TQ_EXD.secrets").string(), "ODBC_Ext", "Pass", "s3cret"));
    tq::test::ScriptedUi ui;
    ui.allowAll();
    tq::cEXD exd;
    exd.INIFILE = ini;
    tq::registerExdOdbc(exd);
    EXPECT_EQ(exd.mODBC_Ext_Test(), 0);
    std::string shown = ui.transcript();
    ASSERT_GE(ui.boxes().size(), 2u) << shown; // the driver's refusal of the call is shown too
    EXPECT_EQ(ui.boxes()[0].text, "Соединение установлено успешно RBS");
    EXPECT_EQ(shown.find("s3cret"), std::string::npos);
}

} // namespace
