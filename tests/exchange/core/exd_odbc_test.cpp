// The extension ODBC connection's settings and test: the password comes from the secrets
// file only, the procedure runs only over a connection that was made.
#include "exchange/core/exd_odbc.h"
#include "journal_fixture.h"

#include "platform/ini.h"

using namespace tq;
using tq::test::JournalFixture;

namespace {

// Overrides both operations so that a test decides the outcome: connects drives mConnect,
// callResult is what mCallProc returns, and calls keeps the order of the procedure calls.
struct RecordingOdbc : ExdOdbc {
    bool connects = true;
    int callResult = 0;
    std::vector<std::string> calls;
    int mConnect() override {
        // The flag and the return value follow the same switch, so code that reads either one sees
        // the same outcome.
        BCONNECTED = connects ? 1 : 0;
        return connects ? 1 : 0;
    }
    int mCallProc(std::string_view name, const std::vector<std::string>& params,
                  std::string*) override {
        // Only the first parameter is recorded, as in "rbs.Take440(1)"; at(0) throws when the list
        // is empty.
        calls.push_back(std::string(name) + "(" + params.at(0) + ")");
        return callResult;
    }
};

struct OdbcExt : JournalFixture {
    RecordingOdbc* odbc = nullptr;
    std::string ini, secrets;
    void SetUp() override {
        JournalFixture::SetUp();
        exd->registerOdbc([this] {
            auto p = std::make_unique<RecordingOdbc>();
            // The raw pointer is taken before ownership leaves the factory. It is null until the
            // factory runs.
            odbc = p.get();
            return p;
        });
        ini = exd->INIFILE.str();
        secrets = exd->mSecretsFile();
        ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "Source", "RBS"));
        ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "User", "operator"));
    }
};

TEST_F(OdbcExt, ThePasswordIsASecretNeverASetting) {
    ASSERT_EQ(exd->mODBC_Ext_Load(), 1);
    ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "Pass", "in-the-clear"));
    // Source and User are set, yet a password in the settings file counts for nothing.
    EXPECT_EQ(exd->mODBC_Ext_Load_Settings(), 0);
    ASSERT_TRUE(ini::putString(secrets, "ODBC_Ext", "Pass", "s3cret"));
    EXPECT_EQ(exd->mODBC_Ext_Load_Settings(), 1);
    EXPECT_EQ(odbc->PASS, "s3cret");
    EXPECT_EQ(exd->SZODBC_SP, "TQ_EXD_SP");
    // The user "MCI" without a password of its own takes the configured default, none by
    // default.
    ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "User", "MCI"));
    // An empty value counts as no password, so the key need not be removed.
    ASSERT_TRUE(ini::putString(secrets, "ODBC_Ext", "Pass", ""));
    EXPECT_EQ(exd->mODBC_Ext_Load_Settings(), 0);
    ASSERT_TRUE(ini::putString(secrets, "ODBC_Ext", "MCIDefaultPass", "mci-default"));
    EXPECT_EQ(exd->mODBC_Ext_Load_Settings(), 1);
    EXPECT_EQ(odbc->PASS, "mci-default");
    // The default password is still configured here; without a user it does not help.
    ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "User", ""));
    EXPECT_EQ(exd->mODBC_Ext_Load_Settings(), 0);
}

TEST_F(OdbcExt, TheTestCallsTheProcedureOnlyWhenConnected) {
    ASSERT_TRUE(ini::putString(secrets, "ODBC_Ext", "Pass", "s3cret"));
    ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "SP", "rbs.Take440"));
    ui.on("Тест ODBC соединения", "Соединение установлено успешно RBS", BtnOk);
    // There is no explicit load: the test call itself gets the factory run, since odbc is used
    // right after it.
    EXPECT_EQ(exd->mODBC_Ext_Test(), 1);
    EXPECT_EQ(odbc->calls, std::vector<std::string>{"rbs.Take440(1)"});
    odbc->callResult = 1;
    EXPECT_EQ(exd->mODBC_Ext_Test(), 0); // a failed call is a failed test
    odbc->connects = false;
    ui.on("Тест ODBC соединения", "Соединение не установлено RBS", BtnOk);
    EXPECT_EQ(exd->mODBC_Ext_Test(), 0);
    // The two entries come from the first two runs; the refused connection added none.
    EXPECT_EQ(odbc->calls.size(), 2u);
}

TEST_F(OdbcExt, WithoutAnOdbcClientThereIsNoConnection) {
    cEXD bare;
    // The settings are the same as in the fixture, so only the missing registration makes the
    // calls return 0.
    bare.INIFILE = exd->INIFILE;
    EXPECT_EQ(bare.mODBC_Ext_Load(), 0);
    EXPECT_EQ(bare.mODBC_Ext_Load_Settings(), 0);
    EXPECT_EQ(bare.mODBC_Ext_Test(), 0);
}

} // namespace
