// The ODBC login window against the SQLite ODBC driver through unixODBC (a private
// odbcinst.ini and odbc.ini): it opens when a statement needs a connection, lists the data
// sources, takes the password masked, connects on Enter in the password entry, and a
// cancelled or failed login runs nothing.
#include "formats/odbc.h"
#include "formats/ui/formats_windows.h"
#include "formats/ui/odbc_login_window.h"
#include "formats/ui/window_steps.h"
#include "support/odbc_env.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tq::cODBC;
using tq::OdbcLoginWindow;

class OdbcWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new tq::test::TempDir;
        std::string db = (dir->path() / "bank.db").string();
        // BROKEN names a database in a folder that is not there: its connect fails.
        tq::test::useOdbcFiles(*dir,
                               "[TQTEST]\nDescription=Test source\nDriver=SQLite3\nDatabase=" + db +
                                   "\n\n[BROKEN]\nDescription=Broken source\nDriver=SQLite3\n"
                                   "Database=" +
                                   (dir->path() / "missing" / "x.db").string() + "\nNoCreat=1\n");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        if (!fs::exists(tq::test::kSqliteOdbcDriver))
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        tq::setupFormatsWindows();
    }

    static tq::test::TempDir* dir;
};
tq::test::TempDir* OdbcWindow::dir = nullptr;

const char* kSecret = "s3cr3t-Пароль";

// Types the password as the operator would (the test keyboard knows only Latin keys).
void typeSecret(QLineEdit* e) {
    QTest::keyClicks(e, u"s3cr3t-"_qs);
    e->insert(u"Пароль"_qs);
}

TEST_F(OdbcWindow, LoginConnectsOnEnterAndTheStatementRuns) {
    tq::test::ScriptedUi ui;
    cODBC c;
    c.SOURCENAME = "TQTEST";
    c.USERNAME = "operator";
    c.PASS = "left over";
    bool seen = false;
    tq::test::whenOpen<OdbcLoginWindow>([&](OdbcLoginWindow* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), u"Подключение к Ресурсу"_qs);
        EXPECT_EQ(c.USERS, 1);
        EXPECT_TRUE(c.PASS.empty()) << "the password is asked anew";
        ASSERT_EQ(w->sourceList().records(), 2u);
        EXPECT_EQ(w->sources()->currentText(), u"TQTEST"_qs);
        EXPECT_EQ(w->sources()->model()->headerData(1, Qt::Horizontal).toString(), u"Драйвер"_qs);
        EXPECT_EQ(w->user()->text(), u"operator"_qs);
        EXPECT_EQ(w->password()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w->focusWidget(), w->password());

        // Enter in the login name moves on to the password.
        w->user()->setFocus();
        QTest::keyClick(w->user(), Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), w->password());
        typeSecret(w->password());
        EXPECT_NE(w->password()->displayText(), tq::qs(kSecret)) << "shown masked";
        tq::test::screenshot(w, "odbc_login");
        QTest::keyClick(w->password(), Qt::Key_Return);
    });
    char out[64] = "untouched";
    EXPECT_EQ(c.mExecSQLValue("select 40 + 2", sizeof out, out), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(std::string(out), "42");
    EXPECT_EQ(c.BCONNECTED, 1);
    EXPECT_EQ(c.USERS, 0);
    EXPECT_EQ(c.PASS.view(), kSecret);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    // Once connected, no window is asked for again.
    EXPECT_EQ(c.mExecSQLValue("select 7", sizeof out, out), 0);
    EXPECT_EQ(std::string(out), "7");
    c.mDisconnect();
}

TEST_F(OdbcWindow, CancelledLoginRunsNothing) {
    tq::test::ScriptedUi ui;
    ui.on("", "SqlState = ", tq::BtnOk, 1);
    cODBC c;
    c.SOURCENAME = "TQTEST";
    bool seen = false;
    tq::test::whenOpen<OdbcLoginWindow>([&](OdbcLoginWindow* w) {
        seen = true;
        typeSecret(w->password());
        w->cancelButton()->click();
    });
    char out[16] = "untouched";
    EXPECT_EQ(c.mExecSQLValue("select 1", sizeof out, out), 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(std::string(out), "untouched");
    EXPECT_EQ(c.BCONNECTED, 0);
    EXPECT_EQ(c.USERS, 0);
    EXPECT_TRUE(c.PASS.empty()) << "a cancelled login keeps no password";
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST_F(OdbcWindow, FailedAttemptClosesTheWindowAndRunsNothing) {
    tq::test::ScriptedUi ui;
    ui.on("", "SqlState = ", tq::BtnOk);
    cODBC c; // no source yet: the first one of the list is taken
    bool seen = false;
    tq::test::whenOpen<OdbcLoginWindow>([&](OdbcLoginWindow* w) {
        seen = true;
        EXPECT_FALSE(c.SOURCENAME.empty());
        w->sources()->setCurrentText(u"BROKEN"_qs);
        ASSERT_EQ(w->sources()->currentText(), u"BROKEN"_qs);
        typeSecret(w->password());
        w->connectButton()->click();
    });
    char out[16] = "untouched";
    EXPECT_EQ(c.mExecSQLValue("select 1", sizeof out, out), 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(c.SOURCENAME.view(), "BROKEN");
    EXPECT_EQ(c.BCONNECTED, 0);
    EXPECT_EQ(c.USERS, 0);
    ASSERT_GE(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.transcript().find("s3cr3t"), std::string::npos) << "the password is never shown";
}

} // namespace
